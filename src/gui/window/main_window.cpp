/*
 * Builds the main window: actions, menus and toolbar, a splitter with the fingerprint list above
 * the test pane, and a progress bar with status text. File, list and edit work is handed to
 * FileCommands, ListController and EditCommands, each given a CommandContext built from this
 * window's document, services and options. Settings go through the registry wrapper: placement,
 * splitter height, column widths, recent files and options are read at start-up and written on
 * close or when the options dialog is accepted. Update checks and data-file downloads run one
 * transfer at a time under networkBusy_, and a close requested during a transfer is deferred until
 * it ends.
 */
#include "gui/window/main_window.h"

#include "core/lists/control_helpers.h"
#include "core/lists/test_list_model.h"
#include "core/model/repository_file.h"
#include "core/net/update_checker.h"
#include "core/platform/program_info.h"
#include "core/platform/shell.h"
#include "core/text/text_utils.h"
#include "gui/dialogs/about_box.h"
#include "gui/dialogs/data_file_update_window.h"
#include "gui/dialogs/options_dialog.h"
#include "gui/dialogs/update_notify_dialog.h"
#include "gui/platform/message_box_prompts.h"
#include "gui/widgets/control_fonts.h"
#include "gui/widgets/list_view.h"
#include "gui/widgets/registry_widgets.h"
#include "gui/window/edit_commands.h"
#include "gui/window/file_commands.h"
#include "gui/window/fingerprint_list_model.h"
#include "gui/window/list_controller.h"
#include "gui/window/window_progress.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Registry value names. kPlacementValue serves both the window placement and the form-info import
// done on a version change.
const QString kPlacementValue = QStringLiteral("FormInfo\\Main Window");
const QString kSplitterValue = QStringLiteral("FormInfo\\HorizontalSplitter");
const QString kColumnsValue = QStringLiteral("ListViewInfo\\Main Window");
const QString kRecentKey = QStringLiteral("History Lists\\Open");
// Height of the fingerprint list in the splitter when none is stored.
constexpr int kDefaultListHeight = 400;

} // namespace

MainWindow::MainWindow(const Services &services, const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), services_(services), programFolder_(programFolder),
      registry_(*services.registry, programRegistryKey())
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setAcceptDrops(true);
    // When the caller supplies no prompts, a message-box implementation owned by the window fills
    // the slot, so every later prompt can go through services_.prompts.
    if (!services_.prompts) {
        ownPrompts_ = std::make_unique<MessageBoxPrompts>(this);
        services_.prompts = ownPrompts_.get();
    }

    applyDefaultFont(this, DefaultFontKind::Interface);
    createActions();
    createMenusAndToolBar();
    // The order matters: the central area creates progress_, the lists and the models, and the
    // progress service, FileCommands, ListController and EditCommands all need them.
    createCentralArea();
    services_.progress = progress_.get();
    fileCommands_ = std::make_unique<FileCommands>(commandContext(), this);
    // openFile reaches FileCommands through a lambda, so files opened from the exchange commands
    // go through the same code as the Open command.
    listController_ = new ListController(
        commandContext(), fingerprintList_, fingerprintModel_, testPane_, testModel_, &definitionFiles_,
        [this](const QString &fileName) { fileCommands_->openFile(fileName); }, this);
    connect(findAction_, &QAction::triggered, listController_, &ListController::find);
    connect(addAction_, &QAction::triggered, listController_, &ListController::addFingerprint);
    editCommands_ = new EditCommands(commandContext(), undoAction_, redoAction_, fingerprintList_, testModel_, this);
    UpdateSettings updates;
    updates.updateFileUrl = QStringLiteral(TESSALY_UPDATE_FILE_URL);
    updates.updatePageUrl = QStringLiteral(TESSALY_UPDATE_PAGE_URL);
    // When a check finds an offer, the callback shows the update dialog modally. closeForInstaller
    // lets that dialog close the window without the deferral that closeEvent applies during
    // transfers.
    updateChecker_ = std::make_unique<UpdateChecker>(services_, updates, [this](const UpdateOffer &offer) {
        UpdateNotifyDialog dialog(
            offer, {services_, updateChecker_->settings(), [this] { return closeForInstaller(); }}, this);
        dialog.exec();
    });
    // The end of a check clears the busy state whatever its result; this also carries out a close
    // that was deferred during the check.
    connect(updateChecker_.get(), &UpdateChecker::finished, this, [this] { setNetworkBusy(false); });

    // Start-up: recent files, folders, version bookkeeping, placement and options.
    recentFiles_ = registry_.menuEntries(kRecentKey).value_or(QStringList());
    commonDefFilesPath_ = withTrailingSlash(loadCommonDefFilesPath(registry_));
    defFilesPath_ = withTrailingSlash(loadDefFilesPath(registry_));
    const QString version = QStringLiteral(TESSALY_VERSION);
    // When the stored version differs from this build's, the placement form info is imported and
    // the program path and new version are recorded, so this block runs once per version.
    if (registry_.valueOr(QStringLiteral("Version"), QString()) != version) {
        registry_.importFormInfo(kPlacementValue, kPlacementValue, true);
        registry_.setValue(QStringLiteral("ApplicationPath"), withTrailingSlash(programFolder_));
        registry_.setValue(QStringLiteral("Version"), version);
    }
    // Data files are located before the options are loaded, because the default options use their
    // keys.
    definitionFiles_.locate(commonDefFilesPath_, defFilesPath_, programFolder_);
    options_ = loadOptions();
    restoreLayout();
    activateOptions(); // at start-up a kept repository file is left alone without a word
    rebuildRecentMenu();
    fingerprintList_->showSortedBy(0, true);

    // From here on Save follows the document's modified state; the direct call sets its state for
    // the document as it is now.
    connect(&document_, &FingerprintDocument::modifiedChanged, saveAction_, &QAction::setEnabled);
    saveAction_->setEnabled(document_.isModified());
}

