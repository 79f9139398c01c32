/*
 * Checks that every document edit becomes exactly one undo step that gives back the whole document
 * and can be redone. The fixture saves a 150-fingerprint file through the program's own writer and
 * reopens it, so the opened document, the file's bytes and an empty, clean history all agree. A
 * table of commands is run both as a parameterised test and in sequence; DocumentState compares
 * fingerprints, header, file name and serialized bytes before and after. Further tests cover how
 * saving moves the clean state, how opening and new documents reset the history, the rows undo and
 * redo report, sorting between steps, and EditHistory's step limit.
 */
#include "core/model/document_edits.h"
#include "core/model/document_history.h"
#include "core/model/file_properties.h"
#include "core/model/fingerprint_edit.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_text.h"
#include "core/model/fingerprint_writer.h"
#include "core/model/repository.h"
#include "core/model/test_form.h"
#include "core/platform/services.h"
#include "support/document_builder.h"
#include "support/document_texts.h"
#include "support/memory_clipboard.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Answer = UserPrompts::Answer;

// Passed to fingerprintFileBytes in place of the real date, matching the fixed clock, so
// serialized states compare equal across calls.
const QString kToday = QStringLiteral("2026-12-12");
// Used in the fixture's header and in every save, so a later save of the same content writes the
// same bytes.
const SaveSettings kSettings{QStringLiteral("editor@example.org")};

// What undo must give back: every fingerprint with its tests in order, the header, the file
// name and the bytes a save would write.
struct DocumentState {
    std::vector<Fingerprint> fingerprints;
    DocumentHeader header;
    QString fileName;
    QByteArray bytes;

    // The defaulted comparison covers all four members, so any change in row order, tests, header,
    // name or bytes makes states unequal.
    friend bool operator==(const DocumentState &, const DocumentState &) = default;
};

DocumentState stateOf(const FingerprintDocument &document)
{
    // Including the bytes a save would write means any change that reaches the file shows up in
    // comparisons.
    return {document.fingerprints(), document.header(), document.fileName(),
            fingerprintFileBytes(document, kToday, kSettings)};
}

// Public: the table's commands reach the fixture's seams.
class DocumentHistoryTest : public ::testing::Test {
public:
    DocumentHistoryTest()
    {
        services.prompts = &prompts;
        services.clock = &clock;
        services.clipboard = &clipboard;
        // Saved by the program today, so that the file is what a save of it writes.
        FingerprintDocument source;
        DocumentHeader header = startDocumentHeader(clock.today(), QStringLiteral("a@x"));
        header.lastEditedBy = kSettings.editorAddress;
        header.lastEditedWith = kProgramTitle;
        source.setHeader(header);
        source.setCommentLines({QStringLiteral("<!-- kept -->")});
        // Names are zero-padded to three digits (fp000 to fp149), so name order matches numeric
        // order. OS names cycle through seven values, and fingerprint i gets i % 3 tests: fp000
        // none, fp001 one, fp002 two.
        for (int i = 0; i < 150; ++i) {
            Fingerprint fingerprint = makeFingerprint(QStringLiteral("fp%1").arg(i, 3, 10, QLatin1Char('0')),
                                                      {{FingerprintField::OSName, QStringLiteral("OS %1").arg(i % 7)},
                                                       {FingerprintField::LastUpdated, QStringLiteral("2020-01-01")}});
            // Weights run from 1 up to the test count.
            for (int t = 0; t < i % 3; ++t)
                fingerprint.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QString::number(t + 1)}}));
            source.append(std::move(fingerprint));
        }
        fileName = folder.path(QStringLiteral("fp.xml"));
        // fileBytes is later compared with a copy saved after every step has been undone.
        EXPECT_TRUE(saveXmlFile(source, fileName, kSettings, services));
        fileBytes = TestFolder::read(fileName);
        // Opening must leave the document unmodified with an empty history, which every command
        // test starts from.
        EXPECT_TRUE(openXmlFile(document, fileName, services).opened());
        EXPECT_FALSE(document.isModified());
        EXPECT_EQ(document.history().count(), 0);
    }

    // Builds the DHCP form values for a test with the given weight: default control values are
    // stored into a TestData, the weight is overwritten, and the values are loaded back out. The
    // result is what storeTest expects.
    QStringList controlValues(const QString &weight)
    {
        QStringList values = defaultControlValues(Category::DHCP, false, QStringLiteral("me@x"));
        TestData test(Category::DHCP);
        storeControlValues(Category::DHCP, values, test);
        test.setValue(TestField::Weight, weight);
        return loadedControlValues(Category::DHCP, test);
    }

    ScriptedPrompts prompts;
    FixedClock clock{QDate(2026, 12, 12)};
    MemoryClipboard clipboard;
    Services services;
    TestFolder folder;
    QString fileName;
    QByteArray fileBytes;
    FingerprintDocument document;
};

