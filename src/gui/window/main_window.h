#pragma once

#include "core/platform/services.h"
#include "core/model/fingerprint_document.h"
#include "core/refdata/definition_files.h"
#include "core/settings/options.h"
#include "core/settings/registry_settings.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class Clipboard;
class Clock;
class FileCommands;
class FingerprintListModel;
class ListController;
class TestListModel;
class ListView;
class FileDialogs;
class FilePropertiesDialog;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QToolButton;
class RegistryStore;
class Shell;
class UserPrompts;
class WindowProgress;

// The editor's main window: it owns the open document and wires the commands to their
// menus, toolbar buttons and keys. The commands themselves live in their own files.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window works with; tests pass fakes.
    struct Environment {
        RegistryStore *registry = nullptr;
        Shell *shell = nullptr;
        const Clock *clock = nullptr;
        Clipboard *clipboard = nullptr;
        FileDialogs *fileDialogs = nullptr;
        UserPrompts *prompts = nullptr; // null: message boxes
        QString programFolder;          // where the program and its shipped files are
    };

    explicit MainWindow(const Environment &environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the file named by the command line (all arguments joined with blanks) or the last
    // opened file, else makes the empty start document.
    void openStartupFile(const QStringList &arguments);

    FingerprintDocument &document() { return document_; }
    const Options &options() const { return options_; }
    const Services &services() const { return services_; }
    const Environment &environment() const { return environment_; }
    RegistrySettings &registry() { return registry_; }
    const QString &commonDefFilesPath() const { return commonDefFilesPath_; }
    const QStringList &recentFiles() const { return recentFiles_; }
    DefinitionFiles &definitionFiles() { return definitionFiles_; }
    FilePropertiesDialog &filePropertiesDialog();

    // Caption, status text and the commands that follow the document.
    void updateStatusBar();
    // The Find command follows the number of fingerprints after an open.
    void updateFindEnabled();
    // Refills the test pane for the document's category (no fingerprint selected).
    void rebuildTestPane();

    void addRecentFile(const QString &fileName);
    void removeRecentFile(const QString &fileName);

    // Busy cursor (and a disabled toolbar) around a long operation.
    void beginLongOperation(bool disableToolbar);
    void endLongOperation();

    // After an open: the list shows the sort the reader made and takes the focus.
    void showOpenedDocument();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void createMenusAndToolBar();
    void createCentralArea();
    void restoreLayout();
    void storeLayoutOnClose();
    void rebuildRecentMenu();
    void showReleaseNotes();
    void showAbout();
    void makeStartDocument();
    void applyOptions();

    Environment environment_;
    std::unique_ptr<UserPrompts> ownPrompts_;
    RegistrySettings registry_;
    FingerprintDocument document_;
    Options options_;
    QString commonDefFilesPath_;
    QString defFilesPath_;
    QStringList recentFiles_;
    DefinitionFiles definitionFiles_;
    Services services_;

    QAction *newAction_ = nullptr;
    QAction *openAction_ = nullptr;
    QAction *saveAction_ = nullptr;
    QAction *saveAsAction_ = nullptr;
    QAction *exportAction_ = nullptr;
    QAction *propertiesAction_ = nullptr;
    QAction *exitAction_ = nullptr;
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
    ListController *listController_ = nullptr;
    FilePropertiesDialog *filePropertiesDialog_ = nullptr;
    int longOperations_ = 0;
};
