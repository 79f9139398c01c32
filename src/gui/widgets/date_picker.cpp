#include "gui/widgets/date_picker.h"

#include <QLineEdit>

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (blank_ && hasFocus())
            setBlank(false);
    });
}

void DatePicker::setBlank(bool blank)
{
    blank_ = blank;
    // A display format without date sections is refused by QDateEdit, so the blank is made
    // by the text shown, not by the format.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

QString DatePicker::textFromDateTime(const QDateTime &dateTime) const
{
    return blank_ ? QString() : QDateEdit::textFromDateTime(dateTime);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    if (blank_)
        setBlank(false);
    QDateEdit::mousePressEvent(event);
}
