/*
 * Wires the main window's fingerprint list and test pane to their commands. The constructor builds
 * both popup menus, the fingerprint and test command objects and an ExchangeCommands object, all
 * parented to the controller, and keeps the test pane following the first selected fingerprint.
 * Menu states, double-click actions and key meanings are asked of helper functions each time they
 * are needed and then applied to the actions. Delete and Clear run document edits, then refresh
 * the test pane and the window's status bar through the command context. A custom find lets a
 * fingerprint search also match the texts of the fingerprint's tests.
 */
#include "gui/window/list_controller.h"

#include "core/lists/control_helpers.h"
#include "core/lists/fingerprint_find.h"
#include "core/lists/list_commands.h"
#include "core/lists/test_list_model.h"
#include "core/model/document_edits.h"
#include "core/model/fingerprint_document.h"
#include "core/settings/options.h"
#include "core/text/find_text.h"
#include "gui/dialogs/test_commands.h"
#include "gui/widgets/list_view.h"
#include "gui/widgets/menu_items.h"
#include "gui/widgets/test_menu.h"
#include "gui/window/exchange_commands.h"
#include "gui/window/fingerprint_commands.h"
#include "gui/window/fingerprint_list_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// The bold default item of a popup: run by double-click and Enter.
void setDefaultItem(QMenu *menu, ListAction item, QAction *properties, QAction *addModify)
{
    menu->setDefaultAction(item == ListAction::Properties ? properties : addModify);
}

} // namespace

ListController::ListController(const CommandContext &context, ListView *fingerprints,
                               FingerprintListModel *fingerprintModel, ListView *tests, TestListModel *testModel,
                               DefinitionFiles *definitions, std::function<void(const QString &)> openFile,
                               QObject *parent)
    : QObject(parent), context_(context), fingerprints_(fingerprints), fingerprintModel_(fingerprintModel),
      tests_(tests), testModel_(testModel), definitions_(definitions),
      exchangeCommands_(new ExchangeCommands(context, std::move(openFile)))
{
    // The object is made in the initializer list without a parent; parenting it here lets the
    // controller delete it.
    exchangeCommands_->setParent(this);
    createFingerprintMenu();
    createTestMenu();

    // A click moves the test pane to the first selected fingerprint and then calls the list's
    // findRefresh.
    connect(fingerprints_, &ListView::listClicked, this, [this] {
        showTestsOfSelection();
        fingerprints_->findRefresh();
    });
    // Keyboard moves update the pane only while a row is selected, so releasing a key with nothing
    // selected leaves the pane as it was.
    connect(fingerprints_, &ListView::keyReleased, this, [this] {
        if (fingerprints_->selectedRowCount() > 0)
            showTestsOfSelection();
    });
    connect(tests_, &ListView::listClicked, tests_, &ListView::findRefresh);
    // A fingerprint is also found by its tests; the folded text is made once per search.
    fingerprints_->setOnCustomFind([this, typed = QString(), needle = QByteArray(), asciiNeedle = false](
                                       ListView *, int row, const QString &findText, bool &res, bool &handled) mutable {
        // typed, needle and asciiNeedle live on in the mutable lambda between calls, so the
        // lowered UTF-8 needle is rebuilt only when the search text changes, not once per row.
        if (findText != typed) {
            typed = findText;
            needle = lowerAsciiLetters(findText).toUtf8();
            // asciiNeedle holds when every byte is below 0x80, that is, when the needle contains
            // no multi-byte UTF-8 sequence.
            asciiNeedle = std::all_of(needle.begin(), needle.end(), [](char c) { return uchar(c) < 0x80; });
        }
        // The row's cells are its fingerprint's texts, so both are read without the model.
        const Fingerprint &fingerprint = context_.document.at(row);
        // When there is no match, the needle is ASCII and the row's texts are ASCII too, handled
        // is set while res stays false: the row counts as no match without running the default
        // search. Any other miss leaves the decision to the default accent-folding search.
        res = fingerprintContainsText(fingerprint, context_.document.category(), needle);
        // The accent-folding default can only differ where a text is not ASCII.
        handled = res || (asciiNeedle && rowTextsAreAscii(fingerprint));
    });
    // The filters pass key presses of both lists through eventFilter before the lists handle them.
    fingerprints_->installEventFilter(this);
    tests_->installEventFilter(this);
}

