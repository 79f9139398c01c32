/*
 * Drives openXmlFile through files in a temporary folder and through the clipboard, checking when
 * content replaces the document and when it merges into it. A fixture wires scripted prompts, a
 * fixed clock, a progress recorder and an in-memory clipboard into one Services value. Every open
 * targets the same document, so a later open sees what an earlier one left. The cases cover
 * header, comment-line and fingerprint reading, duplicate refusal on a merge, text decodings,
 * error positions, the size limit, deep nesting, and large files, plus saves that must read back
 * the same.
 */
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "support/document_builder.h"
#include "support/memory_clipboard.h"
#include "support/recording_progress.h"
#include "support/round_trip.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include "core/text/text_decoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

class ReaderTest : public ::testing::Test {
protected:
    // Services holds the addresses of the members below, which live as long as the fixture.
    ReaderTest()
    {
        services.prompts = &prompts;
        services.clock = &clock;
        services.progress = &progress;
        services.clipboard = &clipboard;
    }

    // Writes the bytes under the given name in the temporary folder and opens that path into the
    // fixture's document.
    OpenResult open(const QByteArray &content, const QString &name = QStringLiteral("fp.xml"))
    {
        return openXmlFile(document, folder.write(name, content), services);
    }

    QStringList names() const
    {
        QStringList result;
        for (const Fingerprint &fingerprint : document.fingerprints())
            result.append(fingerprint.name());
        return result;
    }

    ScriptedPrompts prompts;
    FixedClock clock;
    RecordingProgress progress;
    MemoryClipboard clipboard;
    Services services;
    TestFolder folder;
    FingerprintDocument document;
};

// A whole DHCP file: a byte-order mark, an XML declaration, CRLF line ends, a comment alone on its
// line, header attributes on the root and two fingerprints listed out of sorted order. The second
// comment is indented, so it is not kept.
const QByteArray kDhcpFile = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<!-- kept comment -->\r\n"
                             "<DHCP created=\"2020-01-01\" last_updated=\"2020-02-02\" author=\"a@x\" "
                             "last_edited_by=\"b@x\" last_edited_with=\"Tool\">\r\n"
                             "  <fingerprints>\r\n"
                             "    <fingerprint name=\"Zeta\" os_name=\"Linux\"><dhcp_tests>\r\n"
                             "      <test weight=\"5\" dhcpoptions=\"53,55\" ipttl=\"64\" dhcpoption55=\"1,3\"/>\r\n"
                             "      <test weight=\"3\"/>\r\n"
                             "    </dhcp_tests></fingerprint>\r\n"
                             "    <!-- not at line start, not kept -->\r\n"
                             "    <fingerprint name=\"alpha\"/>\r\n"
                             "  </fingerprints>\r\n"
                             "</DHCP>\r\n";

// Starts with "<fingerprints>" on its first line, so it merges. Of its three fingerprints, "alpha"
// repeats one in kDhcpFile and the second "New" repeats the first, which gives two refusals.
const QByteArray kFragment =
    "<fingerprints>\r\n"
    "  <fingerprint name=\"New\"><dns_tests><test weight=\"1\" dns=\"d\"/></dns_tests></fingerprint>\r\n"
    "  <fingerprint name=\"alpha\" os_name=\"duplicate\"/>\r\n"
    "  <fingerprint name=\"New\" os_name=\"duplicate within the fragment\"/>\r\n"
    "</fingerprints>\r\n";

} // namespace

