#pragma once

#include "core/platform/file_dialogs.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

// Chooses the files the test queued; a dialog nobody expected fails the test.
class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest &request) override { return next(request); }
    QString saveFileName(const FileDialogRequest &request) override { return next(request); }

    QStringList answers; // an empty text cancels
    QList<FileDialogRequest> requests;

private:
    QString next(const FileDialogRequest &request)
    {
        requests.append(request);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return QString();
        }
        return answers.takeFirst();
    }
};
