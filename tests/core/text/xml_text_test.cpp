/*
 * Tests the XML text helpers: entity escaping and unescaping, reading a file's first line as raw
 * bytes, gathering comment lines and comment blocks, counting parsed nodes, and replacing the
 * characters XML 1.0 forbids, in both QString and UTF-8 form. pugixml documents are parsed in
 * place for the node count, and file reads go through a TestFolder.
 */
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
    // Existing entities are kept, and the upper-case '&AMP;' is lowered. With keepApostrophe the
    // apostrophe stays bare, and '&apos;' is then escaped as plain text.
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
    // Bytes up to the line break are read, one character per byte. A UTF-8 byte-order mark shows
    // as three Latin-1 characters, and the zero bytes of UTF-16 text are dropped from the result.
    EXPECT_EQ(firstLineOf("<fingerprints>\r\n<x/>"), QStringLiteral("<fingerprints>"));
    EXPECT_EQ(firstLineOf("\xEF\xBB\xBF<a>"), QStringLiteral("\u00ef\u00bb\u00bf<a>"));
    EXPECT_EQ(firstLineOf(QByteArray("\xFF\xFE<\0?\0x\0m\0l\0\r\0\n\0", 14)), QStringLiteral("\u00ff\u00fe<?xml"));

    TestFolder folder;
    // A UTF-16 file starting '<?xml' counts as XML, while a file whose first line is plain text
    // does not, even with '<?xml' later.
    EXPECT_TRUE(isXmlFile(folder.write(QStringLiteral("a.xml"), QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12))));
    EXPECT_FALSE(isXmlFile(folder.write(QStringLiteral("b.txt"), "plain\n<?xml")));
    QString error;
    // A missing file gives an empty line and fills in the error text.
    EXPECT_EQ(readFirstLine(folder.path(QStringLiteral("absent")), &error), QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST(XmlText, CommentLinesStartInTheFirstColumn)
{
    // Only comments that start in the first column count, so the indented one is skipped. CR, LF
    // and CR LF all end a line.
    EXPECT_EQ(commentLinesOf("<?xml?>\r\n<!-- a -->\n  <!-- indented -->\r<!-- b -->"),
              (QStringList{QStringLiteral("<!-- a -->"), QStringLiteral("<!-- b -->")}));
    // One that never closes is dropped, and does not swallow the comments after it.
    EXPECT_EQ(commentLinesOf("<!-- open\n<x/>\n<!-- later -->"),
              (QStringList{QStringLiteral("<!-- open"), QStringLiteral("<x/>"), QStringLiteral("<!-- later -->")}));
    // A comment still open at the end is dropped, together with every line after its opening.
    EXPECT_EQ(commentLinesOf("<!-- never closes\n<x/>"), QStringList());

    QStringList lines{QStringLiteral("unchanged")};
    // An unreadable file leaves the list as it was, without clearing it.
    loadXmlCommentLines(lines, QStringLiteral("/no/such/file"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("unchanged")});
}

TEST(XmlText, CountsEveryNodeBelowTheRoot)
{
    pugi::xml_document empty;
    // An empty document counts 0. The root element itself is not counted, as the seven listed
    // nodes show.
    EXPECT_EQ(countXmlNodes(empty), 0);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<r>\n  <a><b/>text</a>\n  <!--c-->\n</r>",
                                     pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments));
    // whitespace, a, b, text, whitespace, comment, whitespace
    EXPECT_EQ(countXmlNodes(document), 7);
}

