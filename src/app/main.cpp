#include "core/platform/clock.h"
#include "core/settings/registry_store.h"
#include "gui/platform/desktop_shell.h"
#include "gui/platform/qt_file_dialogs.h"
#include "gui/platform/system_clipboard.h"
#include "gui/window/main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSION));

    FileRegistryStore registry(FileRegistryStore::defaultFileName());
    DesktopShell shell;
    SystemClock clock;
    SystemClipboard clipboard;
    QtFileDialogs fileDialogs;
    const Services services{.prompts = nullptr,
                            .clock = &clock,
                            .clipboard = &clipboard,
                            .fileDialogs = &fileDialogs,
                            .registry = &registry,
                            .shell = &shell};

    MainWindow window(services, QApplication::applicationDirPath());
    window.openStartupFile(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
