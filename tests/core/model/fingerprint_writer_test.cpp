/*
 * Tests for saving a fingerprint document as XML. `saveXmlFile` writes the file and updates the
 * document, while `fingerprintFileBytes` returns only the bytes for a given update day. The
 * fixture puts scripted prompts, a fixed clock and a recording progress bar into one `Services`
 * value, so every save stamps the same day, records its progress and takes answers from a script.
 * Output is checked byte for byte against expected layouts, read back through `openXmlFile` for a
 * round trip, and passed through a strict XML parser. Failure cases check that neither the
 * document nor the disk changes.
 */
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "core/platform/file_replace.h"
#include "support/document_builder.h"
#include "support/recording_progress.h"
#include "support/scripted_prompts.h"
#include "support/strict_xml.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// `services` holds the addresses of the `prompts`, `clock` and `progress` members, so it is only
// usable while the fixture lives; `folder` gives each test its own scratch directory.
class WriterTest : public ::testing::Test {
protected:
    // The constructor only stores addresses. A test that swaps `services.prompts`, as the
    // failed-write test does, must keep the replacement alive for as long as it saves.
    WriterTest()
    {
        services.prompts = &prompts;
        services.clock = &clock;
        services.progress = &progress;
    }

    ScriptedPrompts prompts;
    // A save stamps this day into the header's last_updated, so every expected date in these tests
    // is this day in text form.
    FixedClock clock{QDate(2026, 12, 12)};
    RecordingProgress progress;
    Services services;
    TestFolder folder;
    // `settings` carries the editor address that a save writes as last_edited_by.
    SaveSettings settings{QStringLiteral("me@example.org")};
};

// Every header field gets a distinct value, so the tests can tell which fields a save keeps
// (created, author) from those it overwrites in the file (last_updated, last_edited_by,
// last_edited_with).
DocumentHeader header(Category category)
{
    DocumentHeader header;
    header.category = category;
    header.created = QStringLiteral("2020-01-02");
    header.lastUpdated = QStringLiteral("2021-03-04");
    header.author = QStringLiteral("author@example.org");
    header.lastEditedBy = QStringLiteral("someone@else.org");
    header.lastEditedWith = QStringLiteral("Other");
    return header;
}

// A distinct, awkward value for every field: escaping, blanks and non-ASCII must survive.
QString valueFor(int index)
{
    // The index keeps each field's value distinct, so a round trip that swaps two fields fails.
    // The ampersand, angle brackets, both quote kinds, tab and newline all need escaping inside an
    // attribute.
    return QStringLiteral("v%1 & <\"x\"> 'é' \t\n").arg(index);
}

} // namespace

