/*
 * Exercises the edit functions on a FingerprintDocument: deleting and clearing tests, the question
 * about refreshing a fingerprint's Last Updated field, deleting and clearing fingerprints, and
 * reordering rows. The fixture's scripted prompts hand out queued answers in order and record
 * every question asked, while the fixed clock supplies today. Each test builds rows with fill,
 * runs edits, then checks the remaining rows, the recorded prompt texts, the modified flag and the
 * signals the document emits. An answer has to be queued before the edit that asks for it.
 */
#include "core/model/document_edits.h"
#include "core/platform/services.h"
#include "support/document_builder.h"
#include "support/document_texts.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Every date question an edit asks must match this text exactly, since prompts.texts() is compared
// against it.
const QString kQuestion = QStringLiteral("Do you want to change the \"Last Updated\" date to today's date?");
// The fixed clock's day in the form the Last Updated field stores, so a refreshed date compares
// equal to it.
const QString kToday = QStringLiteral("2026-12-12");

// Fingerprints named by the letters, each with `tests` tests whose weights count from 0.
void fill(FingerprintDocument &document, const QString &letters, int tests = 0)
{
    // Each character becomes one fingerprint name, so "abc" gives three rows in that order. Each
    // row starts with an old Last Updated, so its first edit asks the date question.
    for (QChar letter : letters) {
        Fingerprint fingerprint =
            makeFingerprint(QString(letter), {{FingerprintField::LastUpdated, QStringLiteral("2020-01-01")}});
        // Weights run 0 to tests-1, so weights() shows which original positions survive a
        // deletion.
        for (int t = 0; t < tests; ++t)
            fingerprint.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QString::number(t)}}));
        document.append(std::move(fingerprint));
    }
}

class DocumentEdits : public ::testing::Test {
protected:
    // Positional fields: the scripted prompts, then the fixed clock, with the last two left null.
    Services services() { return {&prompts, &clock, nullptr, nullptr}; }

    FingerprintDocument document;
    ScriptedPrompts prompts;
    // Must agree with kToday.
    FixedClock clock{QDate(2026, 12, 12)};
    // Supplies real paths for the on-disk cases of the modified-mark test.
    TestFolder folder;
};

} // namespace

