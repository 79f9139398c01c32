/*
 * Shows one fingerprint for viewing, modifying or adding: eleven fields placed from kPlaces, then
 * a list pane of its tests, or references for the repository category. load fills the fields and
 * rebuilds copy_ with the shown fingerprint as its only entry; the pane's model displays that
 * entry's tests and TestCommands edits them inside copy_, so nothing reaches the caller's document
 * before fingerprint() reads the fields and tests back. changed_ is set by any field or pane
 * change and cleared at the end of load. eventFilter handles Delete on the date picker, list keys
 * on the pane and link clicks on the URL and author fields; accept refuses a bad or taken name.
 */
#include "gui/dialogs/fingerprint_dialog.h"

#include "core/lists/list_commands.h"
#include "core/lists/test_list_model.h"
#include "core/model/fingerprint_edit.h"
#include "core/platform/clock.h"
#include "core/platform/internet.h"
#include "core/platform/mail.h"
#include "core/platform/services.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"
#include "core/settings/options.h"
#include "core/text/program_dates.h"
#include "core/text/text_utils.h"
#include "gui/dialogs/test_commands.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/dialog_buttons.h"
#include "gui/widgets/list_view.h"
#include "gui/widgets/test_menu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using Field = FingerprintField;

// The eleven fields: object name, label, where it stands in the dialog's grid.
struct FieldPlace {
    const char *name;
    const char *label;
    int row;
    int column;
    int columnSpan;
};
// Entry i belongs to the field whose FingerprintField value is i; each place row r takes two grid
// rows, the label in 2r and the field in 2r+1.
constexpr std::array<FieldPlace, kFingerprintFieldCount> kPlaces{{
    {"FingerprintNameEdit", "Fingerprint name :", 0, 0, 2},
    {"OSNameEdit", "OS name :", 0, 2, 1},
    {"OSClassComboBox", "OS class :", 1, 0, 1},
    {"OSVendorEdit", "OS vendor :", 1, 1, 1},
    {"OSURLEdit", "OS URL :", 1, 2, 1},
    {"DeviceTypeComboBox", "Device type :", 2, 0, 1},
    {"DeviceVendorEdit", "Device vendor :", 2, 1, 1},
    {"DeviceURLEdit", "Device URL :", 2, 2, 1},
    {"CommentsEdit", "Comments :", 3, 0, 1},
    {"AuthorEdit", "Author :", 3, 1, 1},
    {"LastUpdatedDateTimePicker", "Last updated :", 3, 2, 1},
}};

// Every checked entry, sorted ignoring case; entries that differ only in case both stay.
QStringList checkedSorted(const QList<CheckListEntry> &entries)
{
    QStringList texts;
    for (const CheckListEntry &entry : entries) {
        if (entry.checked)
            texts.append(entry.text);
    }
    // A stable sort keeps entries that compare equal ignoring case in the order the options list
    // them.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts;
}

void fillChoices(QComboBox *box, const QStringList &choices)
{
    // The shown text is kept across the refill; in an editable box it stays even when the new
    // choices lack it.
    const QString text = box->currentText();
    box->clear();
    box->addItems(choices);
    box->setCurrentText(text);
}

} // namespace