TEST_F(ReaderTest, ReplaceReadsHeaderCommentsAndSortedFingerprints)
{
    // The document starts modified and holding "old", so the test shows that a replace drops both.
    document.setModified(true);
    document.append(makeFingerprint(QStringLiteral("old")));
    const OpenResult result = open(kDhcpFile);

    ASSERT_TRUE(result.opened());
    EXPECT_FALSE(result.merged);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.header().category, Category::DHCP);
    EXPECT_EQ(document.header().created, QStringLiteral("2020-01-01"));
    EXPECT_EQ(document.header().lastEditedWith, QStringLiteral("Tool"));
    EXPECT_EQ(document.commentLines(), QStringList{QStringLiteral("<!-- kept comment -->")});
    // "alpha" sorts before "Zeta", so the order ignores case.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(document.fileName(), folder.path(QStringLiteral("fp.xml")));

    // Index 1 is "Zeta" after sorting; its first test names dhcpoptions, ipttl and dhcpoption55.
    const TestDataList &tests = document.at(1).tests();
    ASSERT_EQ(tests.size(), 2u);
    // The last field attribute present in the fixed order wins, whatever the file's order.
    EXPECT_EQ(tests[0].value(TestField::DHCPFieldType), QStringLiteral("ipttl"));
    EXPECT_EQ(tests[0].value(TestField::DHCPFieldValue), QStringLiteral("64"));
    // The second test has only a weight, so no field type is set.
    EXPECT_EQ(tests[1].value(TestField::DHCPFieldType), QString());
    EXPECT_EQ(document.at(1).value(FingerprintField::OSName), QStringLiteral("Linux"));

    // Progress: one step per node kept by the parser.
    EXPECT_EQ(progress.steps, progress.maximum);
    // A positive maximum shows the progress was really driven rather than both counts being left
    // at zero.
    EXPECT_GT(progress.maximum, 0);
    EXPECT_TRUE(progress.statusTexts.contains(QStringLiteral("Opening ") + document.fileName()));
}

TEST_F(ReaderTest, FragmentMergesAndRefusesEachDuplicateOnce)
{
    // The first open replaces, filling the header and the comment line that the merge must then
    // leave alone.
    ASSERT_TRUE(open(kDhcpFile).opened());
    const DocumentHeader header = document.header();
    const OpenResult result = open(kFragment, QStringLiteral("single.xml"));

    ASSERT_TRUE(result.opened());
    EXPECT_TRUE(result.merged);
    // Each duplicate is refused once with its own error, "alpha" first, then "New".
    EXPECT_EQ(result.duplicatesRefused, 2);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              (QStringList{QStringLiteral("Duplicate fingerprint OS (\"alpha\")."),
                           QStringLiteral("Duplicate fingerprint OS (\"New\").")}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("alpha"), QStringLiteral("New"), QStringLiteral("Zeta")}));
    EXPECT_EQ(document.at(0).value(FingerprintField::OSName), QString()); // the existing one stays
    // Tests of a merged fingerprint are read as tests of the document's category.
    ASSERT_EQ(document.at(1).tests().size(), 1u);
    // The fragment wrapped this test in dns_tests, yet it is read as DHCP.
    EXPECT_EQ(document.at(1).tests()[0].category(), Category::DHCP);
    EXPECT_EQ(document.at(1).tests()[0].value(TestField::Weight), QStringLiteral("1"));
    EXPECT_EQ(document.header(), header);
    EXPECT_EQ(document.commentLines(), QStringList{QStringLiteral("<!-- kept comment -->")});
    // A merge leaves the document modified and takes the merged file's name.
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.fileName(), folder.path(QStringLiteral("single.xml")));
}

