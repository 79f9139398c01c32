/*
 * Tests the pure functions that decide popup enabling, double-click actions and key commands for
 * the fingerprint and test lists. Each takes counts and flags and returns a value, with no widgets
 * involved. flags() turns a popup state into an eight-letter string, so each table row states the
 * whole expected state in one comparison.
 */
#include "core/lists/list_commands.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// The enabling of one popup, as a compact string for table comparisons:
// P properties, M/A the add-modify caption (lower case when disabled), C clear, F find,
// D delete, X copy/export/mail, V paste from clipboard, R paste from repository.
std::string flags(const ListPopupState &state)
{
    // Each letter has a fixed position, with - for a disabled item, so two strings compare item by
    // item.
    std::string flags;
    flags += state.propertiesEnabled ? "P" : "-";
    // The caption is the one text field; anything other than Modify counts as Add.
    const char caption = state.addModifyCaption == QStringLiteral("Modify") ? 'M' : 'A';
    // Adding 'a' - 'A' lowers the letter, so a disabled item still shows which caption it had.
    flags += state.addModifyEnabled ? caption : char(caption + ('a' - 'A'));
    flags += state.clearEnabled ? "C" : "-";
    flags += state.findEnabled ? "F" : "-";
    flags += state.deleteEnabled ? "D" : "-";
    flags += state.copyExportMailEnabled ? "X" : "-";
    flags += state.pasteFromClipboardEnabled ? "V" : "-";
    flags += state.pasteFromRepositoryEnabled ? "R" : "-";
    return flags;
}

} // namespace

TEST(ListPopups, EnablingFollowsRowsSelectionAndSources)
{
    struct Case {
        int rows, selected;
        bool clipboard, repository;
        const char *expected;
    };
    // The columns are rows, selected count, clipboard and repository, and every case passes true
    // last. In these cases Clear and Find need rows and Delete needs any selection. Properties,
    // Modify and X need exactly one selected row, and V and R follow their source flags.
    const Case fingerprintCases[] = {
        {0, 0, false, false, "-A------"},
        {3, 0, true, false, "-ACF--V-"},
        {3, 1, false, true, "PMCFDX-R"},
        {3, 2, false, false, "-ACFD---"},
    };
    for (const Case &c : fingerprintCases)
        EXPECT_EQ(flags(fingerprintPopupState(c.rows, c.selected, c.clipboard, c.repository, true)), c.expected)
            << c.rows << " rows, " << c.selected << " selected";

    struct TestCase {
        int rows, selected;
        bool fingerprintShown;
        const char *expected;
    };
    // When no fingerprint is shown, Add is disabled (lower-case a) because there is nothing to
    // hold tests. Otherwise one selected test enables Properties and Modify as for fingerprints,
    // while X, V and R stay off.
    const TestCase testCases[] = {
        {0, 0, false, "-a------"}, // nothing to add tests to
        {0, 0, true, "-A------"},
        {2, 1, true, "PMCFD---"},
        {2, 2, true, "-ACFD---"},
    };
    for (const TestCase &c : testCases)
        EXPECT_EQ(flags(testPopupState(c.rows, c.selected, c.fingerprintShown, false)), c.expected)
            << c.rows << " rows, " << c.selected << " selected";

    // With one row selected, the default action is Properties for fingerprints but AddOrModify for
    // tests.
    EXPECT_EQ(fingerprintPopupState(1, 1, false, false, true).defaultItem, ListAction::Properties);
    EXPECT_EQ(testPopupState(1, 1, true, false).defaultItem, ListAction::AddOrModify);
}

TEST(ListDoubleClick, PropertiesNeedASelectionAndTestsAFingerprint)
{
    // With no selection, the second argument chooses between AddOrModify and None. Any selection
    // gives Properties.
    EXPECT_EQ(fingerprintDoubleClickAction(0, false), ListAction::AddOrModify);
    EXPECT_EQ(fingerprintDoubleClickAction(0, true), ListAction::None);
    EXPECT_EQ(fingerprintDoubleClickAction(2, true), ListAction::Properties);
    // For tests, a false second argument gives None even with a selection. Otherwise no selection
    // gives AddOrModify unless the third argument is true.
    EXPECT_EQ(testDoubleClickAction(1, false, false), ListAction::None);
    EXPECT_EQ(testDoubleClickAction(0, true, false), ListAction::AddOrModify);
    EXPECT_EQ(testDoubleClickAction(0, true, true), ListAction::None);
    EXPECT_EQ(testDoubleClickAction(1, true, true), ListAction::Properties);
}

TEST(ListKeys, FindAndDeleteNeedRowsEnterOpensOnlyInTheWindow)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int rows;
        ListKeyCommand expected;
        ListPlace place = ListPlace::Window;
    };
    // Find needs exactly Ctrl, so adding Shift cancels it, and Find, F3 and Delete all need at
    // least one row. Return and keypad Enter open even on an empty list, but only in
    // ListPlace::Window, while Delete also works in the dialog pane.
    const Case cases[] = {
        {Qt::Key_F3, {}, 1, ListKeyCommand::FindNext},
        {Qt::Key_F, Qt::ControlModifier, 1, ListKeyCommand::Find},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 1, ListKeyCommand::None},
        {Qt::Key_F, {}, 1, ListKeyCommand::None},
        {Qt::Key_Delete, {}, 1, ListKeyCommand::Delete},
        {Qt::Key_Delete, {}, 0, ListKeyCommand::None},
        {Qt::Key_F3, {}, 0, ListKeyCommand::None},
        {Qt::Key_Return, {}, 0, ListKeyCommand::Open},
        {Qt::Key_Enter, Qt::KeypadModifier, 3, ListKeyCommand::Open},
        {Qt::Key_Return, {}, 3, ListKeyCommand::None, ListPlace::DialogPane},
        {Qt::Key_Return, {}, 0, ListKeyCommand::None, ListPlace::DialogPane},
        {Qt::Key_Delete, {}, 2, ListKeyCommand::Delete, ListPlace::DialogPane},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keyCommandOf(c.key, c.modifiers, c.rows, c.place), c.expected)
            << c.key << " on " << c.rows << " rows";
}
