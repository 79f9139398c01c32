#include "core/text/sort_compare.h"

#include <gtest/gtest.h>

TEST(CompareSortText, RulesInTheirOrder)
{
    struct Case {
        const char *a;
        const char *b;
        int expected;
    };
    const Case cases[] = {
        {"10", "9", 1}, // numbers
        {"-2.5e1", "-3", -1},
        {"1,234.5", "999", 1},            // thousands separator of the locale
        {"10.0.0.2", "9.255.255.255", 1}, // dotted quads
        {"0.0.0.0", "1.2.3.4", -1},       // 0.0.0.0 is text: "0" before "1"
        {"1.2.3.256", "1.2.3.30", -1},    // not a quad: compared as text
        {"2024-01-10", "2023-12-31", 1},  // dates
        {"2024-01-10 08:00:00", "2024-01-10 07:59", 1},
        {"10:00", "9:00", 1},    // times
        {"00:00", "9:00", -1},   // midnight is text: "0" before "9"
        {"2024-01-10", "5", -1}, // a date and a number compare as text
        {"apple", "Banana", -1}, // text, ignoring case
        {"Same", "same", 0},
        {"", "a", -1},
    };
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(compareSortText(a, b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareSortText(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(CompareSortText, NumbersFollowTheLocaleSeparators)
{
    const QString german = QStringLiteral("1.234,5");
    EXPECT_EQ(sortNumberValue(german, QStringLiteral("."), QStringLiteral(",")), 1234.5);
    // Under a point-decimal locale the comma is dropped as a thousands separator.
    EXPECT_EQ(sortNumberValue(german, QStringLiteral(","), QStringLiteral(".")), 1.2345);
    EXPECT_FALSE(sortNumberValue(QStringLiteral("1e"), QStringLiteral(","), QStringLiteral(".")));
    EXPECT_FALSE(sortNumberValue(QStringLiteral("5 "), QStringLiteral(","), QStringLiteral(".")));
    EXPECT_EQ(sortNumberValue(QStringLiteral("  +7"), QStringLiteral(","), QStringLiteral(".")), 7.0);
}

TEST(CompareSortText, DateValuesCountFromDayZero)
{
    EXPECT_EQ(sortDateTimeValue(QStringLiteral("1899-12-31")), 1.0);
    EXPECT_EQ(sortDateTimeValue(QStringLiteral("12:00")), 0.5);
    EXPECT_FALSE(sortDateTimeValue(QStringLiteral("1899-12-30")));
    EXPECT_FALSE(sortDateTimeValue(QStringLiteral("2024-02-30")));
    EXPECT_FALSE(sortDateTimeValue(QStringLiteral("24:00")));
    EXPECT_EQ(sortQuadValue(QStringLiteral("1.2.3.4")), 1002003004u);
}

// Columns of few values take another way through the sort; the order must not change.
TEST(SortOrder, ColumnsOfFewValuesSortLikeAnyOther)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList values{
        QStringLiteral("Linux"),      QStringLiteral("10"),  QStringLiteral("9"),       QStringLiteral("linux"),
        QStringLiteral("2024-01-02"), QStringLiteral("BSD"), QStringLiteral("1.2.3.4"), QString()};
    std::vector<QString> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(values[(i * 7) % values.size()]);
    for (const bool ascending : {true, false}) {
        const std::vector<int> order = sortOrder(many, ascending);
        ASSERT_EQ(order.size(), many.size());
        for (std::size_t i = 1; i < order.size(); ++i) {
            const QString &before = many[std::size_t(order[i - 1])];
            const QString &after = many[std::size_t(order[i])];
            const int r = compareSortText(before, after);
            EXPECT_LE(ascending ? r : -r, 0) << before.toStdString() << " / " << after.toStdString();
            if (r == 0) { // stable: equal texts keep their row order
                EXPECT_LT(order[i - 1], order[i]);
            }
        }
    }
}
