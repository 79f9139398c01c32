/*
 * Builds the eight-page Options dialog and converts between its controls and an Options value.
 * setOptions fills every control, and options() reads them all back into a fresh Options. Each
 * page is built in the constructor by its own create function, except that the OS classes and
 * device types pages share createCheckListPage and keep their list and learn button in a
 * CheckListPage. OptionsSources supplies what the pages need from outside the dialog: the open
 * file's column values, the common definitions path, the data file list and a callback run after a
 * repository reset. prepareToShow resets the page and button states before a showing, and
 * takeRefusedRepositoryFile hands over, once, a file the reset refused.
 */
#include "gui/dialogs/options_dialog.h"

#include "core/lists/control_helpers.h"
#include "core/model/repository_file.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/internet.h"
#include "core/platform/services.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"
#include "core/refdata/flat_file.h"
#include "gui/dialogs/string_list_editor.h"
#include "gui/widgets/dialog_buttons.h"
#include "gui/widgets/registry_widgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The value the Preferences page's Default button puts in the recent files spin box; that button
// changes nothing else on the page.
constexpr int kDefaultRecentFiles = 10;

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *button(const QString &caption, const char *name)
{
    return named(new QPushButton(caption), name);
}

// A caption above (or beside) the control it names; its mnemonic focuses that control.
QLabel *captionOf(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

// A captioned path box with its browse button at the right end.
void addPathField(QVBoxLayout *layout, const QString &caption, QLineEdit *path, QPushButton *browse)
{
    // The path box takes the spare width (stretch 1), and the browse button keeps its own size.
    auto *row = new QHBoxLayout;
    row->addWidget(path, 1);
    row->addWidget(browse);
    layout->addWidget(captionOf(caption, path));
    layout->addLayout(row);
}

// A check list's right-click menu: "Check All" while an entry is unchecked, "Uncheck All"
// while one is checked. Items added before it (such as "Browse") come first.
void addCheckListItems(QListWidget *list, QMenu *menu)
{
    // Both actions are appended, so they follow whatever the caller added to the menu before this
    // call.
    QAction *checkAll = named(menu->addAction(QDialog::tr("Check All")), "CheckAllItem");
    QAction *uncheckAll = named(menu->addAction(QDialog::tr("Uncheck All")), "UncheckAllItem");
    // The enabled states are worked out each time the menu opens, not tracked, so they match the
    // check states at that moment.
    QObject::connect(menu, &QMenu::aboutToShow, list, [list, checkAll, uncheckAll] {
        checkAll->setEnabled(countItemsInState(*list->model(), Qt::Unchecked) > 0);
        uncheckAll->setEnabled(countItemsInState(*list->model(), Qt::Checked) > 0);
    });
    QObject::connect(checkAll, &QAction::triggered, list, [list] { setItemsState(*list->model(), Qt::Checked, -1); });
    QObject::connect(uncheckAll, &QAction::triggered, list,
                     [list] { setItemsState(*list->model(), Qt::Unchecked, -1); });
    // With CustomContextMenu the list emits customContextMenuRequested in viewport coordinates,
    // which is why the point is mapped to global before popup.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [list, menu](const QPoint &at) { menu->popup(list->viewport()->mapToGlobal(at)); });
}

QStringList entryTexts(const QListWidget &list)
{
    QStringList texts;
    // Only the texts are kept and the check states are dropped, so the string list editor sees
    // plain lines.
    for (const CheckListEntry &entry : checkListEntries(list))
        texts.append(entry.text);
    return texts;
}

// Entries replaced by the texts, sorted, all checked.
void replaceEntries(QListWidget &list, const QStringList &texts)
{
    setCheckListEntries(list, allChecked(texts));
}

// The part of a data-file list value before the first "|": where the file comes from.
QString sourceOf(const QString &value)
{
    // For example, "a|b|c" gives "a", and a value without "|" is returned whole.
    return value.section(u'|', 0, 0);
}

} // namespace