TEST(XmlText, CharactersXmlForbidsBecomeTheReplacementCharacter)
{
    struct Case {
        QString text;
        QString clean;
    };
    // Tab, LF, CR and DEL stay. Other control characters, NUL, U+FFFE, U+FFFF and lone surrogates
    // become U+FFFD, while an existing U+FFFD and characters beyond the BMP are kept.
    const Case cases[] = {
        {QStringLiteral("tab\tline\ncr\r"), QStringLiteral("tab\tline\ncr\r")},
        {QStringLiteral("a\u0001b\u001Bc\u007Fd"), QStringLiteral("a\uFFFDb\uFFFDc\u007Fd")},
        {QString(QChar(0)) + QStringLiteral("\uFFFE\uFFFF\uFFFD"), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
        {QString(QChar(0xD800)) + u'x' + QChar(0xDC00), QStringLiteral("\uFFFDx\uFFFD")},
        {QString::fromUcs4(U"\U0001F600\U0010FFFF"), QString::fromUcs4(U"\U0001F600\U0010FFFF")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(replaceXmlForbiddenCharacters(c.text), c.clean);
        // The UTF-8 form agrees; a surrogate there is its three-byte encoding.
        QByteArray utf8 = c.text.toUtf8();
        // The lone surrogates are spelled out as their three-byte encodings, so the UTF-8
        // functions see them as such.
        if (c.text.contains(QChar(0xD800)))
            utf8 = QByteArray("\xED\xA0\x80x\xED\xB0\x80");
        const std::string clean = replaceXmlForbiddenCharacters(std::string_view(utf8.constData(), utf8.size()));
        EXPECT_EQ(QString::fromStdString(clean), c.clean);
        // True exactly for the rows where cleaning changed the text.
        EXPECT_EQ(hasXmlForbiddenCharacter(std::string_view(utf8.constData(), utf8.size())), c.text != c.clean);
    }
}

TEST(XmlText, AFalseCommentOpeningCostsNoRealComment)
{
    // The reader keeps the block from the opening its parser read; here both are offered.
    const QByteArray text = "<a><![CDATA[\n<!-- inside CDATA\n]]></a>\n<!-- real -->\n";
    // The CDATA holds a false opening, so the one block has two candidate openings. The second
    // records the real comment's byte offset and line, so dropping the false one loses nothing.
    const std::vector<CommentBlock> blocks = commentBlocksOf(text);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].openings.size(), 2u);
    EXPECT_EQ(blocks[0].openings[1].start, std::size_t(text.indexOf("<!-- real")));
    EXPECT_EQ(blocks[0].lines.sliced(blocks[0].openings[1].line), QStringList{QStringLiteral("<!-- real -->")});

    // "<!-->" ends what is open and may open a comment of its own.
    const std::vector<CommentBlock> closing = commentBlocksOf("<!-- a\n<!-->\n<!-- b -->");
    ASSERT_EQ(closing.size(), 2u);
    EXPECT_EQ(closing[0].lines, (QStringList{QStringLiteral("<!-- a"), QStringLiteral("<!-->")}));
    EXPECT_EQ(closing[1].lines, (QStringList{QStringLiteral("<!-->"), QStringLiteral("<!-- b -->")}));
}

TEST(XmlText, CommentLinesAreMadeWhatXml10Allows)
{
    struct Case {
        QStringList lines;
        QStringList mended;
    };
    // Double hyphens inside a comment are split with a space, including before the closing '-->'.
    // An opening inside an open comment becomes '<!- -', and forbidden characters become U+FFFD.
    // Lines that are already valid stay as they are.
    const Case cases[] = {
        {{QStringLiteral("<!-- fine - here -->"), QStringLiteral("<!-- two -->  <!-- on a line -->")},
         {QStringLiteral("<!-- fine - here -->"), QStringLiteral("<!-- two -->  <!-- on a line -->")}},
        {{QStringLiteral("<!-- a -- b ---->")}, {QStringLiteral("<!-- a - - b - - -->")}},
        {{QStringLiteral("<!-- over"), QStringLiteral("<!-- two lines -->")},
         {QStringLiteral("<!-- over"), QStringLiteral("<!- - two lines -->")}},
        {{QStringLiteral("<!-- bell \u0007 -->")}, {QStringLiteral("<!-- bell \uFFFD -->")}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(xmlCommentLines(c.lines), c.mended);
        // Mending twice changes nothing more.
        EXPECT_EQ(xmlCommentLines(c.mended), c.mended);
    }
}