void ListController::createFingerprintMenu()
{
    fingerprintMenu_ = new QMenu(fingerprints_);
    fingerprintMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    fingerprintProperties_ = addMenuItem(fingerprintMenu_, tr("Properties"), "FingerprintPropertiesItem");
    fingerprintMenu_->addSeparator();
    fingerprintFind_ = addMenuItem(fingerprintMenu_, tr("Find..."), "FingerprintFindItem");
    fingerprintClear_ = addMenuItem(fingerprintMenu_, tr("Clear"), "FingerprintClearItem");
    fingerprintMenu_->addSeparator();
    copyFingerprint_ = addMenuItem(fingerprintMenu_, tr("Copy Fingerprint To Clipboard"), "CopyFingerprintItem");
    exportFingerprint_ = addMenuItem(fingerprintMenu_, tr("Export Fingerprint..."), "ExportFingerprintItem");
    mailFingerprint_ = addMenuItem(fingerprintMenu_, tr("Mail Fingerprint..."), "MailFingerprintItem");
    pasteFingerprint_ = addMenuItem(fingerprintMenu_, tr("Paste Fingerprint From Clipboard"), "PasteFingerprintItem");
    pasteFromRepository_ = fingerprintMenu_->addMenu(tr("Paste Fingerprint From Repository"));
    pasteFromRepository_->setObjectName(QStringLiteral("PasteFromRepositoryMenu"));
    fingerprintMenu_->addSeparator();
    fingerprintAddModify_ = addMenuItem(fingerprintMenu_, tr("Add"), "FingerprintAddModifyItem");
    fingerprintDelete_ = addMenuItem(fingerprintMenu_, tr("Delete"), "FingerprintDeleteItem");

    // The fingerprint dialogs get the list's top-level window as their parent widget; the command
    // object itself is owned by the controller.
    fingerprintCommands_ = new FingerprintCommands(context_, fingerprints_, fingerprintModel_, testModel_,
                                                   fingerprints_->window(), definitions_);
    fingerprintCommands_->setParent(this);
    connect(fingerprintProperties_, &QAction::triggered, fingerprintCommands_, &FingerprintCommands::viewProperties);
    connect(fingerprintAddModify_, &QAction::triggered, fingerprintCommands_, &FingerprintCommands::addOrModify);
    connect(fingerprints_, &ListView::listDoubleClicked, this, &ListController::openFingerprint);
    connect(fingerprintClear_, &QAction::triggered, this, &ListController::clearFingerprints);
    connect(fingerprintDelete_, &QAction::triggered, this, &ListController::deleteFingerprints);
    // Copy, export and mail act on the first selected fingerprint.
    connect(copyFingerprint_, &QAction::triggered, this,
            [this] { exchangeCommands_->copyToClipboard(fingerprints_->firstSelectedRow()); });
    connect(exportFingerprint_, &QAction::triggered, this,
            [this] { exchangeCommands_->exportFingerprint(fingerprints_->firstSelectedRow()); });
    connect(mailFingerprint_, &QAction::triggered, this,
            [this] { exchangeCommands_->mailFingerprint(fingerprints_->firstSelectedRow()); });
    // Paste needs no selection, so it connects straight to the exchange command.
    connect(pasteFingerprint_, &QAction::triggered, exchangeCommands_, &ExchangeCommands::pasteFromClipboard);
    attachPopup(fingerprints_, fingerprintMenu_, fingerprintFind_, &ListController::updateFingerprintMenu);
}

// The list's right-click menu, refreshed each time it opens; its Find item opens the list's
// find box.
void ListController::attachPopup(ListView *list, QMenu *menu, QAction *find, void (ListController::*update)())
{
    connect(find, &QAction::triggered, list, &ListView::find);
    // The update is a member pointer, so one helper serves both lists, and aboutToShow re-runs it
    // on every opening, so enabling reflects the selection and clipboard at that moment.
    connect(menu, &QMenu::aboutToShow, this, update);
    list->setPopupMenu(menu);
}

