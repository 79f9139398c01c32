#pragma once

#include <QString>
#include <Qt>

// What the two lists' popup menus, double-clicks and keys do, decided from counts and
// options so the window only wires menus and events to these answers.

enum class ListAction { None, Properties, AddOrModify };

struct ListPopupState {
    ListAction defaultItem = ListAction::AddOrModify; // drawn bold; run by double-click and Enter
    bool propertiesEnabled = false;
    QString addModifyCaption;
    bool addModifyEnabled = false;
    bool clearEnabled = false;
    bool findEnabled = false;
    bool deleteEnabled = false;
    // Fingerprint list only.
    bool copyExportMailEnabled = false;
    bool pasteFromClipboardEnabled = false;
    bool pasteFromRepositoryEnabled = false;
};

// doubleClickShowsProperties: the option "Handle double-clicks as properties display".
ListPopupState fingerprintPopupState(int rowCount, int selectedCount, bool clipboardHoldsFingerprint,
                                     bool repositoryHasEntries, bool doubleClickShowsProperties);
// fingerprintShown: the pane shows some fingerprint's tests (selected or just added).
ListPopupState testPopupState(int rowCount, int selectedCount, bool fingerprintShown, bool doubleClickShowsProperties);

// The fingerprint dialog's own test pane: read-only while the dialog is (Properties and Find
// only), else Add is always there.
ListPopupState dialogTestPopupState(int rowCount, int selectedCount, bool dialogEditable,
                                    bool doubleClickShowsProperties);
// A double-click there views in a read-only dialog and edits otherwise, whatever the option.
ListAction dialogTestDoubleClickAction(bool dialogEditable);

// Double-click or Enter. Properties needs a selected row; with none it does nothing.
ListAction fingerprintDoubleClickAction(int selectedCount, bool doubleClickShowsProperties);
ListAction testDoubleClickAction(int selectedCount, bool fingerprintShown, bool doubleClickShowsProperties);

enum class ListKeyCommand { None, FindNext, Find, Delete, Open };
// Where the focused list stands. In the main window Enter acts as a double-click; in the
// fingerprint dialog's pane it is left to the dialog, whose default button takes it.
enum class ListPlace { Window, DialogPane };
// The keys of a focused list: F3, Ctrl+F with Ctrl alone and Delete need a row; Enter opens
// (as a double-click) whatever the list holds.
ListKeyCommand keyCommandOf(int key, Qt::KeyboardModifiers modifiers, int rowCount,
                            ListPlace place = ListPlace::Window);
