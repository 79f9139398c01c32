/*
 * Checks three-way merging of fingerprint documents keyed by fingerprint name. mergeDocuments
 * writes the result into ours, reads base (null when there was no common file) and theirs, and
 * returns the conflicts and whether it stopped. Helpers build DNS-category documents from Entry
 * rows sorted by name and flatten a document into one text line per fingerprint, so whole merge
 * results compare as strings. Cases cover one-sided and identical changes, field-by-field merging,
 * tests treated as sets, conflicting fingerprints kept as renamed copies of theirs, header fields,
 * and stopping when the categories differ.
 */
#include "core/model/document_merge.h"
#include "core/model/fingerprint_document.h"
#include "support/document_builder.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using F = FingerprintField;

TestData dns(const char *value)
{
    // Every test has the same weight and match type, so two tests differ only in the DNS value
    // that summary prints.
    return makeTest(Category::DNS, {{TestField::Weight, QStringLiteral("1")},
                                    {TestField::MatchType, QStringLiteral("exact")},
                                    {TestField::DNS, QString::fromUtf8(value)}});
}

// A fingerprint with an OS name, a comment, a last-updated date and DNS tests.
struct Entry {
    // Fields default to empty, so {"a"} is a fingerprint named a with empty fields and no tests.
    const char *name;
    const char *osName = "";
    const char *comments = "";
    const char *lastUpdated = "";
    std::vector<const char *> tests = {};
};

// The category is set in the header, DNS unless given, so the category-mismatch test can vary it
// per side.
std::unique_ptr<FingerprintDocument> document(const std::vector<Entry> &entries, Category category = Category::DNS)
{
    auto made = std::make_unique<FingerprintDocument>();
    DocumentHeader header;
    header.category = category;
    made->setHeader(header);
    for (const Entry &entry : entries) {
        Fingerprint fingerprint =
            makeFingerprint(QString::fromUtf8(entry.name), {{F::OSName, QString::fromUtf8(entry.osName)},
                                                            {F::Comments, QString::fromUtf8(entry.comments)},
                                                            {F::LastUpdated, QString::fromUtf8(entry.lastUpdated)}});
        for (const char *test : entry.tests)
            fingerprint.tests().push_back(dns(test));
        made->append(std::move(fingerprint));
    }
    made->sortBy(F::Name, true); // as the reader leaves a file
    return made;
}

