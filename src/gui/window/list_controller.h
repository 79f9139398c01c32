#pragma once

#include "gui/widgets/test_menu.h"
#include "gui/window/command_context.h"

#include <QObject>
#include <QString>

#include <functional>

class ExchangeCommands;
class FingerprintListModel;
class QAction;
class QMenu;
class FingerprintCommands;
struct DefinitionFiles;
class TestCommands;
class TestListModel;
class ListView;

// The two lists of the main window: the test pane following the fingerprint selection, the
// popup menus with their enabling, Delete and Clear, the keys of a focused list and the Find
// command. Properties, Add/Modify, double-click and Enter open the fingerprint dialog
// (FingerprintCommands) and the test dialogs (TestCommands). The decisions are in
// list_commands.h.
class ListController : public QObject {
    Q_OBJECT
public:
    // definitions: what the test dialogs' pickers list.
    ListController(const CommandContext &context, ListView *fingerprints, FingerprintListModel *fingerprintModel,
                   ListView *tests, TestListModel *testModel, DefinitionFiles *definitions,
                   std::function<void(const QString &)> openFile, QObject *parent = nullptr);

    // The focused list, or null when neither list has the focus.
    ListView *activeList() const;
    // The Find command: the find box of the focused list.
    void find();
    // The test pane with the columns of the document's category and no rows.
    void rebuildTestPane();

    // The toolbar's and the Tools menu's "Add": a new fingerprint whatever is selected.
    void addFingerprint();
    void deleteFingerprints();
    void clearFingerprints();
    void deleteTests();
    void clearTests();

    // The entries of "Paste Fingerprint From Repository", built when the menu next opens.
    void setRepositoryNames(const QStringList &names);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFingerprintMenu();
    void createTestMenu();
    void attachPopup(ListView *list, QMenu *menu, QAction *find, void (ListController::*update)());
    void updateFingerprintMenu();
    void updateTestMenu();
    void showTestsOfSelection();
    // Double-click or Enter on the lists.
    void openFingerprint();
    void openTest();

    CommandContext context_;
    ListView *fingerprints_;
    FingerprintListModel *fingerprintModel_;
    ListView *tests_;
    TestListModel *testModel_;
    DefinitionFiles *definitions_;

    QMenu *fingerprintMenu_ = nullptr;
    QAction *fingerprintProperties_ = nullptr;
    QAction *fingerprintFind_ = nullptr;
    QAction *fingerprintClear_ = nullptr;
    QAction *copyFingerprint_ = nullptr;
    QAction *exportFingerprint_ = nullptr;
    QAction *mailFingerprint_ = nullptr;
    QAction *pasteFingerprint_ = nullptr;
    QMenu *pasteFromRepository_ = nullptr;
    QStringList repositoryNames_;
    bool repositoryMenuStale_ = false;
    QAction *fingerprintAddModify_ = nullptr;
    QAction *fingerprintDelete_ = nullptr;

    FingerprintCommands *fingerprintCommands_ = nullptr;
    ExchangeCommands *exchangeCommands_ = nullptr;
    TestCommands *testCommands_ = nullptr;
    TestMenu testMenu_;
};