MainWindow::~MainWindow()
{
    // The placement is saved before any child widget is deleted.
    saveWindowPlacement(registry_, kPlacementValue, *this);
    // The lists and their models refer to the document, a member that goes before the
    // window's children would: they go first.
    delete centralWidget();
    // The models have the window as parent, not the views, so deleting the central widget leaves
    // them alive; they are deleted here explicitly.
    delete fingerprintModel_;
    delete testModel_;
}

CommandContext MainWindow::commandContext()
{
    // A fresh context is built on each call from the document, services, options, window and
    // common definition path members.
    return CommandContext{.document = document_,
                          .services = services_,
                          .options = options_,
                          .window = *this,
                          .commonDefFilesPath = commonDefFilesPath_};
}

namespace {

constexpr QSize kToolBarIconSize(24, 24);

// The desktop theme's icon where it has one, else the style's, always drawn at the toolbar's
// size: a style icon that only comes smaller would sit apart, its caption higher.
QIcon toolBarIcon(const char *themeName, const QIcon &fallback)
{
    // Uses the theme icon with this name, or the style icon when the theme has none.
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName), fallback);
    QPixmap pixmap = icon.pixmap(kToolBarIconSize);
    if (pixmap.isNull())
        return icon;
    // Example: at a device pixel ratio of 1, a 16×16 pixmap is scaled to 24×24, and a 32×16 one
    // becomes 24×12 because the aspect ratio is kept; a 24×24 pixmap is used as it is.
    if (pixmap.deviceIndependentSize().toSize() != kToolBarIconSize) {
        pixmap =
            pixmap.scaled(kToolBarIconSize * pixmap.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QIcon(pixmap);
}

} // namespace

