/*
 * Stands in for the Shell in tests. Each open, program start and mail request is appended to its
 * own public list, and each answers with accept. Setting accept to false lets a test make every
 * request fail.
 */
#pragma once

#include "core/platform/shell.h"

#include <QList>
#include <QStringList>

// Records every request to the shell and starts nothing.
class RecordingShell final : public Shell {
public:
    struct Mail {
        QString to;
        QString subject;
        QString body;
    };

    bool open(const QString &fileOrUrl) override
    {
        opened.append(fileOrUrl);
        return accept;
    }
    LaunchResult startProgram(const ProgramLaunch &launch) override
    {
        launches.append(launch);
        return {accept, 0};
    }
    bool composeMail(const QString &to, const QString &subject, const QString &body) override
    {
        mails.append({to, subject, body});
        return accept;
    }

    bool accept = true;
    QStringList opened;
    QList<ProgramLaunch> launches;
    QList<Mail> mails;
};