void ListController::createTestMenu()
{
    testMenu_ = TestMenu::create(tests_, QStringLiteral("PopupMenu2"), "Test");

    // The test commands get the context's document, services and options, plus a callback that
    // refreshes the status bar after each test edit.
    testCommands_ = new TestCommands(TestEditContext{context_.document, context_.services, context_.options,
                                                     [this] { context_.window.updateStatusBar(); }},
                                     tests_, testModel_, tests_->window(), definitions_);
    testCommands_->setParent(this);
    connect(testMenu_.properties, &QAction::triggered, testCommands_, &TestCommands::viewProperties);
    connect(testMenu_.addModify, &QAction::triggered, testCommands_, &TestCommands::addOrModify);
    connect(tests_, &ListView::listDoubleClicked, this, &ListController::openTest);
    connect(testMenu_.clear, &QAction::triggered, this, &ListController::clearTests);
    connect(testMenu_.remove, &QAction::triggered, this, &ListController::deleteTests);
    attachPopup(tests_, testMenu_.menu, testMenu_.find, &ListController::updateTestMenu);
}

void ListController::updateFingerprintMenu()
{
    // All enabling, the default item and the Add/Modify caption come from fingerprintPopupState,
    // which is given the row count, the selection count, whether the clipboard holds a
    // fingerprint, whether any repository names are known and the double-click option. This method
    // only copies its answers onto the actions.
    const ListPopupState state =
        fingerprintPopupState(fingerprintModel_->rowCount(), fingerprints_->selectedRowCount(),
                              exchangeCommands_->clipboardHoldsFingerprint(), !repositoryNames_.isEmpty(),
                              context_.options.handleDoubleClicksAsPropertiesDisplay);
    setDefaultItem(fingerprintMenu_, state.defaultItem, fingerprintProperties_, fingerprintAddModify_);
    fingerprintAddModify_->setText(state.addModifyCaption);
    fingerprintFind_->setEnabled(state.findEnabled);
    fingerprintClear_->setEnabled(state.clearEnabled);
    fingerprintDelete_->setEnabled(state.deleteEnabled);
    fingerprintProperties_->setEnabled(state.propertiesEnabled);
    fingerprintAddModify_->setEnabled(state.addModifyEnabled);
    for (QAction *item : {copyFingerprint_, exportFingerprint_, mailFingerprint_})
        item->setEnabled(state.copyExportMailEnabled);
    pasteFingerprint_->setEnabled(state.pasteFromClipboardEnabled);
    pasteFromRepository_->setEnabled(state.pasteFromRepositoryEnabled);
    // The submenu is rebuilt only after setRepositoryNames has marked it stale, not on every
    // opening. Each entry captures its name by value and pastes that repository entry.
    if (repositoryMenuStale_) {
        repositoryMenuStale_ = false;
        pasteFromRepository_->clear();
        for (const QString &name : std::as_const(repositoryNames_)) {
            // Names may hold "&": the entry shows the name, never a shortcut.
            QAction *entry = pasteFromRepository_->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
            connect(entry, &QAction::triggered, exchangeCommands_,
                    [this, name] { exchangeCommands_->pasteFromRepository(name); });
        }
    }
}

void ListController::setRepositoryNames(const QStringList &names)
{
    repositoryNames_ = names;
    // The rebuild waits until the menu next opens.
    repositoryMenuStale_ = true;
}

void ListController::updateTestMenu()
{
    const ListPopupState state =
        testPopupState(testModel_->rowCount(), tests_->selectedRowCount(), testModel_->fingerprint() >= 0,
                       context_.options.handleDoubleClicksAsPropertiesDisplay);
    testMenu_.apply(state);
}

void ListController::addFingerprint()
{
    fingerprintCommands_->add();
}