// The merged list, one line per fingerprint: "name|OS name|comments|last updated|tests".
std::string summary(const FingerprintDocument &document)
{
    // Four fields, each followed by |, then each test's DNS value followed by a space. For example
    // "a|Linux|||\n" is a with OS Linux, no comments, no date and no tests.
    std::string text;
    for (const Fingerprint &fingerprint : document.fingerprints()) {
        for (const F field : {F::Name, F::OSName, F::Comments, F::LastUpdated}) {
            text.append(fingerprint.utf8(field));
            text += '|';
        }
        for (const TestData &test : fingerprint.tests()) {
            text.append(test.utf8(TestField::DNS));
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

std::string conflictLines(const MergeResult &result)
{
    std::string text;
    for (const MergeConflict &conflict : result.conflicts)
        text += (conflict.name + QStringLiteral(": ") + conflict.reason + u'\n').toStdString();
    return text;
}

} // namespace

TEST(DocumentMerge, ByFingerprintName)
{
    struct Case {
        const char *what;
        std::optional<std::vector<Entry>> base; // none: the file did not exist
        std::vector<Entry> ours;
        std::vector<Entry> theirs;
        std::string merged;
        std::string conflicts;
    };
    // In the test-set case, theirs drops t2 and ours drops t1, so ours's order keeps t3, o and
    // both, and theirs's only new test th follows: "t3 o both th". When "a (theirs)" is already
    // taken, the copy becomes "a (theirs 2)".
    const std::vector<Case> cases = {
        {"one side's changes, additions and deletions",
         std::vector<Entry>{{"a"}, {"b"}, {"c"}, {"d"}},
         {{"a", "Linux"}, {"b"}, {"c"}},
         {{"a"}, {"b", "", "new"}, {"d"}, {"e"}},
         "a|Linux|||\nb||new||\ne||||\n",
         ""},
        {"the same change on both sides is taken once",
         std::vector<Entry>{{"a"}},
         {{"a", "Linux"}, {"new", "x"}},
         {{"a", "Linux"}, {"new", "x"}},
         "a|Linux|||\nnew|x|||\n",
         ""},
        {"fields merged one by one, the later Last Updated",
         std::vector<Entry>{{"a", "", "", "2026-01-01"}},
         {{"a", "Linux", "", "2026-03-01"}},
         {{"a", "", "note", "2026-02-01"}},
         "a|Linux|note|2026-03-01|\n",
         ""},
        {"tests as sets: OURS's order, then THEIRS's additions",
         std::vector<Entry>{{"a", "", "", "", {"t1", "t2", "t3"}}},
         {{"a", "", "", "", {"t3", "t2", "o", "both"}}},
         {{"a", "", "", "", {"t1", "t3", "both", "th"}}},
         "a||||t3 o both th \n",
         ""},
        {"a field changed differently keeps both versions",
         std::vector<Entry>{{"a", "Linux", "", "", {"t"}}},
         {{"a", "BSD", "mine", "", {"t"}}},
         {{"a", "Solaris", "", "", {}}},
         "a|BSD|mine||t \na (theirs)|Solaris|||\n",
         "a: OS Name changed differently on both sides; their version is \"a (theirs)\"\n"
         "a (theirs): their version of \"a\"\n"},
        {"the name for theirs is numbered when taken",
         std::vector<Entry>{{"a"}, {"a (theirs)"}},
         {{"a", "BSD"}, {"a (theirs)"}},
         {{"a", "Solaris"}, {"a (theirs)"}},
         "a|BSD|||\na (theirs 2)|Solaris|||\na (theirs)||||\n", // as the editor sorts
         "a: OS Name changed differently on both sides; their version is \"a (theirs 2)\"\n"
         "a (theirs 2): their version of \"a\"\n"},
        {"deleted on one side, changed on the other",
         std::vector<Entry>{{"a"}, {"b"}},
         {{"b", "changed"}},
         {{"a", "changed"}},
         "a (theirs)|changed|||\nb|changed|||\n",
         "a (theirs): deleted in ours, changed in theirs\nb: changed in ours, deleted in theirs\n"},
        {"added on both sides: equal fields merge, different ones conflict",
         std::nullopt,
         {{"a", "Linux", "", "", {"x"}}, {"b", "Linux", ""}},
         {{"a", "Linux", "note", "", {"y"}}, {"b", "BSD", ""}},
         "a|Linux|note||x y \nb|Linux|||\nb (theirs)|BSD|||\n",
         "b: added on both sides with different OS Name; their version is \"b (theirs)\"\n"
         "b (theirs): their version of \"b\"\n"},
    };
    for (const Case &test : cases) {
        // A null base stands for a file that did not exist, as in the "added on both sides" case.
        const auto base = test.base ? document(*test.base) : nullptr;
        const auto ours = document(test.ours);
        const auto theirs = document(test.theirs);
        const MergeResult result = mergeDocuments(*ours, base.get(), *theirs);
        EXPECT_FALSE(result.stopped) << test.what;
        // The merge result is read back from ours.
        EXPECT_EQ(summary(*ours), test.merged) << test.what;
        EXPECT_EQ(conflictLines(result), test.conflicts) << test.what;
    }
}

TEST(DocumentMerge, Header)
{
    // Documents with no fingerprints, so only the header is merged.
    const auto base = document({});
    const auto ours = document({});
    const auto theirs = document({});
    const auto setHeader = [](FingerprintDocument &document, const char *lastUpdated, const char *author,
                              const char *created, const char *editedBy) {
        DocumentHeader header = document.header();
        header.lastUpdated = QString::fromLatin1(lastUpdated);
        header.author = QString::fromLatin1(author);
        header.created = QString::fromLatin1(created);
        header.lastEditedBy = QString::fromLatin1(editedBy);
        document.setHeader(header);
    };
    setHeader(*base, "2026-01-01", "a@x", "2020-01-01", "a@x");
    setHeader(*ours, "2026-01-05", "a@x", "2021-01-01", "o@x");
    setHeader(*theirs, "2026-01-09", "t@x", "2022-01-01", "t@x");

    // Last Updated moved on both sides, and the later one (theirs) wins. Author was changed only
    // by theirs, so theirs wins. Created changed differently on both sides, so it is reported as a
    // conflict named "@" and ours's value is kept.
    const MergeResult result = mergeDocuments(*ours, base.get(), *theirs);
    EXPECT_EQ(ours->header().lastUpdated, QStringLiteral("2026-01-09")); // the later one
    EXPECT_EQ(ours->header().author, QStringLiteral("t@x"));             // changed by THEIRS only
    EXPECT_EQ(ours->header().lastEditedBy, QStringLiteral("t@x"));       // follows the later date
    EXPECT_EQ(ours->header().created, QStringLiteral("2021-01-01"));     // a conflict keeps OURS's
    EXPECT_EQ(conflictLines(result),
              "@ created: changed differently on both sides; ours \"2021-01-01\" kept, theirs \"2022-01-01\"\n");
}

TEST(DocumentMerge, ACategoryThatDiffersStops)
{
    // The mismatch is tried both in base (TCP against two DNS sides) and in theirs. The stop
    // reason lists all three categories either way.
    for (const bool inBase : {false, true}) {
        const auto base = document({{"a"}}, inBase ? Category::TCP : Category::DNS);
        const auto ours = document({{"a", "Linux"}});
        const auto theirs = document({{"b"}}, inBase ? Category::DNS : Category::TCP);
        const MergeResult result = mergeDocuments(*ours, base.get(), *theirs);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.stopReason, inBase ? QStringLiteral("the category differs: base TCP, ours DNS, theirs DNS")
                                            : QStringLiteral("the category differs: base DNS, ours DNS, theirs TCP"));
        // A stopped merge leaves ours exactly as it was: theirs's b is not added.
        EXPECT_EQ(summary(*ours), "a|Linux|||\n");
    }
}