void MainWindow::createActions()
{
    // Every action gets the window as parent and its icon from toolBarIcon, so menu and toolbar
    // show the same picture.
    const auto make = [this](const QString &text, const char *name, QStyle::StandardPixmap icon,
                             const QKeySequence &shortcut = QKeySequence(), const char *themeName = "") {
        auto *action = new QAction(toolBarIcon(themeName, style()->standardIcon(icon)), text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    newAction_ = make(tr("New"), "NewAction", QStyle::SP_FileIcon, QKeySequence(Qt::CTRL | Qt::Key_N), "document-new");
    openAction_ = make(tr("Open..."), "OpenAction", QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O),
                       "document-open");
    saveAction_ = make(tr("Save"), "SaveAction", QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S),
                       "document-save");
    saveAsAction_ = make(tr("Save As..."), "SaveAsAction", QStyle::SP_DriveFDIcon, {}, "document-save-as");
    exportAction_ = make(tr("Export..."), "ExportAction", QStyle::SP_FileDialogDetailedView, {}, "document-export");
    propertiesAction_ =
        make(tr("Properties..."), "PropertiesAction", QStyle::SP_FileDialogInfoView, {}, "document-properties");
    exitAction_ = make(tr("Exit"), "ExitAction", QStyle::SP_DialogCloseButton, {}, "application-exit");
    // Texts, keys and states come from the edit history (EditCommands).
    undoAction_ = make(tr("Undo"), "UndoAction", QStyle::SP_ArrowBack, {}, "edit-undo");
    redoAction_ = make(tr("Redo"), "RedoAction", QStyle::SP_ArrowForward, {}, "edit-redo");
    findAction_ = make(tr("Find..."), "FindAction", QStyle::SP_FileDialogContentsView,
                       QKeySequence(Qt::CTRL | Qt::Key_F), "edit-find");
    addAction_ = make(tr("Add Fingerprint"), "AddAction", QStyle::SP_FileDialogNewFolder, {}, "list-add");
    editAction_ =
        make(tr("Edit..."), "EditAction", QStyle::SP_FileDialogListView, QKeySequence(Qt::Key_F2), "document-edit");
    updateDataFilesAction_ = make(tr("Update Data Files..."), "UpdateDataFilesAction", QStyle::SP_BrowserReload,
                                  QKeySequence(Qt::CTRL | Qt::Key_U), "view-refresh");
    optionsAction_ = make(tr("Options..."), "OptionsAction", QStyle::SP_ComputerIcon, {}, "preferences-system");
    releaseNotesAction_ = make(tr("Release Notes"), "ReleaseNotesAction", QStyle::SP_DialogHelpButton,
                               QKeySequence(Qt::Key_F1), "help-contents");
    checkForUpdatesAction_ = make(tr("Check for Updates..."), "CheckForUpdatesAction", QStyle::SP_ArrowDown,
                                  QKeySequence(Qt::Key_F9), "system-software-update");
    aboutAction_ = make(tr("About..."), "AboutAction", QStyle::SP_MessageBoxInformation, {}, "help-about");

    // Disabled at start; the document's state enables them.
    for (QAction *action : {saveAction_, exportAction_, findAction_, editAction_})
        action->setEnabled(false);
    // Both fetch from the network: without an HTTP client there is nothing they could do.
    setNetworkCommandsEnabled(true);

    // These lambdas read fileCommands_ when triggered. The object is created only after
    // createActions returns, so connecting to its pointer here would bind to null.
    connect(newAction_, &QAction::triggered, this, [this] { fileCommands_->newDocument(); });
    connect(openAction_, &QAction::triggered, this, [this] { fileCommands_->open(); });
    connect(saveAction_, &QAction::triggered, this, [this] { fileCommands_->save(); });
    connect(saveAsAction_, &QAction::triggered, this, [this] { fileCommands_->saveAs(); });
    connect(exportAction_, &QAction::triggered, this, [this] { fileCommands_->exportCsv(); });
    connect(propertiesAction_, &QAction::triggered, this, [this] { fileCommands_->properties(); });
    connect(editAction_, &QAction::triggered, this, [this] { fileCommands_->editInExternalEditor(); });
    // Exit goes through close(), so it passes the same closeEvent checks as any other close.
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
    connect(releaseNotesAction_, &QAction::triggered, this, &MainWindow::showReleaseNotes);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::showAbout);
    connect(optionsAction_, &QAction::triggered, this, &MainWindow::showOptions);
    connect(updateDataFilesAction_, &QAction::triggered, this, &MainWindow::updateDataFiles);
    connect(checkForUpdatesAction_, &QAction::triggered, this, &MainWindow::checkForUpdates);
}