// The expected bytes pin the whole layout. It has a byte order mark and an XML declaration, CRLF
// line ends, and the comment lines copied verbatim. Each level is indented by four spaces, and
// every fingerprint attribute is written in a fixed order even when empty.
TEST_F(WriterTest, WritesTheExactLayout)
{
    FingerprintDocument document;
    document.setHeader(header(Category::DHCP));
    document.setCommentLines(
        {QStringLiteral("<!-- first -->"), QStringLiteral("<!-- second"), QStringLiteral("     continues -->")});
    Fingerprint withTest =
        makeFingerprint(QStringLiteral("Printer"), {{FingerprintField::OSName, QStringLiteral("HP-UX")}});
    // The DHCP field type is not written as a value. It becomes the attribute name that carries
    // the field value, so dhcpoption55 and "1,3,6" come out as `dhcpoption55="1,3,6"`.
    withTest.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("5")},
                                                         {TestField::MatchType, QStringLiteral("exact")},
                                                         {TestField::DHCPMessageType, QStringLiteral("1")},
                                                         {TestField::DHCPFieldType, QStringLiteral("dhcpoption55")},
                                                         {TestField::DHCPFieldValue, QStringLiteral("1,3,6")}}));
    document.append(std::move(withTest));
    document.append(makeFingerprint(QStringLiteral("Zebra")));

    const QString fileName = folder.path(QStringLiteral("fp.xml"));
    ASSERT_TRUE(saveXmlFile(document, fileName, settings, services));

    // These are the ten fingerprint attributes after name, all empty, as the Zebra line expects
    // for a fingerprint built from a name alone.
    const QByteArray empty10 =
        R"( os_name="" os_class="" os_vendor="" os_url="" device_type="" device_vendor="" device_url="" comments="" author="" last_updated="")";
    // A fingerprint with no tests still writes its tests container, self-closed.
    const QByteArray expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- first -->\r\n"
        "<!-- second\r\n"
        "     continues -->\r\n"
        "<DHCP created=\"2020-01-02\" last_updated=\"2026-12-12\" author=\"author@example.org\" "
        "last_edited_by=\"me@example.org\" last_edited_with=\"Tessaly\">\r\n"
        "    <fingerprints>\r\n"
        "        <fingerprint name=\"Printer\" os_name=\"HP-UX\" os_class=\"\" os_vendor=\"\" os_url=\"\" "
        "device_type=\"\" device_vendor=\"\" device_url=\"\" comments=\"\" author=\"\" last_updated=\"\">\r\n"
        "            <dhcp_tests>\r\n"
        "                <test weight=\"5\" matchtype=\"exact\" dhcptype=\"1\" dhcpoption55=\"1,3,6\"/>\r\n"
        "            </dhcp_tests>\r\n"
        "        </fingerprint>\r\n"
        "        <fingerprint name=\"Zebra\"" +
        empty10 +
        ">\r\n"
        "            <dhcp_tests/>\r\n"
        "        </fingerprint>\r\n"
        "    </fingerprints>\r\n"
        "</DHCP>\r\n";
    // The file holds the clock's day and the settings' address. The assertions that follow show
    // the document itself takes only the day.
    EXPECT_EQ(TestFolder::read(fileName), expected);

    // Saving stamps today into the document, keeps what File Properties shows, clears the mark.
    EXPECT_EQ(document.header().lastUpdated, QStringLiteral("2026-12-12"));
    // The in-memory header keeps the previous editor even though the file names the editor from
    // settings.
    EXPECT_EQ(document.header().lastEditedBy, QStringLiteral("someone@else.org"));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.fileName(), fileName);
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The bar runs once over the fingerprints and ends full.
    EXPECT_EQ(progress.maximum, 2);
    // The bar takes one step per fingerprint, so two fingerprints give a maximum of two and two
    // steps.
    EXPECT_EQ(progress.steps, 2);
    EXPECT_TRUE(progress.finished);
}

// An empty document writes a self-closed fingerprints element inside a root named after the
// category. The cases then pin which test attributes are written when blank.
TEST_F(WriterTest, EmptyDocumentAndOmittedAttributes)
{
    FingerprintDocument document;
    document.setHeader(header(Category::REPOSITORY));
    // `fingerprintFileBytes` takes the update day as text and writes no file.
    EXPECT_TRUE(fingerprintFileBytes(document, QStringLiteral("2026-12-12"), settings)
                    .contains("\r\n    <fingerprints/>\r\n</REPOSITORY>\r\n"));

    struct Case {
        Category category;
        TestData test;
        QByteArray line;
    };
    // Weight and matchtype are written even when blank. ICMP and SMB browser also write all their
    // own attributes blank, but SMB leaves out its blank ones. A DHCP value with no field type is
    // dropped entirely.
    const Case cases[] = {
        {Category::ICMP, makeTest(Category::ICMP, {{TestField::ICMPType, QStringLiteral("8")}}),
         R"(<test weight="" matchtype="" icmptype="8" icmpcode="" icmpid="" icmpseq="" icmpchecksum="" icmpttl=""/>)"},
        {Category::SMB, makeTest(Category::SMB, {{TestField::Weight, QStringLiteral("3")}}),
         R"(<test weight="3" matchtype=""/>)"},
        // A DHCP test without field type has no name to write its value under.
        {Category::DHCP, makeTest(Category::DHCP, {{TestField::DHCPFieldValue, QStringLiteral("orphan")}}),
         R"(<test weight="" matchtype="" dhcptype=""/>)"},
        {Category::SMBBROWSER, makeTest(Category::SMBBROWSER, {}),
         R"(<test weight="" matchtype="" osversion="" browserversion=""/>)"},
    };
    for (const Case &c : cases) {
        FingerprintDocument single;
        single.setHeader(header(c.category));
        Fingerprint fingerprint = makeFingerprint(QStringLiteral("F"));
        fingerprint.tests().push_back(c.test);
        single.append(std::move(fingerprint));
        const QByteArray bytes = fingerprintFileBytes(single, QStringLiteral("2026-12-12"), settings);
        // The sixteen spaces are four indent levels, which puts the test line inside a fingerprint
        // and its tests container; printing the bytes on failure shows the whole file.
        EXPECT_TRUE(bytes.contains("                " + c.line + "\r\n")) << bytes.toStdString();
        // `container` is the category's tests element, such as dhcp_tests in the layout test.
        EXPECT_TRUE(bytes.contains(QByteArray("<") + infoOf(c.category).container + ">"));
    }
}