// One table entry: name serves as the gtest parameter name and as the lookup key for the mixed
// run, and undoText is the text the single step must show for both undo and redo.
struct Command {
    const char *name;
    const char *undoText;
    std::function<void(DocumentHistoryTest &, FingerprintDocument &)> run;
};

// A copy of the row with Comments changed and one extra test, so both the fingerprint's fields and
// its tests differ.
Fingerprint edited(const FingerprintDocument &document, int row)
{
    Fingerprint fingerprint = document.at(row);
    fingerprint.setValue(FingerprintField::Comments, QStringLiteral("changed"));
    fingerprint.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("9")}}));
    return fingerprint;
}

// Odd rows 1, 3, 5 and so on; for 150 rows that is 75, which matches the "Delete 75 Fingerprints"
// text.
std::vector<int> everyOtherRow(int count)
{
    std::vector<int> rows;
    for (int row = 1; row < count; row += 2)
        rows.push_back(row);
    return rows;
}

// Each lambda performs one user-level edit on the fixture's document. Any answer a command queues
// must be used by it, since pendingAnswers is checked to be zero afterwards.
const Command kCommands[] = {
    {"AddFingerprint", "Add Fingerprint",
     [](DocumentHistoryTest &, FingerprintDocument &d) {
         // The window sorts the added fingerprint in within the same step.
         EditScope edit(d, fingerprintEditText(true));
         // Row -1 adds a fingerprint, and the EditScope opened just above gives the step the "Add
         // Fingerprint" text.
         applyFingerprintEdit(d, -1, makeFingerprint(QStringLiteral("fp0505")), true);
         d.sortBy(FingerprintField::Name, true);
     }},
    {"ModifyFingerprint", "Modify Fingerprint",
     [](DocumentHistoryTest &, FingerprintDocument &d) { applyFingerprintEdit(d, 4, edited(d, 4), true); }},
    {"DeleteTwoFingerprints", "Delete 2 Fingerprints",
     [](DocumentHistoryTest &, FingerprintDocument &d) {
         // Rows given out of order; the step text counts the two removed.
         deleteFingerprints(d, {7, 2});
     }},
    {"DeleteScatteredFingerprints", "Delete 75 Fingerprints",
     [](DocumentHistoryTest &, FingerprintDocument &d) { deleteFingerprints(d, everyOtherRow(d.count())); }},
    {"ClearFingerprints", "Clear Fingerprints",
     [](DocumentHistoryTest &, FingerprintDocument &d) { clearFingerprints(d); }},
    {"PasteFromClipboard", "Paste Fingerprint From Clipboard",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         // The clipboard holds one fingerprint's text lines. Opening kClipboardSentinel reads them
         // instead of a file and is recorded as a single paste step.
         t.clipboard.setText(
             fingerprintAsLines(makeFingerprint(QStringLiteral("fp0777")), d.categoryInfo()).join(u'\n'));
         ASSERT_TRUE(openXmlFile(d, kClipboardSentinel, t.services).opened());
     }},
    {"MergeFragment", "Merge part.xml",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         // One new name, one refused as a duplicate; the merge sorts by name.
         const QString part =
             t.folder.write(QStringLiteral("part.xml"), "<fingerprints>\n<fingerprint name=\"fp0999\"><dhcp_tests>"
                                                        "<test weight=\"5\"/></dhcp_tests></fingerprint>\n"
                                                        "<fingerprint name=\"fp001\"/>\n</fingerprints>\n");
         // Opening this fragment with a document already open is recorded as one "Merge part.xml"
         // step, and fp001 is the name refused as a duplicate.
         ASSERT_TRUE(openXmlFile(d, part, t.services).opened());
     }},
    {"PasteNewFromRepository", "Paste Fingerprint From Repository",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         const QString repository =
             t.folder.write(QStringLiteral("repository.xml"),
                            "<REPOSITORY><fingerprints><fingerprint name=\"fp0888\" os_name=\"Linux\"/>"
                            "</fingerprints></REPOSITORY>");
         // fp0888 is not in the document, so no answer is queued, and the check that none are
         // pending shows that no question was asked.
         ASSERT_TRUE(pasteFromRepository(d, QStringLiteral("fp0888"), repository, QStringLiteral("me@x"), t.services));
     }},
    {"PasteOverFromRepository", "Paste Fingerprint From Repository",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         const QString repository =
             t.folder.write(QStringLiteral("repository.xml"),
                            "<REPOSITORY><fingerprints><fingerprint name=\"fp010\" os_name=\"Linux\"/>"
                            "</fingerprints></REPOSITORY>");
         // fp010 already exists, so the paste asks before replacing it, and the queued Yes lets it
         // go ahead.
         t.prompts.queueAnswer(Answer::Yes);
         ASSERT_TRUE(pasteFromRepository(d, QStringLiteral("fp010"), repository, QStringLiteral("me@x"), t.services));
     }},
    {"AddTestWithLastUpdated", "Add Test",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         // Row 3 (fp003) has no tests, and test index -1 adds one. Yes to the date question sets
         // Last Updated to today inside the same step.
         t.prompts.queueAnswer(Answer::Yes);
         storeTest(d, 3, -1, t.controlValues(QStringLiteral("7")), t.services);
         EXPECT_EQ(d.at(3).value(FingerprintField::LastUpdated), kToday);
     }},
    {"ModifyTest", "Modify Test",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         // Row 2 has two tests, so index 1 is the second. No keeps the old date, so only that test
         // changes.
         t.prompts.queueAnswer(Answer::No);
         storeTest(d, 2, 1, t.controlValues(QStringLiteral("8")), t.services);
     }},
    {"DeleteTests", "Delete 2 Tests",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         // Row 5 has 5 % 3 = 2 tests, so {0,1} removes both, which gives "Delete 2 Tests".
         t.prompts.queueAnswer(Answer::Yes);
         deleteTests(d, 5, {0, 1}, t.services);
     }},
    {"ClearTests", "Clear Tests",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         t.prompts.queueAnswer(Answer::Yes);
         // Row 8 also has two tests to clear.
         clearTests(d, 8, t.services);
     }},
    {"FileHeader", "Change File Properties",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         FileProperties properties;
         QString error;
         // Reads the header into editable properties. Author and creation date are then changed
         // and applied as a single step.
         ASSERT_TRUE(filePropertiesOf(d.header(), t.clock.today(), &properties, &error));
         properties.author = QStringLiteral("someone@else");
         properties.created = QDate(2001, 2, 3);
         applyFileProperties(d, properties, t.prompts);
     }},
    {"CategoryDeletesTests", "Change File Properties",
     [](DocumentHistoryTest &t, FingerprintDocument &d) {
         FileProperties properties;
         QString error;
         ASSERT_TRUE(filePropertiesOf(d.header(), t.clock.today(), &properties, &error));
         // Switching the category makes applyFileProperties ask a question, answered Yes. Undo
         // must bring back everything the change removed.
         properties.category = Category::TCP;
         t.prompts.queueAnswer(Answer::Yes);
         ASSERT_TRUE(applyFileProperties(d, properties, t.prompts));
     }},
};

