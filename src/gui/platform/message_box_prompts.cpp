/*
 * Implements the user prompts as modal Qt message boxes over the widget given at construction.
 * Every prompt goes through one helper that turns carriage returns into line feeds, shows the text
 * as plain text and returns the pressed button. The two confirm prompts turn that button into
 * their answer; the other prompts ignore it.
 */
#include "gui/platform/message_box_prompts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The box texts join a second line with a carriage return; Qt breaks lines at line feeds.
QString boxText(const QString &text)
{
    QString shown = text;
    // Works on a copy because the input is const; "Saved.\rReload?" comes out as two lines.
    return shown.replace(u'\r', u'\n');
}

int show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, boxText(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    // Messages quote file names and server texts, which must never render as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void MessageBoxPrompts::error(const QString &text)
{
    show(parent_, QMessageBox::Critical, QApplication::translate("Prompts", "Error"), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void MessageBoxPrompts::warning(const QString &text)
{
    show(parent_, QMessageBox::Warning, QApplication::translate("Prompts", "Warning"), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void MessageBoxPrompts::information(const QString &text)
{
    show(parent_, QMessageBox::Information, QApplication::translate("Prompts", "Information"), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

bool MessageBoxPrompts::confirm(const QString &text)
{
    return show(parent_, QMessageBox::Question, QApplication::translate("Prompts", "Confirm"), text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

UserPrompts::Answer MessageBoxPrompts::confirmAll(const QString &text)
{
    const int button =
        show(parent_, QMessageBox::Question, QApplication::translate("Prompts", "Confirm"), text,
             QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll, QMessageBox::Yes);
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::NoToAll:
        return Answer::NoToAll;
    // No, and any value exec returns other than the three buttons above, counts as No.
    default:
        return Answer::No;
    }
}

void MessageBoxPrompts::searchResults(const QString &text)
{
    show(parent_, QMessageBox::NoIcon, QApplication::translate("Prompts", "Search Results"), text, QMessageBox::Ok,
         QMessageBox::Ok);
}
