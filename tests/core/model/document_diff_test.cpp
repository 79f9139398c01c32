/*
 * Tests diffDocuments and diffText, which compare two FingerprintDocuments and render the changes
 * as lines. + marks an added fingerprint, - a removed one, ~ a changed one with indented field and
 * test lines, and @ a header attribute. The helpers build documents with a fixed header and DNS
 * tests, and diffOf runs both steps. The cases cover name pairing, field order and quoting, test
 * counts and order, header stamps, category changes, and a null document as an absent file.
 */
#include "core/model/document_diff.h"
#include "core/model/fingerprint_document.h"
#include "support/document_builder.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using F = FingerprintField;

// The weight can vary, so the same DNS value can form a different test.
TestData dns(const char *value, const char *weight = "1")
{
    return makeTest(Category::DNS, {{TestField::Weight, QString::fromLatin1(weight)},
                                    {TestField::MatchType, QStringLiteral("exact")},
                                    {TestField::DNS, QString::fromUtf8(value)}});
}

Fingerprint fingerprint(const char *name, std::initializer_list<std::pair<F, QString>> values = {},
                        std::vector<TestData> tests = {})
{
    Fingerprint made = makeFingerprint(QString::fromUtf8(name), values);
    // This replaces any tests that makeFingerprint set with the given list.
    made.tests() = std::move(tests);
    return made;
}

// Every document gets the same header, so @ lines come only from the category argument or later
// edits.
std::unique_ptr<FingerprintDocument> document(std::vector<Fingerprint> fingerprints, Category category = Category::DNS)
{
    auto made = std::make_unique<FingerprintDocument>();
    DocumentHeader header;
    header.category = category;
    header.created = QStringLiteral("2026-01-01");
    header.lastUpdated = QStringLiteral("2026-01-02");
    header.author = QStringLiteral("a@x.org");
    header.lastEditedBy = QStringLiteral("a@x.org");
    header.lastEditedWith = QStringLiteral("Tessaly");
    made->setHeader(header);
    for (Fingerprint &each : fingerprints)
        made->append(std::move(each));
    return made;
}

std::string diffOf(const FingerprintDocument *before, const FingerprintDocument *after, bool withStamps = false)
{
    // withStamps fills the one DiffOptions field; when true, last_updated and last_edited_with are
    // compared too.
    return diffText(diffDocuments(before, after, DiffOptions{withStamps}));
}

} // namespace

TEST(DocumentDiff, FingerprintsByName)
{
    const QString linux = QStringLiteral("Linux");
    struct Case {
        const char *what;
        std::vector<Fingerprint> before;
        std::vector<Fingerprint> after;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing differs",
                     {fingerprint("a", {{F::OSName, linux}}, {dns("x")})},
                     {fingerprint("a", {{F::OSName, linux}}, {dns("x")})},
                     ""});
    // Names of both files in the editor's order (case ignored), whatever the lists' order.
    cases.push_back({"added, removed and changed in list order",
                     {fingerprint("b"), fingerprint("D"), fingerprint("same")},
                     {fingerprint("same"), fingerprint("C"), fingerprint("b", {{F::OSName, linux}}), fingerprint("a")},
                     "+ a\n~ b\n    OS Name: \"\" -> \"Linux\"\n+ C\n- D\n"});
    // A case change makes two different fingerprints: Name is removed and name is added, with the
    // removal listed first.
    cases.push_back({"names are exact", {fingerprint("Name")}, {fingerprint("name")}, "- Name\n+ name\n"});
    // Changed fields follow column order, not the order given, and each is labelled with its
    // caption.
    cases.push_back({"fields in column order with their captions",
                     {fingerprint("a", {{F::LastUpdated, QStringLiteral("2026-01-01")},
                                        {F::DeviceURL, QStringLiteral("http://old")}})},
                     {fingerprint("a", {{F::LastUpdated, QStringLiteral("2026-02-01")},
                                        {F::DeviceURL, QStringLiteral("http://new")}})},
                     "~ a\n    Device URL: \"http://old\" -> \"http://new\"\n"
                     "    Last Updated: \"2026-01-01\" -> \"2026-02-01\"\n"});
    // Inside a value a quote is doubled and a line break is written as &#10;, so each change stays
    // on one line.
    cases.push_back({"quotes doubled, a line break stays on its line",
                     {fingerprint("a", {{F::Comments, QStringLiteral("say \"hi\"")}})},
                     {fingerprint("a", {{F::Comments, QStringLiteral("two\nlines")}})},
                     "~ a\n    Comments: \"say \"\"hi\"\"\" -> \"two&#10;lines\"\n"});
    // Tests are compared by their text with counts: y is in both and stays silent, while x with
    // weight 2 differs from x with weight 1. Added tests are listed before removed ones, each in
    // its list order.
    cases.push_back({"tests added and removed",
                     {fingerprint("a", {}, {dns("x"), dns("y"), dns("q\"q")})},
                     {fingerprint("a", {}, {dns("y"), dns("z"), dns("x", "2")})},
                     "~ a\n    + weight=\"1\" matchtype=\"exact\" dns=\"z\"\n"
                     "    + weight=\"2\" matchtype=\"exact\" dns=\"x\"\n"
                     "    - weight=\"1\" matchtype=\"exact\" dns=\"x\"\n"
                     "    - weight=\"1\" matchtype=\"exact\" dns=\"q\"\"q\"\n"});
    // Two x before and one after leave one x removed, so counts matter, not just presence.
    cases.push_back({"a repeated test counts",
                     {fingerprint("a", {}, {dns("x"), dns("x")})},
                     {fingerprint("a", {}, {dns("x")})},
                     "~ a\n    - weight=\"1\" matchtype=\"exact\" dns=\"x\"\n"});
    // The same tests in another order give one reordered line instead of adds and removes.
    cases.push_back({"tests reordered",
                     {fingerprint("a", {}, {dns("x"), dns("y")})},
                     {fingerprint("a", {}, {dns("y"), dns("x")})},
                     "~ a\n    tests reordered\n"});
    // Of several fingerprints of one name the k-th pairs with the k-th.
    cases.push_back({"repeated names pair in order",
                     {fingerprint("a", {{F::OSName, linux}}), fingerprint("a")},
                     {fingerprint("a", {{F::OSName, linux}})},
                     "- a\n"});

    for (Case &test : cases) {
        const auto before = document(std::move(test.before));
        const auto after = document(std::move(test.after));
        EXPECT_EQ(diffOf(before.get(), after.get()), test.expected) << test.what;
    }
}

