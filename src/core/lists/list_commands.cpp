/*
 * Computes the enabled items, captions and default item of the list popup menus, and what a
 * double-click or key press does, from row and selection counts plus a few flags. commonState
 * fills the fields every list shares, and the fingerprint, test and dialog variants then set their
 * own Add/Modify and paste rules on top. The double-click rules chain, so the test list defers to
 * the fingerprint rule once a fingerprint is shown. keyCommandOf checks Enter before the
 * empty-list test, so Enter still acts on an empty list.
 */
#include "core/lists/list_commands.h"

#include <QCoreApplication>

namespace {

// The caption is translated in the "MainWindow" context, so its translations must be filed there;
// true gives "Modify", false "Add".
QString addModifyCaption(bool modify)
{
    return modify ? QCoreApplication::translate("MainWindow", "Modify")
                  : QCoreApplication::translate("MainWindow", "Add");
}

// addModifyEnabled is left false here for each variant to set. Example: 5 rows with 2 selected
// turns Properties off, gives the caption "Add", and turns Clear, Find and Delete on.
ListPopupState commonState(int rowCount, int selectedCount, bool doubleClickShowsProperties)
{
    ListPopupState state;
    state.defaultItem = doubleClickShowsProperties ? ListAction::Properties : ListAction::AddOrModify;
    state.propertiesEnabled = selectedCount == 1;
    state.addModifyCaption = addModifyCaption(selectedCount == 1);
    state.clearEnabled = state.findEnabled = rowCount > 0;
    state.deleteEnabled = selectedCount > 0;
    return state;
}

} // namespace

ListPopupState fingerprintPopupState(int rowCount, int selectedCount, bool clipboardHoldsFingerprint,
                                     bool repositoryHasEntries, bool doubleClickShowsProperties)
{
    ListPopupState state = commonState(rowCount, selectedCount, doubleClickShowsProperties);
    state.addModifyEnabled = true;
    state.copyExportMailEnabled = selectedCount == 1;
    state.pasteFromClipboardEnabled = clipboardHoldsFingerprint;
    state.pasteFromRepositoryEnabled = repositoryHasEntries;
    return state;
}

ListPopupState testPopupState(int rowCount, int selectedCount, bool fingerprintShown, bool doubleClickShowsProperties)
{
    ListPopupState state = commonState(rowCount, selectedCount, doubleClickShowsProperties);
    state.addModifyEnabled = selectedCount == 1 || fingerprintShown;
    return state;
}

ListPopupState dialogTestPopupState(int rowCount, int selectedCount, bool dialogEditable,
                                    bool doubleClickShowsProperties)
{
    ListPopupState state = commonState(rowCount, selectedCount, doubleClickShowsProperties);
    // In a read-only dialog Properties and Find are forced on even with no rows or no selection.
    // The caption returns to "Add" while addModifyEnabled keeps false from commonState, and Clear
    // and Delete are turned off.
    if (!dialogEditable) {
        state.propertiesEnabled = true;
        state.findEnabled = true;
        state.addModifyCaption = addModifyCaption(false);
        state.clearEnabled = state.deleteEnabled = false;
        return state;
    }
    state.addModifyEnabled = true;
    return state;
}

ListAction dialogTestDoubleClickAction(bool dialogEditable)
{
    return dialogEditable ? ListAction::AddOrModify : ListAction::Properties;
}

ListAction fingerprintDoubleClickAction(int selectedCount, bool doubleClickShowsProperties)
{
    if (!doubleClickShowsProperties)
        return ListAction::AddOrModify;
    // With the option on and nothing selected the result is None; it does not fall back to Add.
    return selectedCount > 0 ? ListAction::Properties : ListAction::None;
}

ListAction testDoubleClickAction(int selectedCount, bool fingerprintShown, bool doubleClickShowsProperties)
{
    // Without a shown fingerprint a double-click does nothing even with the option off; otherwise
    // the fingerprint list's rule applies unchanged.
    if (!fingerprintShown)
        return ListAction::None;
    return fingerprintDoubleClickAction(selectedCount, doubleClickShowsProperties);
}

ListKeyCommand keyCommandOf(int key, Qt::KeyboardModifiers modifiers, int rowCount, ListPlace place)
{
    // A double-click on an empty list adds; Enter does the same.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return place == ListPlace::Window ? ListKeyCommand::Open : ListKeyCommand::None;
    // Every key below needs at least one row.
    if (rowCount <= 0)
        return ListKeyCommand::None;
    // Keypad keys carry their own modifier bit; it does not make Ctrl+F another chord.
    const Qt::KeyboardModifiers chord = modifiers & ~Qt::KeypadModifier;
    // F3 ignores modifiers, so Shift+F3 also gives FindNext.
    if (key == Qt::Key_F3)
        return ListKeyCommand::FindNext;
    // Ctrl+F from the keypad still matches after the mask; Ctrl+Shift+F does not and falls through
    // to None.
    if (key == Qt::Key_F && chord == Qt::ControlModifier)
        return ListKeyCommand::Find;
    if (key == Qt::Key_Delete)
        return ListKeyCommand::Delete;
    return ListKeyCommand::None;
}