// One of the two check-list pages that can learn from the open file (OS classes, device types).
struct OptionsDialog::CheckListPage {
    // The page's check list, read and written by setOptions and options() through
    // checkListEntries.
    QListWidget *list = nullptr;
    // Enabled by prepareToShow only while the open list has rows to learn from.
    QPushButton *learn = nullptr;
};

// Both CheckListPage objects are allocated in the initializer list because createCheckListPage,
// called in the body, writes into them.
OptionsDialog::OptionsDialog(const Services &services, OptionsSources sources, QWidget *parent)
    : QDialog(parent), services_(services), sources_(std::move(sources)), osClasses_(std::make_unique<CheckListPage>()),
      deviceTypes_(std::make_unique<CheckListPage>())
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(tr("Options"));
    // One string list editor serves the Edit buttons of both check-list pages; each use sets its
    // title and lines before exec.
    listEditor_ = new StringListEditor(this);

    pages_ = named(new QTabWidget(this), "PageControl");
    pages_->setUsesScrollButtons(false); // all eight captions stay in view
    pages_->addTab(createPreferencesPage(), tr("Preferences"));
    pages_->addTab(createRepositoryPage(), tr("Repository"));
    pages_->addTab(createEmailPage(), tr("E-mail"));
    pages_->addTab(createEditorPage(), tr("Editor"));
    // The column is what Learn From Data File reads from the open file, and the .def name is the
    // file the Default button reads under the common definitions path.
    pages_->addTab(createCheckListPage(*osClasses_, QStringLiteral("OSClasses"), tr("OS Classes :"),
                                       QStringLiteral("OSClasses.def"), FingerprintField::OSClass,
                                       tr("OS Classes Editor")),
                   tr("OS Classes"));
    pages_->addTab(createCheckListPage(*deviceTypes_, QStringLiteral("DeviceTypes"), tr("Device Types :"),
                                       QStringLiteral("DeviceTypes.def"), FingerprintField::DeviceType,
                                       tr("Device Types Editor")),
                   tr("Device Types"));
    pages_->addTab(createUpdateDataFilesPage(), tr("Update Data Files"));
    pages_->addTab(createUpdatePage(), tr("Update"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(addOkCancelButtons(this).box);
    resize(480, 400);
}

OptionsDialog::~OptionsDialog() = default;

QWidget *OptionsDialog::createPreferencesPage()
{
    auto *page = named(new QWidget, "PreferencesPage");
    handleDoubleClicks_ =
        named(new QCheckBox(tr("Handle double-clicks as properties display")), "HandleDoubleClicksCheckBox");
    promptBeforeOverwriting_ =
        named(new QCheckBox(tr("Prompt before overwriting files")), "PromptBeforeOverwritingCheckBox");
    rememberColumnsSize_ = named(new QCheckBox(tr("Remember columns size")), "RememberColumnsSizeCheckBox");
    openLastOpenedFile_ = named(new QCheckBox(tr("Open last opened file at startup")), "OpenLastOpenedFileCheckBox");
    recentlyUsedFiles_ = named(new QSpinBox, "RecentlyUsedFileListSpinEdit");
    // The user can choose between 0 and 100 recent files.
    recentlyUsedFiles_->setRange(0, 100);
    QPushButton *defaults = button(tr("Default"), "PreferencesDefaultButton");
    // Only the spin box is reset; the four check boxes keep their state.
    connect(defaults, &QPushButton::clicked, this, [this] { recentlyUsedFiles_->setValue(kDefaultRecentFiles); });

    auto *count = new QHBoxLayout;
    count->addWidget(captionOf(tr("Recently used file list :"), recentlyUsedFiles_));
    count->addWidget(recentlyUsedFiles_);
    count->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    for (QCheckBox *box : {handleDoubleClicks_, promptBeforeOverwriting_, rememberColumnsSize_, openLastOpenedFile_})
        layout->addWidget(box);
    layout->addLayout(count);
    layout->addStretch(1);
    layout->addWidget(defaults, 0, Qt::AlignRight);
    return page;
}

QWidget *OptionsDialog::createRepositoryPage()
{
    auto *page = named(new QWidget, "RepositoryPage");
    repositoryFile_ = named(new QLineEdit, "RepositoryFileEdit");
    QPushButton *browse = button(tr("..."), "RepositoryFileBrowseButton");
    connect(browse, &QPushButton::clicked, this, &OptionsDialog::browseRepositoryFile);
    enableRepositoryMode_ = named(new QCheckBox(tr("Enable repository mode")), "EnableRepositoryModeCheckBox");
    reset_ = button(tr("Reset"), "ResetButton");
    // The enabled state of Reset is set by updateResetEnabled, from prepareToShow and after each
    // reset.
    connect(reset_, &QPushButton::clicked, this, &OptionsDialog::resetRepository);

    auto *layout = new QVBoxLayout(page);
    addPathField(layout, tr("Repository file :"), repositoryFile_, browse);
    layout->addWidget(enableRepositoryMode_);
    layout->addStretch(1);
    layout->addWidget(reset_, 0, Qt::AlignRight);
    return page;
}

QWidget *OptionsDialog::createEmailPage()
{
    auto *page = named(new QWidget, "EmailPage");
    defaultAuthor_ = named(new QLineEdit, "DefaultAuthorEmailAddressEdit");
    submissionAddress_ = named(new QLineEdit, "FingerprintsSubmissionEmailAddressEdit");
    // The group box becomes the radio buttons' parent through its layout, which makes the two
    // buttons exclusive with each other.
    auto *type = named(new QGroupBox(tr("E-mail Type")), "EmailTypeRadioGroup");
    defaultMail_ = named(new QRadioButton(tr("Default Mail")), "DefaultMailRadioButton");
    gmail_ = named(new QRadioButton(tr("Gmail")), "GmailRadioButton");
    auto *types = new QVBoxLayout(type);
    types->addWidget(defaultMail_);
    types->addWidget(gmail_);

    auto *layout = new QVBoxLayout(page);
    // Each address gets its caption above its edit, and the caption's mnemonic focuses that edit.
    for (auto [caption, edit] : {std::pair{tr("Default author e-mail address :"), defaultAuthor_},
                                 std::pair{tr("Fingerprints submission e-mail address :"), submissionAddress_}}) {
        layout->addWidget(captionOf(caption, edit));
        layout->addWidget(edit);
    }
    layout->addWidget(type);
    layout->addStretch(1);
    return page;
}

QWidget *OptionsDialog::createEditorPage()
{
    auto *page = named(new QWidget, "EditorPage");
    editorPath_ = named(new QLineEdit, "EditorPathEdit");
    QPushButton *browse = button(tr("..."), "EditorPathBrowseButton");
    connect(browse, &QPushButton::clicked, this, &OptionsDialog::browseEditorPath);

    auto *layout = new QVBoxLayout(page);
    addPathField(layout, tr("Editor path :"), editorPath_, browse);
    layout->addStretch(1);
    return page;
}

QWidget *OptionsDialog::createCheckListPage(CheckListPage &page, const QString &name, const QString &caption,
                                            const QString &defaultFile, FingerprintField learnedColumn,
                                            const QString &editorCaption)
{
    auto *widget = new QWidget;
    widget->setObjectName(name + QStringLiteral("Page"));
    page.list = new QListWidget;
    page.list->setObjectName(name + QStringLiteral("CheckListBox"));
    // The menu is a child of the list, so it is deleted together with the list.
    auto *menu = new QMenu(page.list);
    menu->setObjectName(name + QStringLiteral("PopupMenu"));
    addCheckListItems(page.list, menu);

    page.learn = new QPushButton(tr("Learn From Data File"));
    page.learn->setObjectName(name + QStringLiteral("LearnButton"));
    auto *edit = new QPushButton(tr("Edit..."));
    edit->setObjectName(name + QStringLiteral("EditButton"));
    auto *defaults = new QPushButton(tr("Default"));
    defaults->setObjectName(name + QStringLiteral("DefaultButton"));

    QListWidget *list = page.list;
    connect(page.learn, &QPushButton::clicked, this,
            [this, list, learnedColumn] { replaceEntries(*list, sources_.columnValues(learnedColumn)); });
    connect(edit, &QPushButton::clicked, this, [this, list, editorCaption] {
        listEditor_->setWindowTitle(editorCaption);
        listEditor_->setLines(entryTexts(*list));
        // The entries are replaced, from the editor's lines through checkListOfLines, only on OK;
        // Cancel leaves the list as it was.
        if (listEditor_->exec() == QDialog::Accepted)
            setCheckListEntries(*list, checkListOfLines(listEditor_->text()));
    });
    connect(defaults, &QPushButton::clicked, this, [this, list, defaultFile] {
        // The path and file name are joined directly, so commonDefFilesPath must already end with
        // a separator.
        replaceEntries(*list, readListFile(sources_.commonDefFilesPath + defaultFile));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(page.learn);
    buttons->addStretch(1);
    buttons->addWidget(edit);
    buttons->addWidget(defaults);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(captionOf(caption, list));
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    return widget;
}

QWidget *OptionsDialog::createUpdateDataFilesPage()
{
    auto *page = named(new QWidget, "UpdateDataFilesPage");
    updateDataFiles_ = named(new QListWidget, "UpdateDataFilesCheckListBox");
    auto *menu = named(new QMenu(updateDataFiles_), "UpdateDataFilesPopupMenu");
    QAction *browse = named(menu->addAction(tr("Browse")), "BrowseItem");
    // Browse is the menu's default action and sits above the separator and the check items added
    // next.
    menu->setDefaultAction(browse);
    menu->addSeparator();
    addCheckListItems(updateDataFiles_, menu);
    connect(menu, &QMenu::aboutToShow, this,
            [this, browse] { browse->setEnabled(updateDataFiles_->currentRow() >= 0); });
    connect(browse, &QAction::triggered, this, [this] { openDataFileSource(updateDataFiles_->currentRow()); });
    connect(updateDataFiles_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openDataFileSource(updateDataFiles_->row(item)); });
    // The tooltip follows the current row: the source part of that file's value in the data file
    // list, or empty when no row is current.
    connect(updateDataFiles_, &QListWidget::currentRowChanged, this, [this](int row) {
        const QListWidgetItem *item = updateDataFiles_->item(row);
        updateDataFiles_->setToolTip(item ? sourceOf(sources_.dataFileList->getValueData(item->text())) : QString());
    });
    QPushButton *defaults = button(tr("Default"), "UpdateDataFilesDefaultButton");
    connect(defaults, &QPushButton::clicked, this,
            [this] { replaceEntries(*updateDataFiles_, sources_.dataFileList->stringList()); });

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(captionOf(tr("Update data files :"), updateDataFiles_));
    layout->addWidget(updateDataFiles_, 1);
    layout->addWidget(defaults, 0, Qt::AlignRight);
    return page;
}

QWidget *OptionsDialog::createUpdatePage()
{
    auto *page = named(new QWidget, "UpdatePage");
    useProxyServer_ = named(new QCheckBox(tr("Use proxy server for web update")), "UseProxyServerCheckBox");
    proxyAddress_ = named(new QLineEdit, "ProxyAddressEdit");
    proxyPort_ = named(new QLineEdit, "ProxyPortEdit");
    // The validator accepts digits only, including an empty port; a value outside the range of
    // valid ports is not caught here.
    proxyPort_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), proxyPort_));
    // Whoever checks the box, the user or a button, the address and port follow it.
    connect(useProxyServer_, &QCheckBox::toggled, proxyAddress_, &QWidget::setEnabled);
    connect(useProxyServer_, &QCheckBox::toggled, proxyPort_, &QWidget::setEnabled);
    // Disabled at the start because the box starts unchecked, and toggled fires only on a change
    // of state.
    proxyAddress_->setEnabled(false);
    proxyPort_->setEnabled(false);

    // The desktop's proxy settings, as a browser would use them.
    QPushButton *system = button(tr("System"), "IEButton");
    connect(system, &QPushButton::clicked, this, [this] {
        const SystemProxy proxy = systemProxy(QStringLiteral("http"));
        // The returned host and port are written even when usesProxy is false; the port number
        // becomes text, for example 8080 becomes "8080".
        setProxy(proxy.usesProxy, proxy.host, QString::number(proxy.port));
    });
    QPushButton *defaults = button(tr("Default"), "UpdateDefaultButton");
    // Default means no proxy, an empty address and port "80".
    connect(defaults, &QPushButton::clicked, this, [this] { setProxy(false, QString(), QStringLiteral("80")); });

    auto *fields = new QFormLayout;
    fields->addRow(tr("Proxy address :"), proxyAddress_);
    fields->addRow(tr("Proxy port :"), proxyPort_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(system);
    buttons->addWidget(defaults);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(useProxyServer_);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

void OptionsDialog::setProxy(bool use, const QString &address, const QString &port)
{
    // Checking the box enables or disables the address and port through the toggled connections,
    // but only if its state actually changes.
    useProxyServer_->setChecked(use);
    proxyAddress_->setText(address);
    proxyPort_->setText(port);
}

void OptionsDialog::setOptions(const Options &options)
{
    handleDoubleClicks_->setChecked(options.handleDoubleClicksAsPropertiesDisplay);
    promptBeforeOverwriting_->setChecked(options.promptBeforeOverwritingFiles);
    rememberColumnsSize_->setChecked(options.rememberColumnsSize);
    openLastOpenedFile_->setChecked(options.openLastOpenedFileAtStartup);
    recentlyUsedFiles_->setValue(options.recentlyUsedFileList);
    repositoryFile_->setText(options.repositoryFile);
    enableRepositoryMode_->setChecked(options.enableRepositoryMode);
    defaultAuthor_->setText(options.defaultAuthorEmailAddress);
    submissionAddress_->setText(options.fingerprintsSubmissionEmailAddress);
    (options.emailType == 1 ? gmail_ : defaultMail_)->setChecked(true);
    editorPath_->setText(options.editorPath);
    setCheckListEntries(*osClasses_->list, sortedCheckList(options.osClasses));
    setCheckListEntries(*deviceTypes_->list, sortedCheckList(options.deviceTypes));
    setCheckListEntries(*updateDataFiles_, sortedCheckList(options.updateDataFiles));
    setProxy(options.useProxyServer, options.proxyAddress, options.proxyPort);
    // Set explicitly because setChecked emits toggled only on a change, so a box already in the
    // stored state would leave the fields' enabled state out of step.
    proxyAddress_->setEnabled(options.useProxyServer);
    proxyPort_->setEnabled(options.useProxyServer);
}

Options OptionsDialog::options() const
{
    // Starts from a default Options, so every value returned comes from a control below, not from
    // the Options given to setOptions.
    Options options;
    options.handleDoubleClicksAsPropertiesDisplay = handleDoubleClicks_->isChecked();
    options.promptBeforeOverwritingFiles = promptBeforeOverwriting_->isChecked();
    options.rememberColumnsSize = rememberColumnsSize_->isChecked();
    options.openLastOpenedFileAtStartup = openLastOpenedFile_->isChecked();
    options.recentlyUsedFileList = recentlyUsedFiles_->value();
    options.repositoryFile = repositoryFile_->text();
    options.enableRepositoryMode = enableRepositoryMode_->isChecked();
    options.defaultAuthorEmailAddress = defaultAuthor_->text();
    options.fingerprintsSubmissionEmailAddress = submissionAddress_->text();
    options.emailType = gmail_->isChecked() ? 1 : 0;
    options.editorPath = editorPath_->text();
    options.osClasses = checkListEntries(*osClasses_->list);
    options.deviceTypes = checkListEntries(*deviceTypes_->list);
    options.updateDataFiles = checkListEntries(*updateDataFiles_);
    options.useProxyServer = useProxyServer_->isChecked();
    options.proxyAddress = proxyAddress_->text();
    options.proxyPort = proxyPort_->text();
    return options;
}

void OptionsDialog::prepareToShow(bool listHasRows)
{
    // Each showing opens on Preferences, and Reset is checked again against the file on disk.
    pages_->setCurrentIndex(0);
    updateResetEnabled();
    // Learning needs rows in the open file to take column values from.
    osClasses_->learn->setEnabled(listHasRows);
    deviceTypes_->learn->setEnabled(listHasRows);
}

QString OptionsDialog::takeRefusedRepositoryFile()
{
    // The member is cleared as it is returned, so a second call gives an empty string until
    // another reset refuses a file.
    return std::exchange(refusedRepositoryFile_, QString());
}

void OptionsDialog::updateResetEnabled()
{
    // Reset is enabled only while the file named in the edit exists; typing a name does not update
    // the button until the next call.
    reset_->setEnabled(QFileInfo::exists(repositoryFile_->text()));
}

void OptionsDialog::resetRepository()
{
    const QString fileName = repositoryFile_->text();
    // The sources' callback runs whatever the outcome, before the dialog decides what to report.
    const RepositoryReset reset = resetRepositoryFile(fileName);
    if (sources_.repositoryReset)
        sources_.repositoryReset();
    // A refused file is named once, when the window closes; a failed delete says why now.
    if (reset.outcome == RepositoryReset::Outcome::NotRepository)
        refusedRepositoryFile_ = fileName;
    else if (reset.outcome == RepositoryReset::Outcome::Failed)
        services_.prompts->error(repositoryKeptMessage(fileName, reset));
    // The reset may have removed the file, so the button's state is recomputed.
    updateResetEnabled();
}

void OptionsDialog::browseRepositoryFile()
{
    const QFileInfo current(repositoryFile_->text());
    FileDialogRequest request;
    request.title = tr("Open");
    // An empty field starts the dialog in the common definitions folder; otherwise it starts in
    // the folder of the named file.
    request.folder = repositoryFile_->text().isEmpty() ? sources_.commonDefFilesPath : current.absolutePath();
    request.proposedName = current.fileName();
    request.filter = tr("XML files (*.xml);;All files (*.*)");
    request.defaultSuffix = QStringLiteral("xml");
    const QString fileName = services_.fileDialogs->openFileName(request);
    // A cancelled dialog gives an empty name and leaves the field unchanged.
    if (!fileName.isEmpty())
        repositoryFile_->setText(QDir::toNativeSeparators(fileName));
}

void OptionsDialog::browseEditorPath()
{
    // Programs on Linux have no extension of their own, so the filter offers every file.
    const QFileInfo current(editorPath_->text());
    FileDialogRequest request;
    request.title = tr("Open");
    // With no editor set, browsing starts in /usr/bin.
    request.folder = editorPath_->text().isEmpty() ? QStringLiteral("/usr/bin") : current.absolutePath();
    request.proposedName = current.fileName();
    request.filter = tr("All files (*)");
    const QString fileName = services_.fileDialogs->openFileName(request);
    if (!fileName.isEmpty())
        editorPath_->setText(QDir::toNativeSeparators(fileName));
}

void OptionsDialog::openDataFileSource(int row)
{
    const QListWidgetItem *item = updateDataFiles_->item(row);
    // A row of -1 or past the end has no item, so nothing is opened.
    if (item)
        shellOpen(*services_.shell, sourceOf(sources_.dataFileList->getValueData(item->text())));
}