FingerprintDialog::FingerprintDialog(const Services &services, const Options &options, DefinitionFiles *definitions,
                                     QWidget *parent)
    : QDialog(parent), services_(services), options_(options)
{
    setObjectName(QStringLiteral("FingerprintDialog"));
    auto *grid = new QGridLayout;
    for (int i = 0; i < kFingerprintFieldCount; ++i) {
        const FieldPlace &place = kPlaces[std::size_t(i)];
        QWidget *field = nullptr;
        switch (Field(i)) {
        case Field::OSClass:
        case Field::DeviceType: {
            auto *box = new QComboBox(this);
            box->setEditable(true);
            // Typed text is not added to the list of choices.
            box->setInsertPolicy(QComboBox::NoInsert);
            connect(box, &QComboBox::currentTextChanged, this, [this] { changed_ = true; });
            (Field(i) == Field::OSClass ? osClass_ : deviceType_) = box;
            field = box;
            break;
        }
        case Field::LastUpdated:
            lastUpdated_ = new DatePicker(this);
            connect(lastUpdated_, &DatePicker::shownValueChanged, this, [this] { changed_ = true; });
            // Filtered so Delete can blank the date.
            lastUpdated_->installEventFilter(this);
            field = lastUpdated_;
            break;
        default: {
            auto *edit = new QLineEdit(this);
            connect(edit, &QLineEdit::textChanged, this, [this] { changed_ = true; });
            field = edit;
            break;
        }
        }
        field->setObjectName(QString::fromLatin1(place.name));
        fields_[std::size_t(i)] = field;
        auto *label = new QLabel(tr(place.label), this);
        label->setBuddy(field);
        // For example Comments, at place row 3 and column 0, has its label in grid row 6 and its
        // field in row 7.
        grid->addWidget(label, place.row * 2, place.column, 1, place.columnSpan);
        grid->addWidget(field, place.row * 2 + 1, place.column, 1, place.columnSpan);
    }
    // These casts depend on the default case having made a QLineEdit for these three fields.
    osUrl_ = static_cast<QLineEdit *>(fields_[std::size_t(Field::OSURL)]);
    deviceUrl_ = static_cast<QLineEdit *>(fields_[std::size_t(Field::DeviceURL)]);
    author_ = static_cast<QLineEdit *>(fields_[std::size_t(Field::Author)]);
    // Filtered so clicks on these fields can follow a URL or write a mail.
    for (QLineEdit *link : {osUrl_, deviceUrl_, author_})
        link->installEventFilter(this);
    for (int column = 0; column < 3; ++column)
        grid->setColumnMinimumWidth(column, 200);

    paneLabel_ = new QLabel(this);
    paneLabel_->setObjectName(QStringLiteral("ZulListView3Label"));
    pane_ = new ListView(this);
    pane_->setObjectName(QStringLiteral("ZulListView3"));
    pane_->setPrompts(services_.prompts);
    // The model reads the fingerprint held in copy_, which load rebuilds.
    paneModel_ = new TestListModel(&copy_, this);
    pane_->setModel(paneModel_);
    pane_->setMinimumHeight(160);
    paneLabel_->setBuddy(pane_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("NumberOfTestsLabel"));
    paneCommands_ = new TestCommands(TestEditContext{copy_, services_, options_}, pane_, paneModel_, this, definitions,
                                     TestCommands::Pane::FingerprintDialog);
    paneCommands_->setParent(this);
    createPaneMenu();
    // Every change of the pane counts as a change of the fingerprint.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(paneModel_, signal, this, [this] {
            changed_ = true;
            updateCountLabel();
        });
    connect(paneModel_, &QAbstractItemModel::dataChanged, this, [this] { changed_ = true; });
    connect(paneModel_, &QAbstractItemModel::modelReset, this, [this] {
        changed_ = true;
        updateCountLabel();
    });

    const DialogButtons buttons = addOkCancelButtons(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(paneLabel_);
    layout->addWidget(pane_, 1);
    layout->addWidget(count_);
    layout->addWidget(buttons.box);
    // A fixed dialog border: no resizing, no maximising.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Together with the fixed size constraint, this gives the dialog a border that cannot be
    // resized or maximised.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    // The eleven fields, OK, Cancel, then the test pane.
    QWidget *previous = fields_.front();
    for (QWidget *next : fields_) {
        if (next != previous)
            setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget *next :
         {static_cast<QWidget *>(ok_), static_cast<QWidget *>(cancel_), static_cast<QWidget *>(pane_)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

FingerprintDialog::~FingerprintDialog()
{
    // The pane's model refers to the copy, a member that goes before the children would.
    delete pane_;
    delete paneModel_;
}

void FingerprintDialog::createPaneMenu()
{
    paneMenu_ = TestMenu::create(pane_, QStringLiteral("PopupMenu3"), "Pane");
    connect(paneMenu_.menu, &QMenu::aboutToShow, this, &FingerprintDialog::updatePaneMenu);
    connect(paneMenu_.properties, &QAction::triggered, paneCommands_, &TestCommands::viewProperties);
    connect(paneMenu_.addModify, &QAction::triggered, paneCommands_, &TestCommands::addOrModify);
    connect(paneMenu_.find, &QAction::triggered, pane_, &ListView::find);
    // Index 0 is the only fingerprint in copy_, the one shown.
    connect(paneMenu_.clear, &QAction::triggered, this, [this] { copy_.clearTests(0); });
    connect(paneMenu_.remove, &QAction::triggered, this, &FingerprintDialog::deletePaneRows);
    connect(pane_, &ListView::listClicked, pane_, &ListView::findRefresh);
    connect(pane_, &ListView::listDoubleClicked, this, &FingerprintDialog::openPaneRow);
    pane_->setPopupMenu(paneMenu_.menu);
    pane_->installEventFilter(this);
}

void FingerprintDialog::updatePaneMenu()
{
    const ListPopupState state =
        dialogTestPopupState(paneModel_->rowCount(), pane_->selectedRowCount(), mode_ != Mode::View,
                             options_.handleDoubleClicksAsPropertiesDisplay);
    paneMenu_.apply(state);
}

void FingerprintDialog::openPaneRow()
{
    if (dialogTestDoubleClickAction(mode_ != Mode::View) == ListAction::Properties)
        paneCommands_->viewProperties();
    else
        paneCommands_->addOrModify();
}

// No question: the rows are the dialog's until its OK.
void FingerprintDialog::deletePaneRows()
{
    // Test indexes are removed from highest to lowest so that each removal leaves the remaining
    // ones in place: with 2 and 5 selected, 5 goes first and 2 still names the same test.
    std::vector<int> indexes = paneModel_->testIndexes(pane_->selectedRowsInOrder());
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    for (int index : indexes)
        copy_.removeTest(0, index);
}

bool FingerprintDialog::load(Mode mode, const Fingerprint &fingerprint, Category category)
{
    const QString lastUpdated = fingerprint.value(Field::LastUpdated);
    const std::optional<QDate> date = parseProgramDate(lastUpdated);
    // A date that does not parse is an error only when a fingerprint is shown as it is; in Add
    // mode the given fingerprint is not used, and an empty date is allowed. On this error nothing
    // in the dialog changes.
    if (mode != Mode::Add && !lastUpdated.isEmpty() && !date) {
        services_.prompts->error(notADateMessage(lastUpdated));
        return false;
    }
    mode_ = mode;
    setWindowTitle(mode == Mode::View     ? tr("Fingerprint Properties")
                   : mode == Mode::Modify ? tr("Modify Fingerprint")
                                          : tr("Add Fingerprint"));
    // The name field takes the focus first: hiding a focused OK would hand it to Cancel.
    fields_.front()->setFocus();
    setEditable(mode != Mode::View);
    if (mode != Mode::View) {
        fillChoices(osClass_, checkedSorted(options_.osClasses));
        fillChoices(deviceType_, checkedSorted(options_.deviceTypes));
    }

    Fingerprint shown;
    // A new fingerprint starts empty apart from the default author address from the options.
    if (mode == Mode::Add)
        shown.setValue(Field::Author, options_.defaultAuthorEmailAddress);
    else
        shown = fingerprint;
    for (int i = 0; i < kFingerprintFieldCount; ++i) {
        QWidget *field = fields_[std::size_t(i)];
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->setText(shown.value(Field(i)));
        else if (auto *box = qobject_cast<QComboBox *>(field))
            box->setCurrentText(shown.value(Field(i)));
    }
    // A fingerprint without a date shows none but holds today, as a new one does.
    lastUpdated_->setDate(date.value_or(services_.clock->today()));
    // Blank in View and Modify when the date is missing; in Add mode today's date is shown.
    lastUpdated_->setBlank(mode != Mode::Add && !date);

    DocumentHeader header;
    header.category = category;
    // The header's category decides whether the pane and count speak of tests or references.
    copy_.setHeader(header);
    // copy_ is cleared and given the shown fingerprint between the reset calls, so the pane
    // reloads once.
    copy_.beginReset();
    copy_.clearFingerprints();
    copy_.append(shown);
    copy_.endReset();
    paneModel_->displayTests(category, 0);
    paneLabel_->setText(category == Category::REPOSITORY ? tr("References :") : tr("Tests :"));
    updateCountLabel();
    updateLinkCursors();
    // Cleared last, since filling the fields above sets changed_ through their signals.
    changed_ = false;
    return true;
}

void FingerprintDialog::setEditable(bool editable)
{
    for (QWidget *field : fields_) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->setReadOnly(!editable);
        else
            field->setEnabled(editable);
    }
    // In View mode OK is hidden and Cancel becomes the default button, so Enter closes the dialog.
    ok_->setVisible(editable);
    setDefaultButton(editable ? ok_ : cancel_, {ok_, cancel_});
}

void FingerprintDialog::updateCountLabel()
{
    count_->setText(formatCount(paneModel_->rowCount()) +
                    (copy_.category() == Category::REPOSITORY ? tr(" reference(s)") : tr(" test(s)")));
}

// In view mode a link field that holds a link shows the hand: a click follows it.
void FingerprintDialog::updateLinkCursors()
{
    const bool view = mode_ == Mode::View;
    for (QLineEdit *field : {osUrl_, deviceUrl_}) {
        // The hand cursor marks a field whose click will follow a link; outside View mode every
        // field keeps the text cursor.
        const bool link = view && !extractUrl(field->text()).isEmpty();
        field->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    const bool address = view && !extractEmailAddress(author_->text()).isEmpty();
    author_->setCursor(address ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void FingerprintDialog::followLink(QLineEdit *field)
{
    if (field == author_) {
        const QString address = extractEmailAddress(field->text());
        // Only the mail types 0 and 1 compose a message; any other value does nothing.
        if (address.isEmpty() || (options_.emailType != 0 && options_.emailType != 1))
            return;
        const QString name = static_cast<QLineEdit *>(fields_.front())->text();
        // The message goes to the author's address with the subject "Fingerprint - " followed by
        // the fingerprint name.
        composeMail(MailMessage{address, QString(), QString(), tr("Fingerprint - ") + name, QString()},
                    options_.emailType, *services_.shell, *services_.prompts, *services_.clipboard);
        return;
    }
    const QString url = extractUrl(field->text());
    if (!url.isEmpty())
        shellOpen(*services_.shell, url);
}

bool FingerprintDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lastUpdated_) {
        // Delete takes the date away; a click on the picker brings it back.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
            mode_ != Mode::View) {
            lastUpdated_->setBlank(true);
            changed_ = true;
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == pane_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is not the pane's: it works the dialog's default button.
        switch (keyCommandOf(key->key(), key->modifiers(), paneModel_->rowCount(), ListPlace::DialogPane)) {
        case ListKeyCommand::FindNext:
            pane_->findNext();
            return true;
        case ListKeyCommand::Find:
            pane_->find();
            return true;
        case ListKeyCommand::Delete:
            if (mode_ != Mode::View)
                deletePaneRows();
            return true;
        case ListKeyCommand::Open:
        // Open and unmatched keys pass on, so Enter reaches the default button.
        case ListKeyCommand::None:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto *field = qobject_cast<QLineEdit *>(watched);
    // A double click follows the link in every mode, including edit modes where the cursor is the
    // text cursor.
    if (field && event->type() == QEvent::MouseButtonDblClick) {
        followLink(field);
        return true;
    }
    // A single click follows only where the hand cursor is shown, that is in View mode on a field
    // holding a link.
    if (field && event->type() == QEvent::MouseButtonRelease && field->cursor().shape() == Qt::PointingHandCursor)
        followLink(field);
    return QDialog::eventFilter(watched, event);
}

Fingerprint FingerprintDialog::fingerprint() const
{
    Fingerprint result;
    for (int i = 0; i < kFingerprintFieldCount; ++i) {
        QWidget *field = fields_[std::size_t(i)];
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            result.setValue(Field(i), edit->text());
        else if (auto *box = qobject_cast<QComboBox *>(field))
            result.setValue(Field(i), box->currentText());
    }
    // A blank picker writes an empty date; otherwise its date goes in as ISO text.
    result.setValue(Field::LastUpdated, lastUpdated_->isBlank() ? QString() : isoDate(lastUpdated_->date()));
    // The tests come from copy_, where the pane's commands edited them.
    result.tests() = copy_.at(0).tests();
    return result;
}

void FingerprintDialog::setLastUpdatedToday()
{
    lastUpdated_->setDate(services_.clock->today());
    lastUpdated_->setBlank(false);
}

bool FingerprintDialog::lastUpdatedIsToday() const
{
    // Compares the picker's date even when it is shown blank.
    return lastUpdated_->date() == services_.clock->today();
}

void FingerprintDialog::accept()
{
    const QString name = static_cast<QLineEdit *>(fields_.front())->text();
    // A name counts as taken only when adding and only when a nameTaken_ check was given.
    const bool taken = mode_ == Mode::Add && nameTaken_ && nameTaken_(name);
    const QString problem = fingerprintNameProblem(name, taken);
    // The dialog stays open on a name problem, so the user can correct it.
    if (!problem.isEmpty()) {
        services_.prompts->error(problem);
        return;
    }
    QDialog::accept();
}
