/*
 * Checks the static category table and TestData's per-category storage. Each key parses back to
 * its id, infoOf returns the table entry itself, and container and entry names follow the key. The
 * test columns match the stored slots, and fingerprint attribute names derive from column
 * captions.
 */
#include "core/model/category.h"
#include "core/model/fingerprint.h"

#include <QString>

#include <gtest/gtest.h>

TEST(CategoryTable, KeysAreExactAndContainersFollowTheirKeys)
{
    ASSERT_EQ(allCategories().size(), std::size_t(kCategoryCount));
    for (const CategoryInfo &info : allCategories()) {
        EXPECT_EQ(categoryFromKey(std::string_view(info.key)), info.id);
        // Comparing addresses shows infoOf returns a reference into the same table, not a copy.
        EXPECT_EQ(&infoOf(info.id), &info);
        // REPOSITORY is the one category whose container does not follow the key plus _tests rule.
        if (info.id == Category::REPOSITORY) {
            EXPECT_STREQ(info.container, "references");
            EXPECT_STREQ(info.entry, "reference");
        } else {
            EXPECT_EQ(QString::fromLatin1(info.container), info.keyText().toLower() + QStringLiteral("_tests"));
            EXPECT_STREQ(info.entry, "test");
        }
        EXPECT_LE(info.slotCount(), kMaxTestSlots);
        // The test pane shows exactly the fields a test of the category stores.
        EXPECT_EQ(int(info.columns.size()), info.slotCount());
        for (const TestColumn &column : info.columns)
            EXPECT_GE(info.slotOf(column.field), 0) << column.caption;
    }
    // Key lookup is case-sensitive and rejects a container name. A QString overload also exists.
    EXPECT_FALSE(categoryFromKey(std::string_view("dhcp")));
    EXPECT_FALSE(categoryFromKey(std::string_view("fingerprints")));
    EXPECT_EQ(categoryFromKey(QStringLiteral("DHCPv6")), Category::DHCPv6);
}

TEST(CategoryTable, FingerprintAttributesAreTheirCaptionsInLowerCase)
{
    EXPECT_STREQ(kFingerprintColumns[0].attribute, "name");
    // Column 0 is checked separately as name. For the rest, lowering the caption and turning
    // spaces into underscores gives the attribute.
    for (std::size_t i = 1; i < kFingerprintColumns.size(); ++i) {
        const QString derived = QString::fromLatin1(kFingerprintColumns[i].caption).toLower().replace(u' ', u'_');
        EXPECT_EQ(derived, QString::fromLatin1(kFingerprintColumns[i].attribute));
    }
}

TEST(TestData, KeepsOnlyTheFieldsOfItsCategory)
{
    TestData test(Category::TCP);
    EXPECT_TRUE(test.setValue(TestField::TCPSig, QStringLiteral("S:64")));
    // A field outside the category's slots is refused, and reading it back gives an empty string.
    EXPECT_FALSE(test.setValue(TestField::DNS, QStringLiteral("x")));
    EXPECT_EQ(test.value(TestField::TCPSig), QStringLiteral("S:64"));
    EXPECT_EQ(test.value(TestField::DNS), QString());

    // Copies are independent of the original's storage.
    TestData copy = test;
    test.setValue(TestField::TCPSig, QStringLiteral("changed"));
    EXPECT_EQ(copy.value(TestField::TCPSig), QStringLiteral("S:64"));
}
