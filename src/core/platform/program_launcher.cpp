#include "core/platform/program_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace {

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

// A parameter written for a command line ("C:\My Files\a.xml" in quotes) reaches the program
// without its enclosing quotes, as the command-line parser would hand it over.
QString argumentOf(const QString &parameter)
{
    if (parameter.size() >= 2 && parameter.startsWith(u'"') && parameter.endsWith(u'"') &&
        !parameter.sliced(1, parameter.size() - 2).contains(u'"'))
        return parameter.sliced(1, parameter.size() - 2);
    return parameter;
}

// The length the parameter takes on a command line, with the quotes the command line would
// add to a path holding a blank.
qsizetype commandLineLength(const QString &parameter)
{
    const bool quoted = parameter.contains(u' ') && !parameter.contains(u'"') &&
                        (parameter.contains(u'\\') || parameter.contains(u'/') || parameter.contains(u'.'));
    return 1 + parameter.size() + (quoted ? 2 : 0);
}

// Error numbers of the launcher for what the system reports.
int errorNumberOf(const QString &program)
{
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        if (!info.dir().exists())
            return 3; // path not found
        if (!info.exists())
            return 2;
        if (!info.isExecutable() || info.isDir())
            return 5; // access denied
        return 11;    // exists but would not start: no valid program
    }
    return QStandardPaths::findExecutable(program).isEmpty() ? 2 : 11;
}

} // namespace

void ProgramLauncher::setExePath(const QString &path)
{
    exePath_ = (path.size() > 3 && endsWithSeparator(path)) ? path.chopped(1) : path;
}

void ProgramLauncher::clear()
{
    errNo = kNoError;
    exeName.clear();
    exePath_.clear();
    exeParams.clear();
    exeArguments.clear();
}

ProgramLaunch ProgramLauncher::buildLaunch() const
{
    ProgramLaunch launch;
    // The program's own folder comes first, then the usual search path.
    const QString inFolder = exePath_.isEmpty() ? QString() : QDir(exePath_).filePath(exeName);
    if (!inFolder.isEmpty() && QFileInfo(inFolder).isFile())
        launch.program = inFolder;
    else
        launch.program = exeName;
    qsizetype length = launch.program.size();
    for (const QString &parameter : exeParams) {
        length += commandLineLength(parameter);
        if (length > kMaxCommandLine)
            break;
        launch.arguments.append(argumentOf(parameter));
    }
    launch.arguments += exeArguments;
    if (changeDir)
        launch.workingDirectory = exePath_;
    launch.priority = priorityClass;
    launch.wait = wait;
    return launch;
}

void ProgramLauncher::execute()
{
    const ProgramLaunch launch = buildLaunch();
    // The new process starts in exePath; the editor's own current folder stays as it is.
    if (!launch.workingDirectory.isEmpty() && !QFileInfo(launch.workingDirectory).isDir())
        throw WorkingFolderError(QString::fromLocal8Bit(std::strerror(ENOENT)));
    const LaunchResult result = shell_.startProgram(launch);
    if (!result.started) {
        errNo = errorNumberOf(launch.program);
        throw ProgramStartError(errorString());
    }
    errNo = wait ? result.exitCode : kNoError;
}

QString ProgramLauncher::errorString() const
{
    return appExecErrorString(errNo);
}

QString appExecErrorString(int errNo)
{
    static const char *const kTexts[] = {
        QT_TRANSLATE_NOOP("ProgramLauncher",
                          "System was out of memory, executable file was corrupt, or relocations were invalid"),
        nullptr,
        QT_TRANSLATE_NOOP("ProgramLauncher", "File was not found"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Path was not found"),
        nullptr,
        QT_TRANSLATE_NOOP(
            "ProgramLauncher",
            "Attempt was made to dynamically link to a task, or there was a sharing or network-protection error"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Library required separate data segments for each task"),
        nullptr,
        QT_TRANSLATE_NOOP("ProgramLauncher", "There was insufficient memory to start the application"),
        nullptr,
        QT_TRANSLATE_NOOP("ProgramLauncher", "Windows version was incorrect"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Executable file was invalid. Either it was not a Windows application or "
                                             "there was an error in the .EXE image"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Application was designed for a different operating system"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Application was designed for MS-DOS 4.0"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Type of executable file was unknown"),
        QT_TRANSLATE_NOOP(
            "ProgramLauncher",
            "Attempt was made to load a real-mode application (developed for an earlier version of Windows)"),
        QT_TRANSLATE_NOOP(
            "ProgramLauncher",
            "Attempt to load second instance of an executable containing multiple data segments not marked read-only"),
        nullptr,
        nullptr,
        QT_TRANSLATE_NOOP("ProgramLauncher", "Attempt was made to load a compressed executable file. The file must be "
                                             "decompressed before it can be loaded"),
        QT_TRANSLATE_NOOP("ProgramLauncher",
                          "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run "
                          "this application was corrupt"),
        QT_TRANSLATE_NOOP("ProgramLauncher", "Application requires 32-bit extensions"),
    };
    if (errNo >= ProgramLauncher::kNoError)
        return QCoreApplication::translate("ProgramLauncher", "No error");
    if (errNo < 0 || errNo >= int(std::size(kTexts)) || !kTexts[errNo])
        return QString();
    return QCoreApplication::translate("ProgramLauncher", kTexts[errNo]);
}