TEST(DocumentDiff, HeaderAndAbsentFiles)
{
    const auto before = document({fingerprint("a")});
    auto after = document({fingerprint("a")});
    // Author, last_updated and last_edited_with all change. Without stamps only author shows; with
    // stamps all three show in header order.
    DocumentHeader header = after->header();
    header.author = QStringLiteral("b@x.org");
    header.lastUpdated = QStringLiteral("2026-03-03");
    header.lastEditedWith = QStringLiteral("Other");
    after->setHeader(header);

    EXPECT_EQ(diffOf(before.get(), after.get()), "@ author: \"a@x.org\" -> \"b@x.org\"\n");
    EXPECT_EQ(diffOf(before.get(), after.get(), true), "@ last_updated: \"2026-01-02\" -> \"2026-03-03\"\n"
                                                       "@ author: \"a@x.org\" -> \"b@x.org\"\n"
                                                       "@ last_edited_with: \"Tessaly\" -> \"Other\"\n");

    // Only the stamps differ: nothing to show.
    header.author = before->header().author;
    after->setHeader(header);
    EXPECT_TRUE(diffDocuments(before.get(), after.get()).isEmpty());

    const auto tcp = document({fingerprint("a")}, Category::TCP);
    // A category change is reported as its own @ line.
    EXPECT_EQ(diffOf(before.get(), tcp.get()), "@ category: \"DNS\" -> \"TCP\"\n");

    // An absent file: every fingerprint added or removed, no header.
    const auto two = document({fingerprint("b"), fingerprint("a")});
    // A null side lists every fingerprint as added or removed in name order, with no header lines.
    // Two nulls give an empty diff.
    EXPECT_EQ(diffOf(nullptr, two.get()), "+ a\n+ b\n");
    EXPECT_EQ(diffOf(two.get(), nullptr), "- a\n- b\n");
    EXPECT_TRUE(diffDocuments(nullptr, nullptr).isEmpty());
}

TEST(DocumentDiff, TestTextIsTheWrittenAttributes)
{
    // Attributes left out when empty are left out here too; DHCP's named field comes last.
    TestData smb = makeTest(Category::SMB, {{TestField::Weight, QStringLiteral("3")},
                                            {TestField::SMBNativeLanman, QStringLiteral("Samba")}});
    // weight and matchtype appear even when empty, while other unset SMB fields are omitted.
    EXPECT_EQ(testText(smb), "weight=\"3\" matchtype=\"\" smbnativelanman=\"Samba\"");
    TestData dhcp = makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("5")},
                                              {TestField::DHCPFieldType, QStringLiteral("dhcpoption55")},
                                              {TestField::DHCPFieldValue, QStringLiteral("1,3")}});
    // For DHCP, the value of the type field, dhcpoption55, becomes the name of the last attribute,
    // and dhcptype itself is written empty.
    EXPECT_EQ(testText(dhcp), "weight=\"5\" matchtype=\"\" dhcptype=\"\" dhcpoption55=\"1,3\"");
}