TEST_F(ReaderTest, FirstLineDecidesTheMode)
{
    struct Case {
        const char *label;
        QByteArray firstLine;
        bool merged;
    };
    // Merge mode is chosen only when "<fingerprints>" opens the very first line, even with more
    // text after it. A byte-order mark or a declaration before it means a replace.
    const Case cases[] = {
        {"fragment", "<fingerprints>", true},
        {"more text on the line", "<fingerprints><!-- x -->", true},
        {"byte-order mark first", "\xEF\xBB\xBF<fingerprints>", false},
        {"declaration first", "<?xml version=\"1.0\"?>\n<fingerprints>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh document per case keeps the expected count at one whichever mode runs.
        FingerprintDocument fresh;
        const OpenResult result = openXmlFile(
            fresh, folder.write(QStringLiteral("f.xml"), c.firstLine + "\n<fingerprint name=\"x\"/></fingerprints>"),
            services);
        ASSERT_TRUE(result.opened());
        EXPECT_EQ(result.merged, c.merged);
        EXPECT_EQ(fresh.count(), 1);
    }
}

TEST_F(ReaderTest, LenientStructure)
{
    DocumentHeader tcp;
    tcp.category = Category::TCP;
    // The category set here must survive, since the root "root" names no category.
    document.setHeader(tcp);
    // A foreign root keeps the category; fingerprints anywhere; nested ones stand alone; a
    // "reference" reads as a test; a test outside any fingerprint is ignored.
    const QByteArray file = "<root>\n"
                            "  <test weight=\"9\"/>\n"
                            "  <deep><deeper><fingerprint name=\"outer\">\n"
                            "    <reference weight=\"1\" tcpsig=\"S1\" dhcptype=\"lost\"/>\n"
                            "    <fingerprint name=\"inner\"><x><test weight=\"2\"/></x></fingerprint>\n"
                            "    <test weight=\"3\"/>\n"
                            "  </fingerprint></deeper></deep>\n"
                            "</root>\n";
    ASSERT_TRUE(open(file).opened());
    EXPECT_EQ(document.category(), Category::TCP);
    // The nested "inner" becomes a fingerprint of its own, and its test inside "<x>" is still its
    // test; "inner" sorts before "outer".
    ASSERT_EQ(names(), (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    const TestDataList &inner = document.at(0).tests();
    const TestDataList &outer = document.at(1).tests();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].value(TestField::Weight), QStringLiteral("2"));
    // "outer" gets the reference and the test after "inner" closes, while the top-level test of
    // weight 9 belongs to no fingerprint.
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0].value(TestField::TCPSig), QStringLiteral("S1"));
    // dhcptype is not a field of a TCP test, so its value is dropped.
    EXPECT_EQ(outer[0].value(TestField::DHCPMessageType), QString());
    EXPECT_EQ(outer[1].value(TestField::Weight), QStringLiteral("3"));
}

TEST_F(ReaderTest, MalformedFileLeavesTheDocumentAsItWas)
{
    ASSERT_TRUE(open(kDhcpFile).opened());
    const QString fileName = document.fileName();
    const std::vector<Fingerprint> before = document.fingerprints();

    // The fingerprint opened on the third line is never closed.
    const OpenResult result =
        open("<DHCP>\n  <fingerprints>\n    <fingerprint name=\"x\">\n</DHCP>\n", QStringLiteral("broken.xml"));
    EXPECT_EQ(result.status, OpenResult::Status::Failed);
    const QStringList errors = prompts.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith(QStringLiteral("Can't read \"%1\".\r").arg(folder.path(QStringLiteral("broken.xml")))));
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" at line 4, column 3."))) << errors[0].toStdString();
    // The failed open leaves the file name, fingerprints and comment lines as the first open set
    // them.
    EXPECT_EQ(document.fileName(), fileName);
    EXPECT_EQ(document.fingerprints(), before);
    EXPECT_EQ(document.commentLines(), QStringList{QStringLiteral("<!-- kept comment -->")});

    // A missing file does nothing at all.
    EXPECT_EQ(openXmlFile(document, folder.path(QStringLiteral("absent.xml")), services).status,
              OpenResult::Status::Missing);
    // Still only the single message from the malformed file.
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(ReaderTest, MultiLineCommentSurvivesASave)
{
    const QByteArray file = "<?xml version=\"1.0\"?>\n"
                            "<!-- a comment\n"
                            "     over two lines -->\n"
                            "<!-- one --><!-- two -->\n"
                            "<!-- closes here --><DNS created=\"c\">\n"
                            "<fingerprints/></DNS>\n"
                            "<!-- trailing -->\n";
    ASSERT_TRUE(open(file).opened());
    // Each source line is one entry. A comment spanning lines stays split, two comments on one
    // line stay together, and the line that runs on into the root tag keeps only its comment part.
    EXPECT_EQ(document.commentLines(),
              (QStringList{QStringLiteral("<!-- a comment"), QStringLiteral("     over two lines -->"),
                           QStringLiteral("<!-- one --><!-- two -->"), QStringLiteral("<!-- closes here -->"),
                           QStringLiteral("<!-- trailing -->")}));

    const QString saved = folder.path(QStringLiteral("saved.xml"));
    // Saved with default settings, then read back into another document, which must show the same
    // comment lines and the DNS category.
    ASSERT_TRUE(saveXmlFile(document, saved, SaveSettings{}, services));
    FingerprintDocument reread;
    ASSERT_TRUE(openXmlFile(reread, saved, services).opened());
    EXPECT_EQ(reread.commentLines(), document.commentLines());
    EXPECT_EQ(reread.category(), Category::DNS);
}

