#include "core/text/text_decoding.h"

#include <gtest/gtest.h>

TEST(DecodeText, ByteOrderMarkThenUtf8ThenWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("plain")},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         QStringLiteral("caf\u00e9")},
        {"caf\xC3\xA9", QStringLiteral("caf\u00e9")},
        {"caf\xE9 \x80 \x9F", QStringLiteral("caf\u00e9 \u20ac \u0178")},
        {QByteArray("\xFF\xFEh\0i\0", 6), QStringLiteral("hi")},
        {QByteArray("\xFE\xFF\0h\0i", 6), QStringLiteral("hi")},
        {"\xED\xA0\x80", QStringLiteral("\u00ed\u00a0\u20ac")}, // an encoded surrogate is no UTF-8
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(DecodeText, MixedTextKeepsItsUtf8AndNamesTheStrayBytes)
{
    struct Case {
        QByteArray bytes;
        QString text;
        qsizetype strayCount;
        qsizetype firstLine;
    };
    const Case cases[] = {
        // One byte pasted from a Windows program does not re-decode the rest.
        {"Caf\xC3\xA9 \xE2\x82\xAC\n\xE6\x97\xA5\x92", QStringLiteral("Caf\u00e9 \u20ac\n\u65e5\u2019"), 1, 2},
        {"\x80\n\n\xC3\xBC \xE9 \xC3", QStringLiteral("\u20ac\n\n\u00fc \u00e9 \u00c3"), 3, 1},
        // A truncated or overlong sequence is stray bytes, each one.
        {"\xC3\xBC\xE2\x82 \xC0\xAF", QStringLiteral("\u00fc\u00e2\u201a \u00c0\u00af"), 4, 1},
        // No valid multi-byte sequence at all: a Windows file, nothing stray.
        {"caf\xE9\n\x80", QStringLiteral("caf\u00e9\n\u20ac"), 0, 0},
        // All UTF-8, or a byte-order mark: as before.
        {"\xC3\xBC", QStringLiteral("\u00fc"), 0, 0},
        {"\xEF\xBB\xBF\xC3\xBC\x92", QStringLiteral("\u00fc\uFFFD"), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        StrayBytes stray{-1, -1};
        EXPECT_EQ(decodeText(c.bytes, &stray), c.text);
        EXPECT_EQ(stray.count, c.strayCount);
        EXPECT_EQ(stray.firstLine, c.firstLine);
    }
}

TEST(DecodeText, CheckUtf8FindsWhatXmlForbids)
{
    struct Case {
        QByteArray bytes;
        bool valid;
        bool xmlForbidden;
    };
    const Case cases[] = {
        {"twelve bytes\tand\r\n lines \xC3\xA9", true, false},
        {"a long run of plain text\x01", true, true},
        {"\x1F", true, true},
        {"\xEF\xBF\xBE and more text", true, true},
        {"\xEF\xBF\xBD\xEF\xBF\xBF", true, true},
        {"text before \xED\xA0\x80", false, false}, // a surrogate is no UTF-8 at all
        {"\x7F\xEF\xBF\xBD", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const Utf8Check check = checkUtf8(c.bytes);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.xmlForbidden, c.xmlForbidden);
        EXPECT_EQ(check.valid, isValidUtf8(c.bytes));
    }
}
