#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The comparison of the report lists: dates and times, then numbers, then dotted IPv4
// quads, then text under the user's collation, whichever applies to both texts first.
// Sorting many rows builds each row's SortKey once instead of parsing per comparison.
struct SortKey {
    std::optional<double> dateTime; // days since 1899-12-30, time as fraction
    std::optional<double> number;
    std::optional<quint64> quad;
    // Case-insensitive: the collator's key, or the case-folded text where the locale has no
    // collation of its own (the C locale compares code points and would not ignore case).
    std::optional<QCollatorSortKey> collated;
    QString folded;
};

class SortKeyFactory {
public:
    // Uses the given locale's number separators and collation (the user's by default).
    explicit SortKeyFactory(const QLocale &locale = QLocale());

    SortKey make(const QString &text) const;
    int compare(const SortKey &a, const SortKey &b) const;

private:
    QString groupSeparator_;
    QString decimalPoint_;
    QCollator collator_;
    bool plainText_;
};

// The stable order that sorts the texts by the comparison (row numbers, first row first);
// each text is keyed once.
std::vector<int> sortOrder(const std::vector<QString> &texts, bool ascending,
                           const SortKeyFactory &factory = SortKeyFactory());

// -1, 0 or 1. Builds a collator per call: sorting uses SortKeyFactory.
int compareSortText(const QString &s1, const QString &s2);

// The single rules, exposed for their own tests.
std::optional<double> sortDateTimeValue(const QString &text);
std::optional<double> sortNumberValue(const QString &text, const QString &groupSeparator, const QString &decimalPoint);
std::optional<quint64> sortQuadValue(const QString &text);