void ListController::openFingerprint()
{
    // The action depends on the number of selected rows and on the double-click option;
    // ListAction::None leaves the double-click or Enter without effect.
    switch (fingerprintDoubleClickAction(fingerprints_->selectedRowCount(),
                                         context_.options.handleDoubleClicksAsPropertiesDisplay)) {
    case ListAction::Properties:
        fingerprintCommands_->viewProperties();
        break;
    case ListAction::AddOrModify:
        fingerprintCommands_->addOrModify();
        break;
    case ListAction::None:
        break;
    }
}

void ListController::openTest()
{
    // Unlike the fingerprint case, the decision also takes whether the pane is bound to a
    // fingerprint.
    switch (testDoubleClickAction(tests_->selectedRowCount(), testModel_->fingerprint() >= 0,
                                  context_.options.handleDoubleClicksAsPropertiesDisplay)) {
    case ListAction::Properties:
        testCommands_->viewProperties();
        break;
    case ListAction::AddOrModify:
        testCommands_->addOrModify();
        break;
    case ListAction::None:
        break;
    }
}

ListView *ListController::activeList() const
{
    // Only the focus widget itself counts: focus anywhere else, including a widget inside one of
    // the lists, gives null, and the Find command then does nothing.
    QWidget *focused = fingerprints_->window()->focusWidget();
    if (focused == fingerprints_)
        return fingerprints_;
    if (focused == tests_)
        return tests_;
    return nullptr;
}

void ListController::find()
{
    if (ListView *list = activeList())
        list->find();
}

void ListController::rebuildTestPane()
{
    // Passing -1 as the fingerprint gives the category's columns with no rows.
    testModel_->displayTests(context_.document.category(), -1);
}

void ListController::showTestsOfSelection()
{
    // The status bar is refreshed because its test count reads the test model's row count, which
    // has just changed.
    testModel_->displayTests(context_.document.category(), fingerprints_->firstSelectedRow());
    context_.window.updateStatusBar();
}

// The leading :: calls the namespace-level edit function on the selected rows in order, not this
// member.
void ListController::deleteFingerprints()
{
    ::deleteFingerprints(context_.document, fingerprints_->selectedRowsInOrder());
    // The pane is emptied after the delete, since the fingerprint it showed may be gone or may now
    // sit at another row.
    rebuildTestPane();
    context_.window.updateStatusBar();
}

void ListController::clearFingerprints()
{
    ::clearFingerprints(context_.document);
    // After a clear there is no fingerprint left for the pane to show.
    rebuildTestPane();
    context_.window.updateStatusBar();
}

// The test model turns the selected view rows into test indexes of its fingerprint before the edit
// runs.
void ListController::deleteTests()
{
    // The pane's own fingerprint: right after an add it shows one that is not selected.
    ::deleteTests(context_.document, testModel_->fingerprint(), testModel_->testIndexes(tests_->selectedRowsInOrder()),
                  context_.services);
    context_.window.updateStatusBar();
}

void ListController::clearTests()
{
    ::clearTests(context_.document, testModel_->fingerprint(), context_.services);
    context_.window.updateStatusBar();
}

bool ListController::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two lists are handled here; every other event goes to the base
    // implementation unchanged.
    if (event->type() != QEvent::KeyPress || (watched != fingerprints_ && watched != tests_))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *list = static_cast<ListView *>(watched);
    const bool isFingerprints = list == fingerprints_;
    // keyCommandOf is given the list's row count, or 0 when the list has no model. A recognised
    // command returns true, so the list does not handle the same key as well.
    switch (keyCommandOf(key->key(), key->modifiers(), list->model() ? list->model()->rowCount() : 0)) {
    case ListKeyCommand::FindNext:
        list->findNext();
        return true;
    case ListKeyCommand::Find:
        list->find();
        return true;
    case ListKeyCommand::Delete:
        // Delete and Open pick the fingerprint or test variant according to the list that received
        // the key.
        isFingerprints ? deleteFingerprints() : deleteTests();
        return true;
    case ListKeyCommand::Open:
        isFingerprints ? openFingerprint() : openTest();
        return true;
    case ListKeyCommand::None:
        break;
    }
    return QObject::eventFilter(watched, event);
}
