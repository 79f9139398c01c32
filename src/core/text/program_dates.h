#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Every date the program writes: "yyyy-mm-dd".
QString isoDate(const QDate &date);

// A date in the program's short date format "yyyy-mm-dd", read leniently as numbers
// year-month-day around "-" (one- or two-digit parts allowed, a two-digit year is 20yy);
// none when the text is no valid date.
std::optional<QDate> parseProgramDate(QStringView text);
// What a control that holds dates says of a text that is none.
QString notADateMessage(const QString &text);
