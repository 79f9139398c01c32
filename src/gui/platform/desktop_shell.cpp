#include "gui/platform/desktop_shell.h"

#include <QDesktopServices>

bool DesktopShell::open(const QString &fileOrUrl)
{
    const QUrl target = shellTarget(fileOrUrl);
    // QDesktopServices would hand over the URL as QUrl re-encodes it, with %2E turned back into
    // ".": a link that QUrl changes goes to xdg-open as it was built.
    if (shellArgument(fileOrUrl) != target.toString(QUrl::FullyEncoded) && ProcessShell::open(fileOrUrl))
        return true;
    return QDesktopServices::openUrl(target);
}