void MainWindow::createMenusAndToolBar()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addActions({newAction_, openAction_, saveAction_, saveAsAction_});
    file->addSeparator();
    file->addAction(exportAction_);
    file->addSeparator();
    file->addAction(propertiesAction_);
    file->addSeparator();
    file->addAction(exitAction_);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->addActions({undoAction_, redoAction_});

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    tools->addAction(findAction_);
    tools->addSeparator();
    tools->addAction(addAction_);
    tools->addSeparator();
    tools->addAction(editAction_);
    tools->addSeparator();
    tools->addAction(updateDataFilesAction_);
    tools->addSeparator();
    tools->addAction(optionsAction_);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addActions({releaseNotesAction_, checkForUpdatesAction_});
    help->addSeparator();
    help->addAction(aboutAction_);

    toolBar_ = addToolBar(tr("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(kToolBarIconSize);
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("OpenPopupMenu"));

    // Table of toolbar buttons; an entry with a null action stands for a separator.
    struct Button {
        QAction *action;
        QString caption;
        const char *name;
    };
    const Button buttons[] = {
        {newAction_, tr("New"), "NewToolButton"},
        {openAction_, tr("Open"), "OpenToolButton"},
        {saveAction_, tr("Save"), "SaveToolButton"},
        {saveAsAction_, tr("Save As"), "SaveasToolButton"},
        {nullptr, {}, nullptr},
        {exportAction_, tr("Export"), "ExportToolButton"},
        {nullptr, {}, nullptr},
        {findAction_, tr("Find"), "FindToolButton"},
        {nullptr, {}, nullptr},
        {addAction_, tr("Add"), "AddToolButton"},
        {nullptr, {}, nullptr},
        {editAction_, tr("Edit"), "EditToolButton"},
        {nullptr, {}, nullptr},
        {updateDataFilesAction_, tr("Update Data Files"), "UpdateDataFilesToolButton"},
        {nullptr, {}, nullptr},
        {optionsAction_, tr("Options"), "OptionsToolButton"},
        {nullptr, {}, nullptr},
        {aboutAction_, tr("About"), "AboutToolButton"},
        {exitAction_, tr("Exit"), "ExitToolButton"},
    };
    for (const Button &button : buttons) {
        if (!button.action) {
            toolBar_->addSeparator();
            continue;
        }
        // The toolbar shows the short caption; the menu keeps its own text.
        auto *toolButton = new QToolButton(toolBar_);
        toolButton->setDefaultAction(button.action);
        toolButton->setText(button.caption);
        toolButton->setToolTip(button.caption);
        toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolButton->setObjectName(QString::fromLatin1(button.name));
        // A tool button copies text and tooltip from its default action whenever that action
        // changes, so the short caption has to be put back after each change.
        connect(button.action, &QAction::changed, toolButton, [toolButton, button] {
            toolButton->setText(button.caption);
            toolButton->setToolTip(button.caption);
        });
        // Clicking Open runs the command; the arrow beside it drops down the recent-file menu.
        if (button.action == openAction_) {
            toolButton->setMenu(recentMenu_);
            toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        toolBar_->addWidget(toolButton);
    }
}

void MainWindow::createCentralArea()
{
    // The views are created without a parent and take the splitter as parent when added to it; the
    // models are parented to the window, which is why the destructor deletes them itself.
    fingerprintList_ = new ListView;
    fingerprintList_->setObjectName(QStringLiteral("ZulListView1"));
    fingerprintModel_ = new FingerprintListModel(&document_, this);
    fingerprintList_->setModel(fingerprintModel_);
    testPane_ = new ListView;
    testPane_->setObjectName(QStringLiteral("ZulListView2"));
    testModel_ = new TestListModel(&document_, this);
    testPane_->setModel(testModel_);
    for (ListView *list : {fingerprintList_, testPane_})
        list->setPrompts(services_.prompts);

    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    splitter_->setHandleWidth(3);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(fingerprintList_);
    splitter_->addWidget(testPane_);
    // Only the test pane has a stretch factor, so extra height goes to it and the fingerprint list
    // keeps its size.
    splitter_->setStretchFactor(1, 1);

    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setFixedHeight(16);
    progressBar_->setTextVisible(false);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    layout->addWidget(progressBar_);
    setCentralWidget(central);

    statusText_ = new QLabel;
    statusText_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(statusText_, 1);
    // progress_ drives the bar and the status label; the constructor publishes it as
    // services_.progress right after this returns.
    progress_ = std::make_unique<WindowProgress>(progressBar_, statusText_);
}

void MainWindow::restoreLayout()
{
    // This size applies when no placement is stored; restoreWindowPlacement can override it.
    resize(900, 721);
    restoreWindowPlacement(registry_, kPlacementValue, *this, true);
    const int listHeight = registry_.valueOr(kSplitterValue, qint32(kDefaultListHeight));
    // Example: a stored height of 400 in a window 721 high gives sizes 400 and 321. A stored 700
    // gives 700 and 100, since the pane never gets less than 100, and a negative stored value
    // becomes 0.
    splitter_->setSizes({std::max(listHeight, 0), std::max(height() - listHeight, 100)});
}

void MainWindow::storeLayoutOnClose()
{
    // With the option off, stored widths are deleted instead of being kept.
    if (options_.rememberColumnsSize)
        saveColumnWidths(registry_, kColumnsValue, *fingerprintList_->header());
    else
        registry_.deleteKey(QStringLiteral("ListViewInfo"));
    registry_.setMenuEntries(kRecentKey, recentFiles_);
    // The list's current height is stored; 400 is used only when the splitter reports no sizes.
    registry_.setValue(kSplitterValue, qint32(splitter_->sizes().value(0, kDefaultListHeight)));
}

void MainWindow::openStartupFile(const QStringList &arguments)
{
    fileCommands_->openAtStartup(arguments, recentFiles_);
}

void MainWindow::updateStatusBar()
{
    const QString &fileName = document_.fileName();
    // The title shows the bare file name without its folder, or only the program name for a
    // document that has no file name.
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Tessaly")
                                      : QFileInfo(fileName).fileName() + QStringLiteral(" - Tessaly"));
    const qint64 tests = testModel_->rowCount();
    QString status = fileName.isEmpty() ? QString() : QDir::toNativeSeparators(fileName) + QStringLiteral(" - ");
    // The counts are joined as "N fingerprint(s) - M test(s)", with formatCount's text for each
    // number; a repository document counts references instead of tests.
    status += formatCount(document_.count()) + tr(" fingerprint(s) - ") + formatCount(tests) +
              (document_.category() == Category::REPOSITORY ? tr(" reference(s)") : tr(" test(s)"));
    statusText_->setText(status);
    exportAction_->setEnabled(!document_.isEmpty());
    // Editing externally needs a file that exists on disk: a document that was never saved, or
    // whose file is gone, leaves Edit off.
    editAction_->setEnabled(!fileName.isEmpty() && QFileInfo(fileName).isFile());
}