TEST_F(ReaderTest, ReadsUtf16AndWindows1252Files)
{
    const QString text =
        QStringLiteral("<SSH><fingerprints><fingerprint name=\"Caf\u00e9 \u20ac\"/></fingerprints></SSH>");
    // UTF-16 little-endian with a byte-order mark.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    ASSERT_TRUE(open(utf16.encode(text)).opened());
    EXPECT_EQ(document.at(0).name(), QStringLiteral("Caf\u00e9 \u20ac"));

    // No declaration, and bytes that are not valid UTF-8: the test expects 0xE9 and 0x80 to read
    // as é and the euro sign, the Windows-1252 meanings.
    ASSERT_TRUE(open("<SSH><fingerprints><fingerprint name=\"Caf\xE9 \x80\"/></fingerprints></SSH>").opened());
    EXPECT_EQ(document.at(0).name(), QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_TRUE(prompts.messages().isEmpty()); // a Windows file throughout is no news
}

TEST_F(ReaderTest, ClipboardContentMergesAsAFragment)
{
    // A "<mailto:...>" span is removed, as the two spaces left by "<mailto:x>" show, while
    // "<mailto:y>" and the unclosed one stay. The text is framed by "<fingerprints>" and
    // "</fingerprints>" lines, with an extra CRLF before the closing one.
    EXPECT_EQ(wrapClipboardFragment(QStringLiteral("a <mailto:x> <mailto:y> b\r\n<mailto:unclosed\r\n")),
              QByteArray("<fingerprints>\r\na  <mailto:y> b\r\n<mailto:unclosed\r\n\r\n</fingerprints>"));

    // The author value loses its "<mailto:...>" part and reads as "me".
    clipboard.content = QStringLiteral("<fingerprint name=\"Pasted\" author=\"me<mailto:me@x.org>\"/>");
    document.setFileName(QStringLiteral("/kept.xml"));
    // The sentinel path makes openXmlFile read the clipboard, and a clipboard merge keeps the
    // document's file name.
    const OpenResult result = openXmlFile(document, kClipboardSentinel, services);
    ASSERT_TRUE(result.opened());
    EXPECT_TRUE(result.merged);
    EXPECT_EQ(document.at(0).value(FingerprintField::Author), QStringLiteral("me"));
    EXPECT_EQ(document.fileName(), QStringLiteral("/kept.xml"));
    EXPECT_TRUE(progress.statusTexts.contains(QStringLiteral("Importing clipboard content")));

    // With an empty clipboard the open fails with one error, and the document keeps its one
    // fingerprint.
    clipboard.content = QString();
    EXPECT_EQ(openXmlFile(document, kClipboardSentinel, services).status, OpenResult::Status::Failed);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("The clipboard content can't be imported.")});
    EXPECT_EQ(document.count(), 1);
}

TEST_F(ReaderTest, DeepNestingIsNoCrash)
{
    // 100000 fingerprints, each nested in the one before; each still counts as a fingerprint of
    // its own, and the open must finish.
    QByteArray file = "<DHCP><fingerprints>";
    for (int i = 0; i < 100000; ++i)
        file += "<fingerprint name=\"n" + QByteArray::number(i) + "\">";
    for (int i = 0; i < 100000; ++i)
        file += "</fingerprint>";
    file += "</fingerprints></DHCP>";
    ASSERT_TRUE(open(file).opened());
    EXPECT_EQ(document.count(), 100000);
}

