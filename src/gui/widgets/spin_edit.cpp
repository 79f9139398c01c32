#include "gui/widgets/spin_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

SpinEdit::SpinEdit(const QString &name, int minimum, int maximum, QWidget *parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    edit_->setObjectName(name + QStringLiteral("Edit"));
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    upDown_ = new QSpinBox(this);
    upDown_->setObjectName(name + QStringLiteral("UpDown"));
    upDown_->setRange(minimum, maximum);
    // Only the arrows show: the edit beside them holds the text.
    upDown_->setFixedWidth(upDown_->sizeHint().height());
    upDown_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    // Room for the longest value, not the dialog's width.
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance(QString::number(maximum)) + 24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(upDown_, &QSpinBox::valueChanged, edit_, [this](int value) { edit_->setText(QString::number(value)); });
    connect(edit_, &QLineEdit::textEdited, upDown_, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok) {
            const QSignalBlocker quiet(upDown_);
            upDown_->setValue(value);
        }
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(upDown_);
}

QString SpinEdit::text() const
{
    return edit_->text();
}

void SpinEdit::setText(const QString &text)
{
    edit_->setText(text);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok) {
        const QSignalBlocker quiet(upDown_);
        upDown_->setValue(value);
    }
}

void SpinEdit::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
    upDown_->setEnabled(!readOnly);
}