// Every category: a document written and read back is the same in every field.
TEST_F(WriterTest, EveryCategoryReadsBackUnchanged)
{
    // For each category, both tests fill every attribute. The second test shifts each value's
    // index by one so the two tests differ.
    for (const CategoryInfo &info : allCategories()) {
        SCOPED_TRACE(info.key);
        FingerprintDocument document;
        document.setHeader(header(info.id));
        document.setCommentLines({QStringLiteral("<!-- kept -->")});
        Fingerprint fingerprint;
        for (int i = 0; i < kFingerprintFieldCount; ++i)
            fingerprint.setValue(FingerprintField(i), valueFor(i));
        for (int t = 0; t < 2; ++t) {
            TestData test(info.id);
            for (const TestAttribute &attribute : info.attributes)
                test.setValue(attribute.field, valueFor(int(attribute.field) + t));
            // In categories with a named field, the value is stored under a name taken from the
            // type field. The two tests use the first two names from the category's list, so a
            // list needs at least two entries.
            if (info.namedField) {
                test.setValue(info.namedField->typeField, QString::fromLatin1(info.namedField->names[std::size_t(t)]));
                test.setValue(info.namedField->valueField, valueFor(99));
            }
            fingerprint.tests().push_back(test);
        }
        // In name order already: reading sorts by name.
        document.append(makeFingerprint(QStringLiteral("no tests")));
        document.append(fingerprint);

        const QString fileName = folder.path(QStringLiteral("%1.xml").arg(info.keyText()));
        // Header, comment lines and every fingerprint field are compared after the round trip, so
        // any character that is escaped but not restored fails here.
        ASSERT_TRUE(saveXmlFile(document, fileName, settings, services));
        FingerprintDocument reread;
        ASSERT_TRUE(openXmlFile(reread, fileName, services).opened());

        // Only the three fields a save stamps differ from the starting header; created and author
        // come back as they were set.
        DocumentHeader expectedHeader = header(info.id);
        expectedHeader.lastUpdated = QStringLiteral("2026-12-12");
        expectedHeader.lastEditedBy = settings.editorAddress;
        expectedHeader.lastEditedWith = QStringLiteral("Tessaly");
        EXPECT_EQ(reread.header(), expectedHeader);
        EXPECT_EQ(reread.commentLines(), document.commentLines());
        ASSERT_EQ(reread.count(), 2);
        EXPECT_EQ(reread.fingerprints(), document.fingerprints());
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Each save renames the file it replaces to a name with a tilde before the extension. After the
// second save the backup therefore holds the first save's bytes, not the original content.
TEST_F(WriterTest, SaveKeepsTheFirstSaveAsBackup)
{
    FingerprintDocument document;
    document.setHeader(header(Category::DNS));
    const QString fileName = folder.write(QStringLiteral("fp.xml"), "previous content");
    ASSERT_TRUE(saveXmlFile(document, fileName, settings, services));
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("fp.~xml"))), QByteArray("previous content"));
    const QByteArray firstSave = TestFolder::read(fileName);

    document.append(makeFingerprint(QStringLiteral("new")));
    ASSERT_TRUE(saveXmlFile(document, fileName, settings, services));
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("fp.~xml"))), firstSave);
}

