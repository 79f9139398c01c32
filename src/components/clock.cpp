/*
 * Supplies the system's current date and formats a date as ISO "yyyy-MM-dd".
 */
#include "components/clock.h"

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

QString IsoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
