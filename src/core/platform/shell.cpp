#include "core/platform/shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

bool ProcessShell::open(const QString &fileOrUrl)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {shellArgument(fileOrUrl)});
}

LaunchResult ProcessShell::startProgram(const ProgramLaunch &launch)
{
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    process.setWorkingDirectory(launch.workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    if (launch.priority == ProgramLaunch::Priority::Idle) {
        // Only lowering is possible without privileges; High and Realtime start as Normal.
        process.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, 19); });
    }
    LaunchResult result;
    if (!launch.wait) {
        result.started = process.startDetached();
        return result;
    }
    process.start();
    if (!process.waitForStarted())
        return result;
    result.started = true;
    while (!process.waitForFinished(100))
        QCoreApplication::processEvents();
    result.exitCode = process.exitCode();
    return result;
}

bool ProcessShell::composeMail(const QString &to, const QString &subject, const QString &body)
{
    // xdg-email hands the message to the desktop's mail program, which shows its own compose
    // window; it may keep running as that program, so it is not waited for.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    // An address that looks like an option is refused by xdg-email itself.
    arguments << to;
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
}

QUrl shellTarget(const QString &fileOrUrl)
{
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    // A one-letter scheme is a drive letter, not a URL.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
}

bool shellOpen(Shell &shell, const QString &fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    return shell.open(fileOrUrl);
}

QString shellArgument(const QString &fileOrUrl)
{
    const QUrl target = shellTarget(fileOrUrl);
    return target.isLocalFile() ? target.toString(QUrl::FullyEncoded) : fileOrUrl;
}
