#pragma once

#include "core/platform/shell.h"

#include <QString>
#include <QStringList>

#include <exception>

// Failures of the launcher and the link reader carry the text shown to the user.
class ShellError : public std::exception {
public:
    explicit ShellError(QString message) : message_(std::move(message)), bytes_(message_.toUtf8()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return bytes_.constData(); }

private:
    QString message_;
    QByteArray bytes_;
};

class ProgramStartError final : public ShellError {
    using ShellError::ShellError;
};
class WorkingFolderError final : public ShellError {
    using ShellError::ShellError;
};

// Starts another program with parameters, such as the external editor. The program and each
// parameter reach the new process as they are: nothing is parsed by a shell.
class ProgramLauncher {
public:
    using PriorityClass = ProgramLaunch::Priority;

    static constexpr int kNoError = 32;
    // The longest command line; parameters beyond it are left out.
    static constexpr qsizetype kMaxCommandLine = 8191;

    explicit ProgramLauncher(Shell &shell) : shell_(shell) {}

    QString exeName;
    QStringList exeParams;
    // Passed after exeParams exactly as they are: no quotes taken off, never left out for
    // the command line's length (a file name the program must get whole).
    QStringList exeArguments;
    bool changeDir = true;
    PriorityClass priorityClass = PriorityClass::Normal;
    bool wait = false;
    int errNo = kNoError;

    const QString &exePath() const { return exePath_; }
    // A trailing separator is dropped from a path longer than 3 characters.
    void setExePath(const QString &path);

    void clear();
    // Throws WorkingFolderError when exePath is no folder, ProgramStartError when the program
    // does not start.
    void execute();
    QString errorString() const;

    // The program file and the arguments Execute passes (exposed for the editor's tests).
    ProgramLaunch buildLaunch() const;

private:
    Shell &shell_;
    QString exePath_;
};

// The text of an error number of the launcher.
QString appExecErrorString(int errNo);
