#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// A program to start: the program file and its arguments, never one command line, so no
// shell ever parses a file name.
struct ProgramLaunch {
    enum class Priority { High, Idle, Normal, Realtime };

    QString program;
    QStringList arguments;
    QString workingDirectory; // empty: the editor's own
    Priority priority = Priority::Normal;
    bool wait = false; // wait for the end, keeping the window responsive
};

struct LaunchResult {
    bool started = false;
    int exitCode = 0; // after a wait
};

// The desktop shell: opening documents and URLs, starting programs, handing a message to the
// user's mail program. Tests use a recorder, so none of them ever starts anything real.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file, a URL or a "mailto:" link with its associated program; true when the
    // desktop accepted the request.
    virtual bool open(const QString &fileOrUrl) = 0;
    virtual LaunchResult startProgram(const ProgramLaunch &launch) = 0;
    // Opens the mail program's compose window with one recipient; true when it was accepted.
    virtual bool composeMail(const QString &to, const QString &subject, const QString &body) = 0;
};

// The shell without a desktop session: xdg-open, xdg-email and plain processes.
class ProcessShell : public Shell {
public:
    bool open(const QString &fileOrUrl) override;
    LaunchResult startProgram(const ProgramLaunch &launch) override;
    bool composeMail(const QString &to, const QString &subject, const QString &body) override;
};

// A URL ("scheme://...", "mailto:...") or a local file name as the URL the shell opens.
QUrl shellTarget(const QString &fileOrUrl);
// The text handed to xdg-open: a URL exactly as written, a file name as its file URL. QUrl
// decodes the unreserved characters (%2E, %2D, %5F, %7E), so a built link goes around it.
QString shellArgument(const QString &fileOrUrl);

// Opens a document or URL with the program associated with it (the verb is always "open").
bool shellOpen(Shell &shell, const QString &fileOrUrl);