// Combines the fixture with a Command parameter, so each command runs on a freshly opened
// document.
class EveryCommand : public DocumentHistoryTest, public ::testing::WithParamInterface<Command> {};

} // namespace

TEST_P(EveryCommand, UndoGivesBackTheDocumentAndRedoTheEdit)
{
    const Command &command = GetParam();
    const DocumentState before = stateOf(document);
    command.run(*this, document);
    const DocumentState after = stateOf(document);
    // Each command must really change the state, mark the document modified and push exactly one
    // step.
    ASSERT_NE(after, before);
    EXPECT_TRUE(document.isModified());
    ASSERT_EQ(document.history().count(), 1);
    EXPECT_EQ(document.history().undoText(), QString::fromUtf8(command.undoText));

    document.undo();
    EXPECT_EQ(stateOf(document), before);
    // The clean index sits at the opened file, so undoing the only step returns to unmodified.
    EXPECT_FALSE(document.isModified()) << "back at the opened file";
    EXPECT_EQ(document.history().redoText(), QString::fromUtf8(command.undoText));

    document.redo();
    EXPECT_EQ(stateOf(document), after);
    EXPECT_TRUE(document.isModified());

    // Again, from a step that has been taken back and made once already.
    document.undo();
    EXPECT_EQ(stateOf(document), before);
    document.redo();
    EXPECT_EQ(stateOf(document), after);
    // A leftover answer would mean a command never asked the question it queued for.
    EXPECT_EQ(prompts.pendingAnswers(), 0);
}