void MainWindow::updateFindEnabled()
{
    findAction_->setEnabled(!document_.isEmpty());
}

void MainWindow::rebuildTestPane()
{
    listController_->rebuildTestPane();
}

Options MainWindow::loadOptions() const
{
    // Stored options are read over defaults built from the common definition path and the keys of
    // the located data files.
    return loadOptionsFromRegistry(registry_, defaultOptions(commonDefFilesPath_, definitionFiles_.dataFileKeys()));
}

RepositoryReset MainWindow::activateOptions()
{
    // Pushes the current options into the model, the update checker and the column widths.
    fingerprintModel_->setDefaultAuthor(options_.defaultAuthorEmailAddress);
    updateChecker_->settings().proxy = downloadProxy(options_);
    if (options_.rememberColumnsSize)
        restoreColumnWidths(registry_, kColumnsValue, *fingerprintList_->header());
    else
        registry_.deleteKey(QStringLiteral("ListViewInfo"));
    // When the limit has shrunk, entries past it are cut from the end of the list and the menu is
    // rebuilt.
    if (recentFiles_.size() > options_.recentlyUsedFileList) {
        recentFiles_.resize(options_.recentlyUsedFileList);
        rebuildRecentMenu();
    }
    // In repository mode nothing is reset and an empty RepositoryReset is returned. Otherwise the
    // repository names are cleared and the configured file goes to resetRepositoryFile, whose
    // outcome the caller reports.
    if (options_.enableRepositoryMode)
        return RepositoryReset();
    listController_->setRepositoryNames({});
    return resetRepositoryFile(options_.repositoryFile);
}

