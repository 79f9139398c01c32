#pragma once

#include "cli/cli.h"
#include "support/test_environment.h"

#include <QTextStream>

// One run of the tool in memory: its exit status and what it wrote to each stream.
struct CliRun {
    int exit;
    QString out;
    QString err;
};

inline CliRun cli(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FixedClock clock;
    CliContext context{outStream, errStream, clock, QString(), nullptr, nullptr};
    const int exit = runCli(arguments, context);
    outStream.flush();
    errStream.flush();
    return {exit, out, err};
}

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}
