/*
 * Forwards plain-text reads and writes to the application's clipboard.
 */
#include "gui/platform/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool SystemClipboard::hasText() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // mimeData can be null for an empty clipboard, and that counts as no text.
    return data && data->hasText();
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void SystemClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