// There are two ways to fail: a read-only file and a folder that does not exist. Each must raise
// exactly one error prompt and leave the modified mark, file name and last-updated day untouched.
TEST_F(WriterTest, FailedWriteIsReportedAndLosesNothing)
{
    FingerprintDocument document;
    document.setHeader(header(Category::DNS));
    document.append(makeFingerprint(QStringLiteral("unsaved")));
    document.setModified(true);

    const QString readOnly = folder.write(QStringLiteral("locked.xml"), "keep me");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString missingFolder = folder.path(QStringLiteral("no/such/folder/fp.xml"));

    for (const QString &fileName : {readOnly, missingFolder}) {
        // A fresh recorder for each path means the single error counted belongs to that attempt.
        // `services` still points to the last recorder after the loop, which is the end of the
        // test.
        ScriptedPrompts failures;
        services.prompts = &failures;
        EXPECT_FALSE(saveXmlFile(document, fileName, settings, services));
        ASSERT_EQ(failures.texts(QStringLiteral("error")).size(), 1);
        // The message starts with the quoted path followed by a carriage return, which separates
        // it from the rest of the text.
        EXPECT_TRUE(
            failures.texts().first().startsWith(QStringLiteral("Can't write the file \"%1\".\r").arg(fileName)));
        EXPECT_TRUE(document.isModified());
        EXPECT_TRUE(document.fileName().isEmpty());
        EXPECT_EQ(document.header().lastUpdated, QStringLiteral("2021-03-04"));
    }
    // The read-only file keeps its bytes, and nothing is created at the missing path.
    EXPECT_EQ(TestFolder::read(readOnly), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

// Whatever way a value comes in (a dialog, a paste, an import), the file is XML 1.0.
TEST_F(WriterTest, WritesOnlyWhatXml10Allows)
{
    FingerprintDocument document;
    DocumentHeader start = header(Category::DNS);
    start.author = QStringLiteral("me\u0002");
    document.setHeader(start);
    document.setCommentLines({QStringLiteral("<!-- bell \u0007 -->")});
    Fingerprint fingerprint;
    fingerprint.setValue(FingerprintField::Name, QStringLiteral("a\u0001b"));
    fingerprint.setValue(FingerprintField::Comments, QStringLiteral("t\tl\nc\r\uFFFF") + QChar(0xDC00));
    TestData test(Category::DNS);
    test.setValue(TestField::Weight, QStringLiteral("\u001B5"));
    fingerprint.tests().push_back(test);
    document.append(std::move(fingerprint));

    const QString fileName = folder.path(QStringLiteral("fp.xml"));
    ASSERT_TRUE(saveXmlFile(document, fileName, settings, services));
    const QByteArray written = TestFolder::read(fileName);
    // An empty string from `strictXmlError` means the parser accepted every byte.
    EXPECT_EQ(strictXmlError(written), QString());
    for (const char *expected : {"author=\"me\xEF\xBF\xBD\"", "<!-- bell \xEF\xBF\xBD -->\r\n",
                                 "name=\"a\xEF\xBF\xBD"
                                 "b\"",
                                 "comments=\"t&#9;l&#10;c&#13;\xEF\xBF\xBD\xEF\xBF\xBD\"",
                                 "weight=\"\xEF\xBF\xBD"
                                 "5\""})
        EXPECT_TRUE(written.contains(expected)) << expected;
    // The comparison uses the document after the save, so its values must equal what the file
    // holds, replacement characters included.
    FingerprintDocument reread;
    ASSERT_TRUE(openXmlFile(reread, fileName, services).opened());
    EXPECT_EQ(reread.fingerprints(), document.fingerprints());
}