TEST_F(DocumentEdits, DeletedTestsAreTheSelectedOnesAndTheQuestionComesOnce)
{
    // One fingerprint with five tests, weights 0 through 4.
    fill(document, QStringLiteral("a"), 5);
    // One Yes for the single question, because the old date makes the first deletion ask.
    prompts.queueAnswer(UserPrompts::Answer::Yes);

    // The second and fourth rows: row data 1 and 3, in row order.
    EXPECT_EQ(deleteTests(document, 0, {1, 3}, services()), 2);
    // Removing rows 1 and 3 from weights 0,1,2,3,4 leaves 0,2,4.
    EXPECT_EQ(weights(document.at(0)), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(prompts.texts(), QStringList{kQuestion});
    EXPECT_EQ(document.at(0).value(FingerprintField::LastUpdated), kToday);

    // Already today: no question. Indexes out of range or repeated remove nothing extra.
    EXPECT_EQ(deleteTests(document, 0, {0, 0, 7, -1}, services()), 1);
    // Index 0 (weight 0) is removed once despite the repeat, and 7 and -1 are ignored, so 0,2,4
    // becomes 2,4 and the return value is 1.
    EXPECT_EQ(weights(document.at(0)), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // Still one question, because Last Updated already equals today.
    EXPECT_EQ(prompts.texts().size(), 1);

    // No fingerprint, or nothing removed: nothing happens, nothing is asked.
    EXPECT_EQ(deleteTests(document, -1, {0}, services()), 0);
    // An empty index list returns 0, and no question is asked for it or for row -1.
    EXPECT_EQ(deleteTests(document, 0, {}, services()), 0);
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(DocumentEdits, LastUpdatedQuestion)
{
    // Two fingerprints, both dated in the past.
    fill(document, QStringLiteral("ab"));
    document.at(1).setValue(FingerprintField::LastUpdated, QString()); // empty is asked too

    // A No leaves the date untouched and makes the function return false.
    prompts.queueAnswer(UserPrompts::Answer::No);
    EXPECT_FALSE(updateFingerprintLastUpdated(document, 0, clock.today(), prompts));
    EXPECT_EQ(document.at(0).value(FingerprintField::LastUpdated), QStringLiteral("2020-01-01"));

    prompts.queueAnswer(UserPrompts::Answer::Yes);
    // Counts fingerprintChanged so that only the accepted update is seen to emit.
    QSignalSpy changed(&document, &FingerprintDocument::fingerprintChanged);
    EXPECT_TRUE(updateFingerprintLastUpdated(document, 1, clock.today(), prompts));
    EXPECT_EQ(document.at(1).value(FingerprintField::LastUpdated), kToday);
    EXPECT_EQ(changed.count(), 1);

    // Row 1 now holds today, so this returns false without asking. Row -1 also returns false
    // without asking.
    EXPECT_FALSE(updateFingerprintLastUpdated(document, 1, clock.today(), prompts));
    EXPECT_FALSE(updateFingerprintLastUpdated(document, -1, clock.today(), prompts));
    // Two questions in all: row 0 answered No and row 1 answered Yes.
    EXPECT_EQ(prompts.texts(), (QStringList{kQuestion, kQuestion}));
}

TEST_F(DocumentEdits, ModifiedMarkOnlyForAFileOnDisk)
{
    struct Case {
        const char *what;
        QString fileName;
        bool marked;
    };
    // Only an existing file marks the document modified. An empty name, a missing path and a
    // folder path all leave the flag false.
    const Case cases[] = {
        {"saved file", folder.write(QStringLiteral("fp.xml"), "<x/>"), true},
        {"new document", QString(), false},
        {"file gone", folder.path(QStringLiteral("gone.xml")), false},
        {"a folder", folder.path(QString()), false},
    };
    for (const Case &c : cases) {
        FingerprintDocument doc;
        fill(doc, QStringLiteral("abc"), 1);
        doc.setFileName(c.fileName);
        // Answers the date question that clearTests asks for row 0, whose single test is still
        // removed.
        prompts.queueAnswer(UserPrompts::Answer::No);
        clearTests(doc, 0, services());
        EXPECT_EQ(doc.isModified(), c.marked) << c.what;
        // Reset between edits so each edit's own effect on the flag is checked.
        doc.setModified(false);
        EXPECT_EQ(deleteFingerprints(doc, {2}), 1);
        EXPECT_EQ(doc.isModified(), c.marked) << c.what;
        doc.setModified(false);
        // Row 5 does not exist in three rows, so nothing is deleted and the flag stays false in
        // every case.
        EXPECT_EQ(deleteFingerprints(doc, {5}), 0);
        EXPECT_FALSE(doc.isModified()) << c.what << ": nothing deleted";
        // Clearing empties the document whether or not a file backs it.
        clearFingerprints(doc);
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_EQ(doc.isModified(), c.marked) << c.what;
    }
}

TEST_F(DocumentEdits, DeletingFingerprintsAnnouncesRunsOrResetsForScatteredRows)
{
    fill(document, QStringLiteral("abcdef"));
    QSignalSpy removed(&document, &FingerprintDocument::fingerprintsRemoved);
    // The duplicate 2 counts once, so rows 1, 2 and 4 go and a, d, f remain.
    EXPECT_EQ(deleteFingerprints(document, {4, 1, 2, 2}), 3);
    EXPECT_EQ(names(document), (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("f")}));
    // Bottom run first, so the numbers of the rows above stay valid.
    ASSERT_EQ(removed.count(), 2);
    // Each signal carries the first and last row of one contiguous run: {4,4} is announced first,
    // then {1,2}.
    EXPECT_EQ(removed[0], (QList<QVariant>{4, 4}));
    EXPECT_EQ(removed[1], (QList<QVariant>{1, 2}));

    FingerprintDocument many;
    for (int i = 0; i < 300; ++i)
        many.append(makeFingerprint(QString::number(i)));
    std::vector<int> even;
    for (int i = 0; i < 300; i += 2)
        even.push_back(i);
    // Removing 150 scattered rows out of 300 is expected to emit a single resetDone instead of one
    // signal per run.
    QSignalSpy reset(&many, &FingerprintDocument::resetDone);
    EXPECT_EQ(deleteFingerprints(many, even), 150);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(many.at(0).name(), QStringLiteral("1"));
    // Only the odd-named rows remain, so 150 rows run from "1" to "299".
    EXPECT_EQ(many.at(149).name(), QStringLiteral("299"));
}

TEST(FingerprintDocumentReorder, AppliesOnlyAPermutationOfAllRows)
{
    FingerprintDocument document;
    fill(document, QStringLiteral("abc"));
    // Row i takes old row order[i], so {2,0,1} turns a,b,c into c,a,b.
    document.reorder({2, 0, 1});
    EXPECT_EQ(names(document), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    // Too short, holding a duplicate, and out of range: each is rejected, so the order from the
    // valid reorder stays.
    for (const std::vector<int> &bad : {std::vector<int>{0, 1}, {0, 0, 1}, {0, 1, 3}})
        document.reorder(bad);
    EXPECT_EQ(names(document), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
}
