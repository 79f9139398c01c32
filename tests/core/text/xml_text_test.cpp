#include "core/text/xml_text.h"
#include "support/test_environment.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

TEST(XmlText, EscapeAndUnescape)
{
    struct Case {
        const char *text;
        bool keepApostrophe;
        const char *escaped;
    };
    const Case cases[] = {
        {"a & b", false, "a &amp; b"},
        {"already &amp; and &AMP;", false, "already &amp; and &amp;"},
        {"it's <x> \"q\"", false, "it&apos;s &lt;x&gt; &quot;q&quot;"},
        {"it's", true, "it's"},
        {"&apos;", true, "&amp;apos;"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(escapeXml(QString::fromUtf8(c.text), c.keepApostrophe), QString::fromUtf8(c.escaped)) << c.text;
    }
    // Each entity over the whole text in turn: "&amp;lt;" becomes "&lt;" and then "<".
    EXPECT_EQ(unescapeXml(QStringLiteral("&LT;&Quot;&apos;&amp;lt;"), false), QStringLiteral("<\"'<"));
}

TEST(XmlText, FirstLineIsRawBytes)
{
    EXPECT_EQ(firstLineOf("<fingerprints>\r\n<x/>"), QStringLiteral("<fingerprints>"));
    EXPECT_EQ(firstLineOf("\xEF\xBB\xBF<a>"), QStringLiteral("\u00ef\u00bb\u00bf<a>"));
    EXPECT_EQ(firstLineOf(QByteArray("\xFF\xFE<\0?\0x\0m\0l\0\r\0\n\0", 14)), QStringLiteral("\u00ff\u00fe<?xml"));

    TestFolder folder;
    EXPECT_TRUE(isXmlFile(folder.write(QStringLiteral("a.xml"), QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12))));
    EXPECT_FALSE(isXmlFile(folder.write(QStringLiteral("b.txt"), "plain\n<?xml")));
    QString error;
    EXPECT_EQ(readFirstLine(folder.path(QStringLiteral("absent")), &error), QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST(XmlText, CommentLinesStartInTheFirstColumn)
{
    EXPECT_EQ(commentLinesOf("<?xml?>\r\n<!-- a -->\n  <!-- indented -->\r<!-- b -->"),
              (QStringList{QStringLiteral("<!-- a -->"), QStringLiteral("<!-- b -->")}));
    // One that never closes is dropped, and does not swallow the comments after it.
    EXPECT_EQ(commentLinesOf("<!-- open\n<x/>\n<!-- later -->"),
              (QStringList{QStringLiteral("<!-- open"), QStringLiteral("<x/>"), QStringLiteral("<!-- later -->")}));
    EXPECT_EQ(commentLinesOf("<!-- never closes\n<x/>"), QStringList());

    QStringList lines{QStringLiteral("unchanged")};
    loadXmlCommentLines(lines, QStringLiteral("/no/such/file"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("unchanged")});
}

TEST(XmlText, CountsEveryNodeBelowTheRoot)
{
    pugi::xml_document empty;
    EXPECT_EQ(countXmlNodes(empty), 0);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<r>\n  <a><b/>text</a>\n  <!--c-->\n</r>",
                                     pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments));
    // whitespace, a, b, text, whitespace, comment, whitespace
    EXPECT_EQ(countXmlNodes(document), 7);
}
