#include "gui/widgets/spin_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

// The spin box shows its arrows only; its value is shown by the edit beside it.
class ArrowsOnlySpinBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int) const override { return QString(); }
};

} // namespace

SpinEdit::SpinEdit(const QString &name, int minimum, int maximum, QWidget *parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    edit_->setObjectName(name + QStringLiteral("Edit"));
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    upDown_ = new ArrowsOnlySpinBox(this);
    upDown_->setObjectName(name + QStringLiteral("UpDown"));
    upDown_->setRange(minimum, maximum);
    upDown_->setFocusPolicy(Qt::NoFocus);
    // Only the arrows show: the edit beside them holds the text, so the spin box is as wide
    // as its buttons and its own text area, which would clip a number, stays empty.
    QStyleOptionSpinBox option;
    option.initFrom(upDown_);
    option.frame = upDown_->hasFrame();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.rect = QRect(0, 0, 100, upDown_->sizeHint().height());
    const QRect buttons =
        upDown_->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, upDown_)
            .united(upDown_->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, upDown_));
    const int margin = option.rect.right() - buttons.right(); // the frame beside the buttons
    upDown_->setFixedWidth(std::max(buttons.width() + 2 * margin, 12));
    edit_->installEventFilter(this);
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

void SpinEdit::stepBy(int steps)
{
    if (edit_->isReadOnly())
        return;
    // From the value the edit shows, brought into the range; an edit without a number steps
    // from the button's own position, as the spin button does.
    bool ok = false;
    const int value = edit_->text().toInt(&ok);
    if (ok) {
        const QSignalBlocker quiet(upDown_);
        upDown_->setValue(value);
    }
    upDown_->stepBy(steps);
    edit_->setText(QString::number(upDown_->value()));
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
