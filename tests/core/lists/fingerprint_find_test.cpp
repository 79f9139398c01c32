#include "core/lists/fingerprint_find.h"
#include "core/text/find_text.h"

#include "support/document_builder.h"

#include <gtest/gtest.h>

TEST(FingerprintFind, RowTextsThenTheCategorysTestFields)
{
    Fingerprint fingerprint =
        makeFingerprint(QStringLiteral("Printer"), {{FingerprintField::Comments, QStringLiteral("Café")}});
    fingerprint.tests().push_back(makeTest(Category::SSL, {{TestField::Weight, QStringLiteral("7")},
                                                           {TestField::MatchType, QStringLiteral("exact")},
                                                           {TestField::TestType, QStringLiteral("ja4")},
                                                           {TestField::SSLSig, QStringLiteral("t13d1516")}}));
    const struct {
        const char *text;
        bool found;
    } cases[] = {
        {"PRINT", true}, // the row, A to Z folded
        {"café", true},  // non-ASCII byte for byte
        {"CAFÉ", false}, // É is not folded here: the list's accent folding finds it
        {"EXACT", true}, // the match type
        {"D1516", true}, // the signature
        {"ja4", false},  // the SSL test type is not searched
        {"7", true},     // the weight
    };
    for (const auto &c : cases) {
        const QByteArray needle = lowerAsciiLetters(QString::fromUtf8(c.text)).toUtf8();
        EXPECT_EQ(fingerprintContainsText(fingerprint, Category::SSL, needle), c.found) << c.text;
    }
    EXPECT_FALSE(fingerprintContainsText(fingerprint, Category::SSL, QByteArray()));
    EXPECT_FALSE(rowTextsAreAscii(fingerprint));
    EXPECT_TRUE(rowTextsAreAscii(makeFingerprint(QStringLiteral("Printer"))));
}

// The search looks at eight bytes at a time: a hit, a near miss and a non-ASCII byte count
// wherever they fall in a word or in the bytes after the last whole word.
TEST(FingerprintFind, EveryPlaceInALongText)
{
    const QByteArray needle = lowerAsciiLetters(QStringLiteral("Needle")).toUtf8();
    for (int at = 0; at < 20; ++at) {
        for (int after = 0; after < 10; ++after) {
            const QString padding(at, u'n');
            const QString tail(after, u'x');
            SCOPED_TRACE(at * 100 + after);
            EXPECT_TRUE(fingerprintContainsText(makeFingerprint(padding + QStringLiteral("nEEDLE") + tail),
                                                Category::DHCP, needle));
            EXPECT_FALSE(fingerprintContainsText(makeFingerprint(padding + QStringLiteral("needl") + tail),
                                                 Category::DHCP, needle));
            EXPECT_FALSE(rowTextsAreAscii(makeFingerprint(padding + QStringLiteral("é") + tail)));
            EXPECT_TRUE(rowTextsAreAscii(makeFingerprint(padding + tail)));
        }
    }
}