// Only comments the parser itself read are kept, so a save never writes back text the parser
// stopped before (after a NUL) or saw as data (inside CDATA); and what is saved reads back.
TEST_F(ReaderTest, KeepsOnlyCommentsTheParserReadAndReadsBackWhatItSaves)
{
    struct Case {
        const char *name;
        QByteArray content;
        QStringList comments;
    };
    // Content with an embedded NUL states its length, since a QByteArray built from a C string
    // stops at the first NUL.
    const QList<Case> cases = {
        {"NUL after the root", QByteArray("<\xC4/\0\n<!--\0-->", 13), {}},
        {"NUL before a comment after the root",
         QByteArray("<DHCP><fingerprints><fingerprint name=\"a\"/></fingerprints></DHCP>\r\n\0\r\n<!-- x -->\r\n", 80),
         {}},
        {"comment lines inside CDATA",
         "<DHCP><fingerprints><fingerprint name=\"a\" comments=\"x\"/></fingerprints><![CDATA[\n<!-- not one\n"
         "<!-- nor this -->\n]]></DHCP>\n<!-- after -->\n",
         {QStringLiteral("<!-- after -->")}},
        {"a comment opening in CDATA before a real comment",
         "<DHCP><fingerprints><fingerprint name=\"a\"/></fingerprints><![CDATA[\n<!-- not one\n]]></DHCP>\n"
         "<!-- after\n  two lines -->\n<!-- and -->  <!-- chained -->\n",
         {QStringLiteral("<!-- after"), QStringLiteral("  two lines -->"),
          QStringLiteral("<!-- and -->  <!-- chained -->")}},
        {"references beyond Unicode",
         "<DHCP><fingerprints><fingerprint name=\"Caf\xC3\xA9\" comments=\"a&#x110000;b&#xD800;c&#x10FFFF;d\"/>"
         "</fingerprints></DHCP>",
         {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Every case must open; if one doesn't, the joined prompt texts are printed.
        ASSERT_TRUE(open(test.content).opened()) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(document.commentLines(), test.comments);
        for (const Fingerprint &fingerprint : document.fingerprints()) {
            // Every stored field must be valid UTF-8, even where the source held bad bytes or
            // character references.
            for (int i = 0; i < kFingerprintFieldCount; ++i) {
                const std::string_view text = fingerprint.utf8(FingerprintField(i));
                EXPECT_TRUE(isValidUtf8(QByteArrayView(text.data(), qsizetype(text.size()))));
            }
        }
        // Saving to a file and comparing what reads back must show no difference.
        EXPECT_EQ(roundTripDifference(document, folder.path(QStringLiteral("saved.xml")), services), QString());
    }
    // After the last case, references past U+10FFFF or to a surrogate have become U+FFFD, while
    // U+10FFFF itself is kept.
    EXPECT_EQ(document.at(0).value(FingerprintField::Comments),
              QStringLiteral("a\uFFFDb\uFFFDc") + QString::fromUcs4(U"\U0010FFFF") + u'd');
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ReaderTest, ParseErrorsArePlacedInTheTextAsItWas)
{
    struct Case {
        const char *name;
        QByteArray content;
        const char *place;
    };
    const QList<Case> cases = {
        {"UTF-8 with a byte-order mark, CRLF and wide characters",
         "\xEF\xBB\xBF<DHCP>\r\n<fingerprints a=\"\xE2\x82\xAC&amp;\r\n\" b=\"\xC3\xA9\"><</DHCP>",
         " at line 3, column 10."},
        {"Windows-1252", "<DHCP>\n<fingerprints a=\"\xE9\xE9\"><</DHCP>", " at line 2, column 23."},
        {"only NUL bytes", QByteArray(4096, '\0'), " at line 1, column 4096."},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case must add exactly one message.
        const int before = int(prompts.messages().size());
        EXPECT_EQ(open(test.content).status, OpenResult::Status::Failed);
        ASSERT_EQ(prompts.messages().size(), before + 1);
        EXPECT_TRUE(prompts.messages().last().text.endsWith(QLatin1StringView(test.place)))
            << prompts.messages().last().text.toStdString();
    }
}

TEST_F(ReaderTest, RefusesAFileLargerThanTheLimitBeforeReadingIt)
{
    ASSERT_TRUE(open(kDhcpFile).opened());
    const QString huge = folder.path(QStringLiteral("huge.xml"));
    // A file one byte past the limit, so its size alone decides.
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(maxOpenFileSize() + 1)); // sparse: no disk space used
    file.close();

    // The file is refused for its size, and the message gives both the size and the limit; the
    // document keeps its two fingerprints.
    EXPECT_EQ(openXmlFile(document, huge, services).status, OpenResult::Status::Failed);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Can't open the file \"%1\".\rThe file is too large (%2 bytes; files up to "
                                         "%3 bytes can be opened).")
                              .arg(huge)
                              .arg(maxOpenFileSize() + 1)
                              .arg(maxOpenFileSize())});
    EXPECT_EQ(document.count(), 2);
    // The limit is at least 2^30 bytes.
    EXPECT_GE(maxOpenFileSize(), qint64(1) << 30);
    QFile::remove(huge);
}

