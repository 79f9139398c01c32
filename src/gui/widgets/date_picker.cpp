#include "gui/widgets/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lastDate_ = date();
    // Enter re-reads the text and announces the same date again: only a new one counts.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate shown) {
        if (shown == lastDate_)
            return;
        lastDate_ = shown;
        emit shownValueChanged();
    });
    // A click on the text goes to the inner edit, not to this widget.
    lineEdit()->installEventFilter(this);
}

void DatePicker::setBlank(bool blank)
{
    const bool toggled = blank != blank_;
    blank_ = blank;
    // A display format without date sections is refused by QDateEdit, so the blank is made
    // by the text shown, not by the format.
    lineEdit()->setText(textFromDateTime(dateTime()));
    if (toggled)
        emit shownValueChanged();
}

void DatePicker::showDate()
{
    if (blank_)
        setBlank(false);
}

QString DatePicker::textFromDateTime(const QDateTime &dateTime) const
{
    return blank_ ? QString() : QDateEdit::textFromDateTime(dateTime);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    showDate();
    QDateEdit::mousePressEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && isEnabled())
        showDate();
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        break;
    default:
        // Typing into a blank picker edits the date it then shows.
        if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace)
            showDate();
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::stepBy(int steps)
{
    // The arrow keys, Page Up/Down and the wheel step the date that becomes visible.
    showDate();
    QDateEdit::stepBy(steps);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // A date edit moves Tab between its sections; here Tab leaves for the next control.
    return QWidget::focusNextPrevChild(next);
}
