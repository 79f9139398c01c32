#include "gui/widgets/date_picker.h"

namespace {
const QString kShownFormat = QStringLiteral("yyyy-MM-dd");
}

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(kShownFormat);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (blank_ && hasFocus())
            setBlank(false);
    });
}

void DatePicker::setBlank(bool blank)
{
    blank_ = blank;
    setDisplayFormat(blank ? QStringLiteral(" ") : kShownFormat);
}
