/*
 * Builds a resizable dialog around one unwrapped plain-text editor with OK and Cancel. setLines
 * shows a list one entry per line, and text returns whatever was typed, leaving any splitting into
 * entries to the caller.
 */
#include "gui/dialogs/string_list_editor.h"

#include "gui/widgets/control_fonts.h"
#include "gui/widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

StringListEditor::StringListEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StringListEditor"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("StringListMemo"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyDefaultFont(text_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(addOkCancelButtons(this).box);
    resize(360, 420);
}

void StringListEditor::setLines(const QStringList &lines)
{
    // Joining with newlines means an empty list shows an empty editor, and an entry that contains
    // a newline comes back as two lines.
    text_->setPlainText(lines.join(u'\n'));
    text_->setFocus();
}

QString StringListEditor::text() const
{
    return text_->toPlainText();
}