// Test names come from the command names, e.g. DocumentHistory/EveryCommand.DeleteTests.
INSTANTIATE_TEST_SUITE_P(DocumentHistory, EveryCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command> &info) { return std::string(info.param.name); });

TEST_F(DocumentHistoryTest, MixedCommandsUndoneToTheStartSaveTheOpenedFile)
{
    // Every command once, in an order where each finds its rows.
    const std::string order[] = {"ModifyTest",
                                 "AddTestWithLastUpdated",
                                 "DeleteTests",
                                 "ClearTests",
                                 "PasteOverFromRepository",
                                 "AddFingerprint",
                                 "ModifyFingerprint",
                                 "DeleteTwoFingerprints",
                                 "MergeFragment",
                                 "PasteNewFromRepository",
                                 "DeleteScatteredFingerprints",
                                 "FileHeader",
                                 "CategoryDeletesTests",
                                 "ClearFingerprints",
                                 "PasteFromClipboard"};
    // Runs commands by name, so each command's rows still exist given the edits before it.
    for (const std::string &name : order) {
        const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                          [&name](const Command &c) { return c.name == name; });
        ASSERT_NE(command, std::end(kCommands)) << name;
        command->run(*this, document);
        // An ASSERT inside a command lambda only returns from that lambda, so a fatal failure has
        // to be checked here to stop the run.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Fifteen commands give fifteen steps.
    EXPECT_EQ(document.history().count(), int(std::size(order)));
    EXPECT_EQ(prompts.pendingAnswers(), 0);
    while (document.history().canUndo())
        document.undo();
    EXPECT_FALSE(document.isModified());
    const QString copy = folder.path(QStringLiteral("copy.xml"));
    ASSERT_TRUE(saveXmlFile(document, copy, kSettings, services));
    // Byte-for-byte equality holds because the fixture's file was written by the same writer with
    // the same settings.
    EXPECT_EQ(TestFolder::read(copy), fileBytes);
}

