#include "gui/widgets/date_picker.h"

#include <QTest>

#include <gtest/gtest.h>

// A missing date is really blank (it once showed today), keeps its date, and a click shows
// the date again.
TEST(DatePicker, BlankShowsNothingUntilClicked)
{
    DatePicker picker;
    picker.setDate(QDate(2026, 12, 12));
    picker.resize(300, 30);
    picker.show();
    EXPECT_EQ(picker.text(), QStringLiteral("2026-12-12"));

    picker.setBlank(true);
    EXPECT_TRUE(picker.isBlank());
    EXPECT_EQ(picker.text().trimmed(), QString());
    EXPECT_EQ(picker.date(), QDate(2026, 12, 12));

    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 15)); // on the text
    EXPECT_FALSE(picker.isBlank());
    // (A click may also step a section of the date, as a date edit does.)
    EXPECT_EQ(picker.text(), picker.date().toString(QStringLiteral("yyyy-MM-dd")));
    picker.setDate(QDate(2026, 12, 12));

    picker.setBlank(true);
    picker.setBlank(false);
    EXPECT_EQ(picker.text(), QStringLiteral("2026-12-12"));
}
