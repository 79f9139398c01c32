/*
 * Formats dates as yyyy-MM-dd and reads them back; parseProgramDate checks the shape itself and
 * leaves range checks to QDate.
 */
#include "core/text/program_dates.h"

#include <QCoreApplication>
#include <QList>

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString notADateMessage(const QString &text)
{
    return QCoreApplication::translate("ProgramDates", "'%1' is not a valid date").arg(text);
}

std::optional<QDate> parseProgramDate(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    int fields[3];
    for (int i = 0; i < 3; ++i) {
        const QStringView part = parts[i];
        if (part.isEmpty() || part.size() > (i == 0 ? 4 : 2))
            return std::nullopt;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        fields[i] = part.toInt();
    }
    // A year of one or two digits is taken as 20yy, so "24-3-5" becomes 2024-03-05, while a
    // three-digit year such as 999 stays as written; QDate then refuses month 13 or February 30.
    if (parts[0].size() <= 2)
        fields[0] += 2000;
    const QDate date(fields[0], fields[1], fields[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