TEST_F(ReaderTest, AMergeKeepsNoneOfItsSourceText)
{
    ASSERT_TRUE(open(kDhcpFile).opened());
    // The number of text buffers after the replace; the merge must add none and still leave its
    // fingerprints readable.
    const std::size_t buffers = document.textBufferCount();
    ASSERT_TRUE(open(kFragment, QStringLiteral("fragment.xml")).opened());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("alpha"), QStringLiteral("New"), QStringLiteral("Zeta")}));
    EXPECT_EQ(document.textBufferCount(), buffers);
    ASSERT_EQ(document.at(1).tests().size(), 1u);
    EXPECT_EQ(document.at(1).tests().at(0).value(TestField::Weight), QStringLiteral("1"));
}

// A file of several megabytes is parsed in pieces: what it reads must be what the whole parse
// reads, also where a comment or an attribute value runs across the place of a piece boundary.
TEST_F(ReaderTest, LargeFileReadsAsAWhole)
{
    // Builds 12000 fingerprints named fp100000 to fp111999, each with a padding comment and one
    // DHCP test. The middle text goes in before the 6000th fingerprint, and a comment line follows
    // the list.
    const auto largeFile = [](const QByteArray &middle) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DHCP author=\"a@x\">\r\n<fingerprints>\r\n";
        for (int i = 0; i < 12000; ++i) {
            if (i == 6000)
                text += middle;
            text += "<fingerprint name=\"fp" + QByteArray::number(100000 + i) +
                    "\" comments=\"padding padding padding padding padding padding padding padding\">"
                    "<dhcp_tests><test weight=\"1\" dhcpoptions=\"53\"/></dhcp_tests></fingerprint>\r\n";
        }
        return text + "</fingerprints>\r\n<!-- after -->\r\n</DHCP>\r\n";
    };
    struct Case {
        const char *middle;
        int count;
        QStringList comments;
    };
    // count is the expected number of fingerprints, and 0 marks a case that must fail to open.
    const Case cases[] = {
        {"", 12000, {QStringLiteral("<!-- after -->")}},
        {"<!-- in the list -->\r\n", 12000, {QStringLiteral("<!-- in the list -->"), QStringLiteral("<!-- after -->")}},
        // Fingerprints inside a comment that spans more than a piece are no fingerprints.
        {"<!--\r\n", 6000, {}}, // closed before "</fingerprints>"
        {"<fingerprint name=\"outer\" comments=\"", 0, {}},
    };
    for (const Case &testCase : cases) {
        QByteArray text = largeFile(testCase.middle);
        // Only for the open comment: its close goes right before "</fingerprints>", so the last
        // 6000 fingerprints sit inside the comment.
        if (QByteArrayView(testCase.middle) == "<!--\r\n")
            text.replace(text.lastIndexOf("</fingerprints>"), 0, "-->\r\n");
        SCOPED_TRACE(testCase.middle);
        document.clearFingerprints();
        const OpenResult result = open(text);
        // The unclosed attribute value of the last case swallows the rest of the file, so that
        // open must fail.
        if (testCase.count == 0) {
            EXPECT_FALSE(result.opened());
            continue;
        }
        ASSERT_TRUE(result.opened());
        EXPECT_EQ(document.count(), testCase.count);
        // All names have six digits from fp100000 on, so the first after sorting is the first
        // written.
        EXPECT_EQ(document.at(0).name(), QStringLiteral("fp100000"));
        EXPECT_EQ(document.at(document.count() - 1).tests().size(), 1u);
        // Comment lines are compared only where all 12000 fingerprints were read.
        if (testCase.count == 12000) {
            EXPECT_EQ(document.commentLines(), testCase.comments);
        }
        EXPECT_EQ(progress.steps, progress.maximum);
    }
}
