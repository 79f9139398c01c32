#include "gui/widgets/control_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextEdit>

QFont defaultFont(DefaultFontKind)
{
    // Linux desktops name one general font for menus, dialogs and documents alike; the
    // kinds stay apart so a platform with a separate document font can use it here.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void applyDefaultFont(QFont &font, DefaultFontKind kind)
{
    font = defaultFont(kind == DefaultFontKind::Automatic ? DefaultFontKind::Interface : kind);
}

void applyDefaultFont(QWidget *widget, DefaultFontKind kind)
{
    if (!widget)
        return;
    if (kind == DefaultFontKind::Automatic) {
        const bool editsText = qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
        kind = editsText ? DefaultFontKind::Text : DefaultFontKind::Interface;
    }
    widget->setFont(defaultFont(kind));
}
