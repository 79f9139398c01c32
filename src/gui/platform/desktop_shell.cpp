#include "gui/platform/desktop_shell.h"

#include <QDesktopServices>

bool DesktopShell::open(const QString &fileOrUrl)
{
    return QDesktopServices::openUrl(shellTarget(fileOrUrl));
}
