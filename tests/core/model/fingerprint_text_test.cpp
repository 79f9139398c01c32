/*
 * Checks how a fingerprint is written as XML text lines and read back by pasting it through the
 * clipboard path of openXmlFile. fullFingerprint fills every text and every field a category
 * knows. The fixture sets the document's category and the clipboard text, then opens the clipboard
 * sentinel. Further cases cover indentation and escaping, a paste into another category, the word
 * check isValidFingerprint, and the export file name, bytes and mail.
 */
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_text.h"
#include "support/document_builder.h"
#include "support/memory_clipboard.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// Every fingerprint text and every field of the category filled, with the characters that
// need escaping and some that are not ASCII.
Fingerprint fullFingerprint(const CategoryInfo &category)
{
    // The name holds quotes, an apostrophe and characters outside ASCII, so escaping and encoding
    // are both exercised.
    Fingerprint fingerprint = makeFingerprint(QStringLiteral("Caf\u00e9 \"Box\" 'N' \u20ac"));
    // Starts at field 1, leaving field 0 as makeFingerprint set it.
    for (int i = 1; i < kFingerprintFieldCount; ++i)
        fingerprint.setValue(FingerprintField(i), QStringLiteral("v%1 <&>").arg(i));
    // Comments get a tab and a CRLF, which must come back unchanged after writing and reading.
    fingerprint.setValue(FingerprintField::Comments, QStringLiteral("R&D <lab>\tline\r\nnext"));
    TestData full(category.id);
    for (const TestAttribute &attribute : category.attributes)
        full.setValue(attribute.field, QString::fromLatin1(attribute.name) + QStringLiteral(" \u00fc&"));
    // Categories with a named field get its last type name, plus a list value in the value field.
    if (category.namedField) {
        full.setValue(category.namedField->typeField, QString::fromLatin1(category.namedField->names.back()));
        full.setValue(category.namedField->valueField, QStringLiteral("1,3,6"));
    }
    fingerprint.tests().push_back(full);
    // A second test with every value empty, to show that empty values read back too.
    fingerprint.tests().push_back(TestData(category.id)); // every value empty
    return fingerprint;
}

class FingerprintTextTest : public ::testing::Test {
protected:
    FingerprintTextTest()
    {
        services.prompts = &prompts;
        services.clipboard = &clipboard;
    }

    // Replaces the header with a bare one of the given category, then opens the clipboard holding
    // the text, which merges into the document.
    OpenResult paste(Category into, const QString &text)
    {
        DocumentHeader header;
        header.category = into;
        document.setHeader(header);
        clipboard.content = text;
        return openXmlFile(document, kClipboardSentinel, services);
    }

    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
    Services services;
    FingerprintDocument document;
};

} // namespace

TEST_F(FingerprintTextTest, EveryCategoryReadsBackUnchanged)
{
    for (const CategoryInfo &category : allCategories()) {
        SCOPED_TRACE(category.key);
        const Fingerprint original = fullFingerprint(category);
        // The lines joined with CRLF must pass isValidFingerprint and, pasted into the same
        // category, equal the original field for field and test for test.
        const QString text = fingerprintAsLines(original, category).join(QStringLiteral("\r\n"));
        EXPECT_TRUE(isValidFingerprint(text));
        document.clearFingerprints();
        ASSERT_TRUE(paste(category.id, text).opened());
        ASSERT_EQ(document.count(), 1);
        EXPECT_EQ(document.at(0), original);
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FingerprintTextTest, LinesIndentationAndEscaping)
{
    const CategoryInfo &dns = infoOf(Category::DNS);
    // The comments hold every escapable character plus an "&amp;" that is already escaped.
    Fingerprint printer = makeFingerprint(QStringLiteral("Printer"),
                                          {{FingerprintField::Comments, QStringLiteral("R&D <lab> &amp; \"x\" 'y'")}});
    const QString rest = QStringLiteral(
        " os_name=\"\" os_class=\"\" os_vendor=\"\" os_url=\"\" device_type=\"\" device_vendor=\"\" device_url=\"\"");
    const QString tail = QStringLiteral(" author=\"\" last_updated=\"\">");
    // No tests: the container's two lines all the same.
    EXPECT_EQ(
        fingerprintAsLines(printer, dns),
        (QStringList{QStringLiteral("    <fingerprint name=\"Printer\"") + rest +
                         QStringLiteral(" comments=\"R&amp;D &lt;lab&gt; &amp; &quot;x&quot; &apos;y&apos;\"") + tail,
                     QStringLiteral("        <dns_tests>"), QStringLiteral("        </dns_tests>"),
                     QStringLiteral("    </fingerprint>")}));

    // icmpdata is left out when empty, every other attribute is written.
    Fingerprint ping = makeFingerprint(QStringLiteral("p"));
    ping.tests().push_back(makeTest(Category::ICMP, {{TestField::Weight, QStringLiteral("5")}}));
    // value(2) is the third line, the first test, indented by twelve spaces.
    EXPECT_EQ(fingerprintAsLines(ping, infoOf(Category::ICMP)).value(2),
              QStringLiteral("            <test weight=\"5\" matchtype=\"\" icmptype=\"\" icmpcode=\"\" icmpid=\"\" "
                             "icmpseq=\"\" icmpchecksum=\"\" icmpttl=\"\"/>"));
    // The repository category names its container "references" rather than a tests element.
    EXPECT_EQ(fingerprintAsLines(makeFingerprint(QStringLiteral("r")), infoOf(Category::REPOSITORY)).mid(1, 2),
              (QStringList{QStringLiteral("        <references>"), QStringLiteral("        </references>")}));
}

TEST_F(FingerprintTextTest, ADhcpFingerprintPastedIntoAnIcmpDocumentKeepsWeightAndMatchType)
{
    Fingerprint dhcp = makeFingerprint(QStringLiteral("d"));
    dhcp.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("3")},
                                                     {TestField::MatchType, QStringLiteral("exact")},
                                                     {TestField::DHCPFieldType, QStringLiteral("dhcpoption55")},
                                                     {TestField::DHCPFieldValue, QStringLiteral("1,3")}}));
    // Written as DHCP and pasted into an ICMP document, the test keeps only its weight and match
    // type, and the dhcpoption55 field is dropped.
    ASSERT_TRUE(paste(Category::ICMP, fingerprintAsLines(dhcp, infoOf(Category::DHCP)).join(u'\n')).opened());
    ASSERT_EQ(document.count(), 1);
    EXPECT_EQ(document.at(0).tests(),
              (TestDataList{makeTest(Category::ICMP, {{TestField::Weight, QStringLiteral("3")},
                                                      {TestField::MatchType, QStringLiteral("exact")}})}));
    EXPECT_TRUE(document.isModified());
}

