#pragma once

#include "core/model/fingerprint.h"
#include "core/settings/options.h"

#include <QDialog>

#include <functional>

class FlatFile;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class StringListEditor;
struct Services;

// What the Options window draws on besides the option values.
struct OptionsSources {
    QString commonDefFilesPath;   // OSClasses.def, DeviceTypes.def, the repository's folder
    const FlatFile *dataFileList; // the Update Data Files entries and their sources
    // The distinct values of a fingerprint list column, for "Learn From Data File".
    std::function<QStringList(FingerprintField)> columnValues;
    // After Reset: the repository's names are gone with it.
    std::function<void()> repositoryReset;
};

// "Options": the option values on eight pages. The window holds the applied values between
// showings; the main window applies and stores them (OK) or reloads them (Cancel).
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(const Services &services, OptionsSources sources, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    void setOptions(const Options &options);
    Options options() const;

    // Before each showing: "Preferences" first, Reset and "Learn From Data File" enabled by
    // what exists now.
    void prepareToShow(bool listHasRows);

    // The file a Reset refused to delete since the last call because it is no repository;
    // empty when none. The main window tells the user once, when the window closes.
    QString takeRefusedRepositoryFile();

private:
    struct CheckListPage;

    QWidget *createPreferencesPage();
    QWidget *createRepositoryPage();
    QWidget *createEmailPage();
    QWidget *createEditorPage();
    QWidget *createCheckListPage(CheckListPage &page, const QString &name, const QString &caption,
                                 const QString &defaultFile, FingerprintField learnedColumn,
                                 const QString &editorCaption);
    QWidget *createUpdateDataFilesPage();
    QWidget *createUpdatePage();

    void resetRepository();
    void updateResetEnabled();
    void browseRepositoryFile();
    void browseEditorPath();
    void setProxy(bool use, const QString &address, const QString &port);
    void openDataFileSource(int row);

    const Services &services_;
    OptionsSources sources_;
    QString refusedRepositoryFile_;

    QTabWidget *pages_ = nullptr;
    QCheckBox *handleDoubleClicks_ = nullptr;
    QCheckBox *promptBeforeOverwriting_ = nullptr;
    QCheckBox *rememberColumnsSize_ = nullptr;
    QCheckBox *openLastOpenedFile_ = nullptr;
    QSpinBox *recentlyUsedFiles_ = nullptr;
    QLineEdit *repositoryFile_ = nullptr;
    QCheckBox *enableRepositoryMode_ = nullptr;
    QPushButton *reset_ = nullptr;
    QLineEdit *defaultAuthor_ = nullptr;
    QLineEdit *submissionAddress_ = nullptr;
    QRadioButton *defaultMail_ = nullptr;
    QRadioButton *gmail_ = nullptr;
    QLineEdit *editorPath_ = nullptr;
    std::unique_ptr<CheckListPage> osClasses_;
    std::unique_ptr<CheckListPage> deviceTypes_;
    QListWidget *updateDataFiles_ = nullptr;
    QCheckBox *useProxyServer_ = nullptr;
    QLineEdit *proxyAddress_ = nullptr;
    QLineEdit *proxyPort_ = nullptr;
    StringListEditor *listEditor_ = nullptr;
};
