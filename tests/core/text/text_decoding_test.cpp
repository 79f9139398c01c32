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
