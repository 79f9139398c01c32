#pragma once

#include "core/model/fingerprint_document.h"
#include "core/platform/services.h"
#include "core/refdata/definition_files.h"
#include "core/settings/options.h"
#include "core/settings/registry_settings.h"
#include "gui/window/command_context.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class DataFileUpdateWindow;
class EditCommands;
class FileCommands;
class FingerprintListModel;
class ListController;
class OptionsDialog;
struct RepositoryReset;
class TestListModel;
class UpdateChecker;
class ListView;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QToolButton;
class UserPrompts;
class WindowProgress;

// The editor's main window: it owns the open document and wires the commands to their
// menus, toolbar buttons and keys. The commands themselves live in their own files and reach
// the window only through WindowCallbacks.
class MainWindow : public QMainWindow, private WindowCallbacks {
    Q_OBJECT
public:
    // services.progress is the window's own; null prompts: message boxes. Tests pass fakes.
    // programFolder is where the program and its shipped files are.
    MainWindow(const Services &services, const QString &programFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the file named by the command line (all arguments joined with blanks) or the last
    // opened file, else makes the empty start document.
    void openStartupFile(const QStringList &arguments);

    FingerprintDocument &document() { return document_; }
    const QStringList &recentFiles() const { return recentFiles_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateStatusBar() override;
    void updateFindEnabled() override;
    void rebuildTestPane() override;
    void showOpenedDocument() override;
    void addRecentFile(const QString &fileName) override;
    void removeRecentFile(const QString &fileName) override;
    void beginLongOperation(bool disableToolbar) override;
    void endLongOperation() override;
    void repositoryNamesChanged(const QStringList &names) override;
    CommandContext commandContext();

    void createActions();
    void createMenusAndToolBar();
    void createCentralArea();
    void restoreLayout();
    void storeLayoutOnClose();
    void rebuildRecentMenu();
    void showReleaseNotes();
    void showAbout();
    void checkForUpdates();
    // Closes the window to start a downloaded installer; false when the user kept it open.
    bool closeForInstaller();
    // While a network command runs the others wait, and closing the window waits for it.
    void setNetworkBusy(bool busy);
    void setNetworkCommandsEnabled(bool enabled);
    Options loadOptions() const;
    // Applies what needs an action: column widths, the recent-file limit, the repository
    // reset while repository mode is off.
    RepositoryReset activateOptions();
    void showOptions();
    // Fetches, converts and reloads the data files in a window of its own.
    void updateDataFiles();

    Services services_;
    QString programFolder_;
    std::unique_ptr<UserPrompts> ownPrompts_;
    RegistrySettings registry_;
    FingerprintDocument document_;
    Options options_;
    QString commonDefFilesPath_;
    QString defFilesPath_;
    QStringList recentFiles_;
    DefinitionFiles definitionFiles_;

    QAction *newAction_ = nullptr;
    QAction *openAction_ = nullptr;
    QAction *saveAction_ = nullptr;
    QAction *saveAsAction_ = nullptr;
    QAction *exportAction_ = nullptr;
    QAction *propertiesAction_ = nullptr;
    QAction *exitAction_ = nullptr;
    QAction *undoAction_ = nullptr;
    QAction *redoAction_ = nullptr;
    QAction *findAction_ = nullptr;
    QAction *addAction_ = nullptr;
    QAction *editAction_ = nullptr;
    QAction *updateDataFilesAction_ = nullptr;
    QAction *optionsAction_ = nullptr;
    QAction *releaseNotesAction_ = nullptr;
    QAction *checkForUpdatesAction_ = nullptr;
    QAction *aboutAction_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    QToolBar *toolBar_ = nullptr;

    QSplitter *splitter_ = nullptr;
    ListView *fingerprintList_ = nullptr;
    ListView *testPane_ = nullptr;
    FingerprintListModel *fingerprintModel_ = nullptr;
    TestListModel *testModel_ = nullptr;
    QProgressBar *progressBar_ = nullptr;
    QLabel *statusText_ = nullptr;
    std::unique_ptr<WindowProgress> progress_;

    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<UpdateChecker> updateChecker_;
    ListController *listController_ = nullptr;
    EditCommands *editCommands_ = nullptr;
    OptionsDialog *optionsDialog_ = nullptr;
    DataFileUpdateWindow *dataFileUpdateWindow_ = nullptr; // while an update runs
    bool networkBusy_ = false;
    bool closeAfterTransfer_ = false;
    bool closingForInstaller_ = false;
    int longOperations_ = 0;
};
