/*
 * Starts the editor by parsing the command line twice. The first parse runs before Qt exists, so
 * help and version need no display. The second parses the arguments Qt leaves after taking its own
 * options. When the line asks for the window, it builds the platform services on the stack, hands
 * their addresses to the main window with the program's folder, opens the requested startup file
 * and runs the event loop. The services are declared before the window in the same scope, so they
 * are destroyed after it.
 */
#include "core/net/curl_http_client.h"
#include "core/platform/clock.h"
#include "core/platform/editor_command_line.h"
#include "core/platform/program_info.h"
#include "core/settings/registry_store.h"
#include "gui/platform/desktop_shell.h"
#include "gui/platform/qt_file_dialogs.h"
#include "gui/platform/system_clipboard.h"
#include "gui/window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

namespace {

// Skips argv[0], the program's path, and converts each remaining argument from the local 8-bit
// encoding.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Prints the help, the version or the mistake; false when the line asks for the window.
bool answeredWithoutWindow(const EditorCommandLine &line, int *exitCode)
{
    // Open is the only action that wants the window; Help and Version fall through to exit status
    // 0 after printing, while Usage writes its problem to standard error and exits with 2.
    switch (line.action) {
    case EditorCommandLine::Action::Open:
        return false;
    case EditorCommandLine::Action::Help:
        std::fputs(editorHelpText().toLocal8Bit().constData(), stdout);
        break;
    case EditorCommandLine::Action::Version:
        std::fputs(versionText(QStringLiteral("tessaly")).toLocal8Bit().constData(), stdout);
        break;
    case EditorCommandLine::Action::Usage:
        std::fprintf(stderr, "tessaly: %s\n", line.problem.toLocal8Bit().constData());
        *exitCode = 2;
        return true;
    }
    *exitCode = 0;
    return true;
}

// The installed theme's icon, else the sizes built into the program.
QIcon programIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString &name : sizes.entryList())
        icon.addFile(sizes.filePath(name));
    return QIcon::fromTheme(QStringLiteral("tessaly"), icon);
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before Qt looks for a display, so they work without one.
    // A seeming mistake may still be one of Qt's options: judged once Qt has taken those.
    int exitCode = 0;
    const EditorCommandLine early = parseEditorCommandLine(argumentsOf(argc, argv));
    // Open also passes through here, because answeredWithoutWindow returns false for it; the real
    // decision comes from the second parse below.
    if (early.action != EditorCommandLine::Action::Usage && answeredWithoutWindow(early, &exitCode))
        return exitCode;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaly"));
    QApplication::setWindowIcon(programIcon());

    // mid(1) drops the program name as argumentsOf does, and QApplication::arguments() no longer
    // holds the options Qt consumed.
    const EditorCommandLine line = parseEditorCommandLine(QApplication::arguments().mid(1));
    if (answeredWithoutWindow(line, &exitCode))
        return exitCode;

    FileRegistryStore registry(FileRegistryStore::defaultFileName());
    DesktopShell shell;
    SystemClock clock;
    SystemClipboard clipboard;
    QtFileDialogs fileDialogs;
    CurlHttpClient http;
    // Only the addresses are stored, so each service object must stay alive for as long as the
    // window uses it.
    const Services services{.prompts = nullptr,
                            .clock = &clock,
                            .clipboard = &clipboard,
                            .fileDialogs = &fileDialogs,
                            .registry = &registry,
                            .shell = &shell,
                            .http = &http};

    MainWindow window(services, QApplication::applicationDirPath());
    window.openStartupFile(line.file);
    window.show();
    return QApplication::exec();
}