void MainWindow::showOptions()
{
    // The dialog is created on first use and reused afterwards; its sources reach the current
    // window state through lambdas whenever it asks.
    if (!optionsDialog_) {
        OptionsSources sources{.commonDefFilesPath = commonDefFilesPath_,
                               .dataFileList = &definitionFiles_.dataFileList,
                               .columnValues =
                                   [this](FingerprintField field) {
                                       QStringList values;
                                       collectColumnValues(*fingerprintModel_, values, int(field) - 1);
                                       return values;
                                   },
                               .repositoryReset = [this] { listController_->setRepositoryNames({}); }};
        optionsDialog_ = new OptionsDialog(services_, std::move(sources), this);
    }
    optionsDialog_->setOptions(options_);
    // The argument tells the dialog whether the list has any rows.
    optionsDialog_->prepareToShow(fingerprintModel_->rowCount() > 0);
    const bool accepted = optionsDialog_->exec() == QDialog::Accepted;
    // OK applies and stores the edits; Cancel goes back to what is stored.
    options_ = accepted ? optionsDialog_->options() : loadOptions();
    // Activation runs after Cancel too, reapplying the stored options that were just reloaded.
    const RepositoryReset reset = activateOptions();
    if (accepted)
        saveOptionsToRegistry(registry_, options_);

    QString refused = optionsDialog_->takeRefusedRepositoryFile();
    // A refused file from the dialog, or the configured file when the reset found it is not a
    // repository, gets a warning; a failed reset gets an error only when there is no such file.
    if (reset.outcome == RepositoryReset::Outcome::NotRepository)
        refused = options_.repositoryFile;
    if (!refused.isEmpty())
        services_.prompts->warning(
            repositoryKeptMessage(refused, RepositoryReset{RepositoryReset::Outcome::NotRepository, QString()}));
    else if (reset.outcome == RepositoryReset::Outcome::Failed)
        services_.prompts->error(repositoryKeptMessage(options_.repositoryFile, reset));
}

void MainWindow::updateDataFiles()
{
    // Refused while a transfer is running or when no HTTP client exists, the same conditions that
    // disable the actions.
    if (networkBusy_ || !services_.http)
        return;
    DataFileUpdateSettings settings =
        dataFileUpdateSettings(options_, options_.updateDataFiles, definitionFiles_.dataFileList, commonDefFilesPath_);
    settings.documentFileName = document_.fileName();

    setNetworkBusy(true);
    // The pointer is kept in dataFileUpdateWindow_ so that closeEvent can cancel the transfer.
    auto *window = new DataFileUpdateWindow(*services_.prompts, this);
    dataFileUpdateWindow_ = window;
    connect(window, &DataFileUpdateWindow::finished, this, [this, window](const DataFileUpdateOutcome &outcome) {
        const QString &fileName = document_.fileName();
        // A reload is offered only for an uncancelled transfer that is not ending in a close, and
        // only when the document was replaced or is the configured repository file.
        if (!outcome.cancelled && !closeAfterTransfer_ &&
            (outcome.documentReplaced || (!fileName.isEmpty() && fileName == options_.repositoryFile)) &&
            services_.prompts->confirm(tr("The currently opened file has been updated. Do you want to reload it?")))
            fileCommands_->openFile(fileName);
        dataFileUpdateWindow_ = nullptr;
        // deleteLater is used because the window is still emitting finished; setNetworkBusy(false)
        // afterwards may queue a deferred close.
        window->deleteLater();
        setNetworkBusy(false);
        // A fetched dataset folded into the repository left its step in the status bar.
        updateStatusBar();
    });
    window->show();
    window->start(settings, services_, &definitionFiles_);
}

void MainWindow::addRecentFile(const QString &fileName)
{
    // Names are stored with native separators, and the menu is rebuilt only when the helper
    // reports a change.
    if (addRecentFileItem(recentFiles_, QDir::toNativeSeparators(fileName), options_.recentlyUsedFileList))
        rebuildRecentMenu();
}

