/*
 * Builds one category's test dialog from its form description. Each form entry becomes one control
 * in a form layout, and the Control records keep the form entry and its widgets together in that
 * order. setValues and values exchange one string per control by index, so both follow the form's
 * control order. setMode switches between the editable Add and Modify modes and the read-only
 * View, and updatePickerButtons shows a picker button only while editing and when the field type
 * drop-down names a type that picker serves. accept runs the category's checks before closing.
 */
#include "gui/dialogs/test_dialog.h"

#include "core/platform/user_prompts.h"
#include "core/text/program_dates.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/dialog_buttons.h"
#include "gui/widgets/spin_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Per kind, an edit or picker edit sets edit, a spin edit sets both spin and edit, a drop-down
// sets list and a date picker sets date.
struct TestDialog::Control {
    const TestControl *form = nullptr;
    QWidget *widget = nullptr;
    QLineEdit *edit = nullptr; // edits, picker edits and the edit of a spin edit
    SpinEdit *spin = nullptr;
    QComboBox *list = nullptr;
    DatePicker *date = nullptr;
    QAction *picker = nullptr;
};

TestDialog::TestDialog(Category category, UserPrompts &prompts, QWidget *parent)
    : QDialog(parent), category_(category), prompts_(prompts)
{
    // The object name carries the category's key text, so each category's dialog gets its own
    // name.
    setObjectName(QStringLiteral("TestDialog") + infoOf(category).keyText());
    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const TestForm &form = testFormOf(category);
    for (const TestControl &entry : form.controls) {
        Control control;
        control.form = &entry;
        const QString name = QString::fromLatin1(entry.name);
        switch (entry.kind) {
        case ControlKind::Edit:
        case ControlKind::PickerEdit:
            control.edit = new QLineEdit(this);
            control.edit->setObjectName(name);
            control.widget = control.edit;
            if (entry.kind == ControlKind::PickerEdit) {
                // A picker edit gets a trailing action button; pressing it emits pickerRequested
                // with the picker kind and this edit, leaving the choice to whoever listens.
                control.picker = control.edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                         QLineEdit::TrailingPosition);
                control.picker->setObjectName(name + QStringLiteral("Button"));
                connect(control.picker, &QAction::triggered, this,
                        [this, picker = entry.picker, edit = control.edit] { emit pickerRequested(picker, edit); });
            }
            break;
        case ControlKind::SpinEdit:
            // chopped(4) drops the last four characters of the form's name before the spin edit is
            // built with it.
            control.spin = new SpinEdit(name.chopped(4), entry.minimum, entry.maximum, this);
            control.edit = control.spin->edit();
            control.widget = control.spin;
            break;
        case ControlKind::DropDown:
            control.list = new QComboBox(this);
            control.list->setObjectName(name);
            for (const char *text : entry.entries)
                control.list->addItem(QString::fromUtf8(text));
            control.widget = control.list;
            // The drop-down holding the category's named field type is kept, and each change of it
            // decides again which picker buttons show.
            if (infoOf(category).namedField && entry.field == infoOf(category).namedField->typeField) {
                fieldType_ = control.list;
                connect(fieldType_, &QComboBox::currentIndexChanged, this, &TestDialog::updatePickerButtons);
            }
            break;
        case ControlKind::DatePicker:
            control.date = new DatePicker(this);
            control.date->setObjectName(name);
            control.widget = control.date;
            break;
        }
        fields->addRow(tr(entry.label), control.widget);
        controls_.push_back(control);
    }
    // Widened only after all rows exist; the edits inside spin edits keep their own size.
    for (Control &control : controls_) {
        if (control.edit && control.form->kind != ControlKind::SpinEdit)
            control.edit->setMinimumWidth(320);
    }

    const DialogButtons buttons = addOkCancelButtons(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TestDialog::~TestDialog() = default;

void TestDialog::setVendorLookup(std::function<QString(const QString &)> lookUp)
{
    // Every MAC address edit gets the hook, and the tooltip is computed again on each text change.
    for (Control &control : controls_) {
        if (control.form->field != TestField::MACAddress)
            continue;
        // Typing and loading a row both change the text.
        connect(control.edit, &QLineEdit::textChanged, control.edit,
                [edit = control.edit, lookUp](const QString &text) { edit->setToolTip(lookUp(text)); });
    }
}

void TestDialog::setMode(DialogMode mode)
{
    mode_ = mode;
    setWindowTitle(testDialogCaption(category_, mode));
    const bool editing = mode != DialogMode::View;
    for (Control &control : controls_) {
        // Spin edits come before plain edits because a spin control also has edit set, and the
        // spin sets its own read-only state.
        if (control.spin)
            control.spin->setReadOnly(!editing);
        else if (control.edit)
            control.edit->setReadOnly(!editing);
        // Drop-downs and date pickers have no read-only state, so View disables them instead.
        if (control.list || control.date)
            control.widget->setEnabled(editing);
    }
    // The first field takes the focus first: hiding a focused OK would hand it to Cancel.
    if (!controls_.empty())
        controls_.front().widget->setFocus();
    ok_->setVisible(editing);
    // With OK hidden in View, Cancel becomes the default button.
    setDefaultButton(editing ? ok_ : cancel_, {ok_, cancel_});
    updatePickerButtons();
}

void TestDialog::updatePickerButtons()
{
    for (Control &control : controls_) {
        if (!control.picker)
            continue;
        // An empty type list means the picker serves every type; otherwise the type drop-down's
        // current text must equal one of the listed types exactly, and with no type drop-down the
        // button stays hidden.
        const auto types = control.form->pickerForTypes;
        const bool forType =
            types.empty() || (fieldType_ && std::any_of(types.begin(), types.end(), [this](const char *type) {
                                  return fieldType_->currentText() == QLatin1StringView(type);
                              }));
        control.picker->setVisible(mode_ != DialogMode::View && forType);
    }
}

void TestDialog::setValues(const QStringList &values)
{
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control &control = controls_[i];
        // value() gives an empty string past the end of the list, so a short list blanks the
        // remaining controls.
        const QString value = values.value(qsizetype(i));
        if (control.spin) {
            control.spin->setText(value);
        } else if (control.edit) {
            control.edit->setText(value);
        } else if (control.list) {
            // A value that is not among the entries makes findText return -1, which leaves the
            // drop-down with no selection; values() then returns an empty string for it.
            control.list->setCurrentIndex(control.list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        } else if (control.date) {
            // A value that does not parse as a date shows today's date but marks the picker blank,
            // so values() returns an empty string for it while it stays blank.
            const std::optional<QDate> date = parseProgramDate(value);
            control.date->setDate(date.value_or(QDate::currentDate()));
            control.date->setBlank(!date);
        }
    }
    // Called here too because setting the type drop-down to the index it already had emits no
    // change signal.
    updatePickerButtons();
}

QStringList TestDialog::values() const
{
    QStringList values;
    for (const Control &control : controls_) {
        // A spin control's text comes through its edit; one string per control keeps the indexes
        // aligned with setValues.
        if (control.edit)
            values.append(control.edit->text());
        else if (control.list)
            values.append(control.list->currentIndex() < 0 ? QString() : control.list->currentText());
        else if (control.date)
            values.append(control.date->isBlank() ? QString() : isoDate(control.date->date()));
    }
    return values;
}

void TestDialog::accept()
{
    // On a problem the dialog stays open with the user's entries; only values that pass the check
    // close it.
    const QString problem = validateTestValues(category_, values());
    if (!problem.isEmpty()) {
        prompts_.error(problem);
        return;
    }
    QDialog::accept();
}