TEST_F(FingerprintTextTest, ProseWithEveryWordPassesTheCheckButNotTheParser)
{
    const QString prose =
        QStringLiteral("Send <fingerprint with name, os_name, os_class, os_vendor, os_url, device_type, device_vendor, "
                       "device_url, comments, author and last_updated </fingerprint> please");
    // Plain prose naming "<fingerprint", every fingerprint attribute and "</fingerprint>" passes,
    // so the check looks for words, not structure. The words match case-sensitively, as "OS_URL"
    // fails.
    EXPECT_TRUE(isValidFingerprint(prose));
    EXPECT_FALSE(isValidFingerprint(QString(prose).replace(QStringLiteral("os_url"), QStringLiteral("OS_URL"))));
    EXPECT_FALSE(isValidFingerprint(QString()));

    // The parser rejects the prose: nothing is added, and one error starting "Can't read the
    // clipboard" is shown.
    EXPECT_FALSE(paste(Category::DHCP, prose).opened());
    EXPECT_TRUE(document.isEmpty());
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).first().startsWith(QStringLiteral("Can't read the clipboard")));
}

TEST_F(FingerprintTextTest, ExportFileNameAndBytes)
{
    // Names follow "<category> Fingerprint - <name>.xml".
    EXPECT_EQ(fingerprintExportFileName(infoOf(Category::SSH), QStringLiteral("Cisco IOS 15.x")),
              QStringLiteral("SSH Fingerprint - Cisco IOS 15.x.xml"));
    EXPECT_EQ(fingerprintExportFileName(infoOf(Category::DHCP), QStringLiteral("a/b:c")),
              QStringLiteral("DHCP Fingerprint - abc.xml"));
    EXPECT_EQ(fingerprintExportFileName(infoOf(Category::DHCP), QStringLiteral("\\/:*?\"<>|")),
              QStringLiteral("DHCP Fingerprint - .xml"));

    const Fingerprint fingerprint = makeFingerprint(QStringLiteral("Caf\u00e9"));
    // The bytes are UTF-8, with é giving 0xC3 0xA9, framed by "<fingerprints>" lines with CRLF
    // endings.
    const QByteArray bytes = fingerprintExportBytes(fingerprint, infoOf(Category::NTP));
    EXPECT_TRUE(bytes.startsWith("<fingerprints>\r\n    <fingerprint name=\"Caf\xC3\xA9\" os_name"));
    EXPECT_TRUE(bytes.endsWith("        </ntp_tests>\r\n    </fingerprint>\r\n</fingerprints>\r\n"));

    // The subject is the export name without ".xml", and the body is the text lines joined with
    // CRLF.
    const MailMessage mail = fingerprintMail(fingerprint, infoOf(Category::NTP), QStringLiteral("to@x"));
    EXPECT_EQ(mail.subject, QStringLiteral("NTP Fingerprint - Caf\u00e9"));
    EXPECT_EQ(mail.to, QStringLiteral("to@x"));
    EXPECT_EQ(mail.body, fingerprintAsLines(fingerprint, infoOf(Category::NTP)).join(QStringLiteral("\r\n")));
}