void MainWindow::removeRecentFile(const QString &fileName)
{
    // removeAll matches the name exactly as given, with no separator conversion.
    recentFiles_.removeAll(fileName);
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu()
{
    recentMenu_->clear();
    for (const QString &fileName : std::as_const(recentFiles_)) {
        QAction *entry = recentMenu_->addAction(fileName);
        // Each entry captures its own file name by value.
        connect(entry, &QAction::triggered, this, [this, fileName] { fileCommands_->openRecent(fileName); });
    }
}

void MainWindow::repositoryNamesChanged(const QStringList &names)
{
    listController_->setRepositoryNames(names);
}

void MainWindow::beginLongOperation(bool disableToolbar)
{
    // Example: two nested begins set the wait cursor once, and it is restored only after the
    // second end; the toolbar, however, is enabled again by any end call.
    if (longOperations_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (disableToolbar)
        toolBar_->setEnabled(false);
}

void MainWindow::endLongOperation()
{
    toolBar_->setEnabled(true);
    if (--longOperations_ == 0)
        QApplication::restoreOverrideCursor();
}

void MainWindow::showOpenedDocument()
{
    fingerprintList_->showSortedBy(0, true);
    fingerprintList_->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A running transfer is stopped first; the window closes once it has returned.
    if (networkBusy_ && !closingForInstaller_) {
        // The flag marks the close as wanted: at the end of the transfer setNetworkBusy(false)
        // queues a new close, which then passes this check.
        closeAfterTransfer_ = true;
        if (dataFileUpdateWindow_) {
            // A data-file download is cancelled through its window; otherwise the update check and
            // every request on the shared HTTP client are aborted.
            dataFileUpdateWindow_->cancelQuietly();
        } else {
            updateChecker_->abort();
            services_.http->abortAll(); // the installer's download too
        }
        event->ignore();
        return;
    }
    // A Yes that did not end in a written file keeps the window open with the edits.
    if (document_.isModified() && services_.prompts->confirm(tr("Do you want to save the current file?")) &&
        !fileCommands_->save()) {
        event->ignore();
        return;
    }
    // Layout and recent files are stored only once the close is accepted.
    storeLayoutOnClose();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList fileNames;
    // Non-local URLs are skipped. The drop is accepted even when no local file remains, and
    // openDropped then receives an empty list.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            fileNames.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    fileCommands_->openDropped(fileNames);
}

void MainWindow::showReleaseNotes()
{
    // An empty path from shippedFilePath skips the call and shows nothing.
    const QString notes = shippedFilePath(programFolder_, QStringLiteral("tessaly.txt"));
    // A desktop without a handler for the file would otherwise show nothing at all.
    if (!notes.isEmpty() && !shellOpen(*services_.shell, notes))
        services_.prompts->error(
            tr("Cannot open \"%1\".\rNo program is set up to open this file.").arg(QDir::toNativeSeparators(notes)));
}

void MainWindow::checkForUpdates()
{
    if (networkBusy_ || !services_.http)
        return;
    setNetworkBusy(true);
    // The version text is set before each check starts.
    updateChecker_->settings().version = updateVersionText(QStringLiteral(TESSALY_VERSION));
    updateChecker_->start();
}

bool MainWindow::closeForInstaller()
{
    // The download has ended: this close is the update's own, not one to defer.
    closingForInstaller_ = true;
    // The flag is set only for the duration of close(), so closeEvent skips the transfer deferral
    // for this one call; the return says whether the window accepted the close.
    const bool closed = close();
    closingForInstaller_ = false;
    return closed;
}

void MainWindow::setNetworkBusy(bool busy)
{
    networkBusy_ = busy;
    setNetworkCommandsEnabled(!busy);
    // The close is queued with a zero timer, so it runs after the current handler, such as the
    // data-file window's finished slot, has returned.
    if (!busy && closeAfterTransfer_)
        QTimer::singleShot(0, this, &QWidget::close);
}

// Both actions are enabled only when asked and an HTTP client exists, so the start-up call with
// true still leaves them off when there is no client.
void MainWindow::setNetworkCommandsEnabled(bool enabled)
{
    // One transfer at a time on the shared network client.
    for (QAction *action : {updateDataFilesAction_, checkForUpdatesAction_})
        action->setEnabled(enabled && services_.http != nullptr);
}

void MainWindow::showAbout()
{
    // The About box runs modally as a local object and is gone once exec returns.
    AboutBox box(this);
    box.exec();
}