TEST_F(DocumentHistoryTest, SavingMovesTheCleanState)
{
    // Two steps: a deletion, then clearing row 1's one test with the date kept.
    deleteFingerprints(document, {0});
    prompts.queueAnswer(Answer::No); // the last-updated question
    clearTests(document, 1, services);
    // Saving puts the clean state after the second step.
    ASSERT_TRUE(saveXmlFile(document, fileName, kSettings, services));
    EXPECT_FALSE(document.isModified());

    document.undo();
    EXPECT_TRUE(document.isModified()) << "the file on disk is the later state";
    // One step before the saved state is also modified.
    document.undo();
    EXPECT_TRUE(document.isModified());
    document.redo();
    document.redo();
    EXPECT_FALSE(document.isModified()) << "back at the saved state";

    // A new edit after undoing past the saved state loses that state for good.
    document.undo();
    // Pushing after an undo drops the redo step that led to the saved state, so no position in the
    // history is clean any more.
    deleteFingerprints(document, {5});
    EXPECT_EQ(document.history().cleanIndex(), -1);
    document.undo();
    // With the clean index at -1, even the earliest position counts as modified.
    EXPECT_TRUE(document.isModified());
}

TEST_F(DocumentHistoryTest, OpeningAndNewStartANewHistory)
{
    deleteFingerprints(document, {0});
    // Reopening the file replaces the history: no steps, and clean.
    ASSERT_TRUE(openXmlFile(document, fileName, services).opened());
    EXPECT_EQ(document.history().count(), 0);
    EXPECT_TRUE(document.history().isClean());

    deleteFingerprints(document, {0});
    FileProperties properties;
    QString error;
    ASSERT_TRUE(filePropertiesOf(startDocumentHeader(clock.today(), QString()), clock.today(), &properties, &error));
    // A new document also has no steps, but it starts unclean because it has never been saved.
    applyNewDocument(document, properties);
    EXPECT_EQ(document.history().count(), 0);
    EXPECT_FALSE(document.history().isClean()) << "a new document is unsaved";

    // A file that cannot be read leaves the document and its history alone.
    document.append(makeFingerprint(QStringLiteral("x")));
    // append adds no step here; the edit of row 0 is the one step that must survive the failed
    // open.
    applyFingerprintEdit(document, 0, makeFingerprint(QStringLiteral("y")), true);
    // The truncated XML fails to open, and the step count stays at 1.
    EXPECT_FALSE(openXmlFile(document, folder.write(QStringLiteral("bad.xml"), "<DHCP><"), services).opened());
    EXPECT_EQ(document.history().count(), 1);
}

TEST_F(DocumentHistoryTest, ClearMovesTheFingerprintsIntoTheStep)
{
    // The texts the reader left in the file's buffer are the very bytes after undo.
    const char *name = document.at(10).utf8(FingerprintField::Name).data();
    const std::size_t buffers = document.textBufferCount();
    clearFingerprints(document);
    EXPECT_EQ(document.textBufferCount(), 0u);
    // Undo of a clear reports every row it brought back.
    const std::vector<int> rows = document.undo();
    EXPECT_EQ(document.at(10).utf8(FingerprintField::Name).data(), name);
    EXPECT_EQ(document.textBufferCount(), buffers);
    EXPECT_EQ(rows.size(), std::size_t(document.count()));
}

TEST_F(DocumentHistoryTest, UndoAndRedoNameTheRowsTheyChanged)
{
    // Sorting by OS name makes row numbers differ from name order, so the rows reported have to
    // follow the current order.
    document.sortBy(FingerprintField::OSName, true);
    const QString sixth = document.at(6).name();
    deleteFingerprints(document, {2, 6, 7});
    // Undo reports the restored rows at their current positions, and row 6 holds the same
    // fingerprint as before.
    EXPECT_EQ(document.undo(), (std::vector<int>{2, 6, 7}));
    EXPECT_EQ(document.at(6).name(), sixth);
    // Redo of a deletion names no rows, because the rows it touches no longer exist.
    EXPECT_TRUE(document.redo().empty());

    // An added fingerprint sorted in is found where the sort put it.
    {
        EditScope edit(document, fingerprintEditText(true));
        applyFingerprintEdit(document, -1, makeFingerprint(QStringLiteral("fp0005")), true);
        document.sortBy(FingerprintField::Name, true);
    }
    document.undo();
    // Redo reports where the sort placed the added fingerprint, not where it was appended.
    const std::vector<int> added = document.redo();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(document.at(added.front()).name(), QStringLiteral("fp0005"));

    // A test edit names its fingerprint.
    prompts.queueAnswer(Answer::No);
    storeTest(document, 12, -1, controlValues(QStringLiteral("3")), services);
    // Undo of a test edit reports the row of its fingerprint.
    EXPECT_EQ(document.undo(), std::vector<int>{12});
}

TEST_F(DocumentHistoryTest, SortingTheListBetweenStepsKeepsUndoOnItsRows)
{
    // Captured in name order, as opened.
    const DocumentState opened = stateOf(document);
    const QString second = document.at(2).name();
    const QString sixth = document.at(6).name();
    deleteFingerprints(document, {2, 6});
    const DocumentState deleted = stateOf(document);
    // Sorting is no step, yet the steps around it must still find their rows.
    document.sortBy(FingerprintField::OSName, false);
    document.undo();
    EXPECT_EQ(stateOf(document), opened);
    document.redo();
    document.undo();
    // Re-sorting after the undo means redo has to find the same two fingerprints at new row
    // numbers.
    document.sortBy(FingerprintField::OSName, false);
    const DocumentState sortedBefore = stateOf(document);
    document.redo();
    EXPECT_EQ(std::size_t(document.count()), opened.fingerprints.size() - 2);
    EXPECT_FALSE(names(document).contains(second));
    EXPECT_FALSE(names(document).contains(sixth));
    // Sorting back by name must reproduce the state right after the deletion.
    document.sortBy(FingerprintField::Name, true);
    EXPECT_EQ(stateOf(document), deleted);
    // Back before the step, in the order the list had then.
    document.undo();
    EXPECT_EQ(stateOf(document), sortedBefore);
}

TEST_F(DocumentHistoryTest, EditsThatChangeNothingAreNoSteps)
{
    // Applying a fingerprint's own unchanged copy pushes nothing.
    applyFingerprintEdit(document, 3, document.at(3), false);
    deleteFingerprints(document, {});
    // Empty row and index lists are also no steps.
    deleteTests(document, 0, {}, services);
    prompts.queueAnswer(Answer::No); // fp000 has no tests and keeps its date
    clearTests(document, 0, services);
    // None of the four calls pushed a step.
    EXPECT_EQ(document.history().count(), 0);
}

TEST(EditHistory, KeepsTheLastStepsAndItsCleanIndex)
{
    // Counter undoes by decrementing the shared value and redoes by incrementing it. Its text
    // shows the current value.
    struct Counter : EditCommand {
        explicit Counter(int &value) : value(value) {}
        void undo() override { --value; }
        void redo() override { ++value; }
        QString text() const override { return QString::number(value); }
        int &value;
    };
    int value = 0;
    EditHistory history;
    // Only the three newest steps are kept.
    history.setLimit(3);
    // Five pushes take the value to 5. The clean mark is set after the second push, at index 2.
    for (int i = 0; i < 5; ++i) {
        ++value; // the edit is made, then pushed
        history.push(std::make_unique<Counter>(value));
        if (i == 1)
            history.setClean();
    }
    // Dropping the two oldest steps shifts the clean index from 2 to 0.
    EXPECT_EQ(history.count(), 3);
    EXPECT_EQ(history.index(), 3);
    EXPECT_EQ(history.cleanIndex(), 0) << "the saved state is the oldest one kept";
    while (history.canUndo())
        history.undo();
    // Three undos take the value from 5 to 2.
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(history.isClean());
    // After one redo (index 1), the push drops the two steps above it, leaving two.
    history.redo();
    history.push(std::make_unique<Counter>(value));
    EXPECT_EQ(history.count(), 2);
    history.push(std::make_unique<Counter>(value));
    history.push(std::make_unique<Counter>(value));
    // The second of these two pushes would make four steps, so the oldest is dropped, and the
    // clean position goes with it.
    EXPECT_EQ(history.cleanIndex(), -1) << "dropped with the oldest step";
    history.clear();
    EXPECT_FALSE(history.canUndo());
    // A cleared history has nothing to undo and reports clean.
    EXPECT_TRUE(history.isClean());
}
