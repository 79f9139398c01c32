/*
 * Edits a FileProperties header: two date pickers that can be blank, three line edits for author
 * and editor, and one radio button per category from allCategories, grouped so that each button's
 * id is its category's id. setProperties copies a header into the widgets and properties reads
 * them back, the checked button giving the category; no checked button leaves the category empty.
 * The category buttons fill a three-column grid column by column, and the tab order runs from the
 * fields through the buttons to OK and Cancel.
 */
#include "gui/dialogs/file_properties_dialog.h"

#include "gui/widgets/date_picker.h"
#include "gui/widgets/dialog_buttons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FilePropertiesDialog::FilePropertiesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FilePropertiesDialog"));
    setWindowTitle(tr("File Properties"));

    created_ = new DatePicker(this);
    created_->setObjectName(QStringLiteral("CreatedDateTimePicker"));
    lastUpdated_ = new DatePicker(this);
    lastUpdated_->setObjectName(QStringLiteral("LastUpdatedDateTimePicker"));
    author_ = new QLineEdit(this);
    author_->setObjectName(QStringLiteral("AuthorEdit"));
    lastEditedBy_ = new QLineEdit(this);
    lastEditedBy_->setObjectName(QStringLiteral("LastEditedByEdit"));
    lastEditedWith_ = new QLineEdit(this);
    lastEditedWith_->setObjectName(QStringLiteral("LastEditedWithEdit"));

    auto *fields = new QFormLayout;
    fields->addRow(tr("Created :"), created_);
    fields->addRow(tr("Last updated :"), lastUpdated_);
    fields->addRow(tr("Author :"), author_);
    fields->addRow(tr("Last edited by :"), lastEditedBy_);
    fields->addRow(tr("Last edited with :"), lastEditedWith_);
    author_->setMinimumWidth(260);

    auto *datasetBox = new QGroupBox(tr("Dataset"), this);
    datasetBox->setObjectName(QStringLiteral("DatasetRadioGroup"));
    // Fifteen choices in one column would stand far below the fields: a grid under them,
    // filled column by column, leaves no empty area.
    auto *datasetLayout = new QGridLayout(datasetBox);
    datasets_ = new QButtonGroup(this);
    constexpr int kDatasetColumns = 3;
    // Rows are the category count divided by three, rounded up: with 15 categories, 5 rows.
    const int datasetRows = (int(allCategories().size()) + kDatasetColumns - 1) / kDatasetColumns;
    int index = 0;
    for (const CategoryInfo &info : allCategories()) {
        auto *button = new QRadioButton(info.keyText(), datasetBox);
        button->setObjectName(QStringLiteral("DatasetRadioButton") + info.keyText());
        // The category id becomes the button id, so checkedId can be turned back into a Category.
        datasets_->addButton(button, int(info.id));
        // Button i goes to row i mod rows and column i div rows, so with 5 rows buttons 0 to 4
        // fill the first column and 5 to 9 the second.
        datasetLayout->addWidget(button, index % datasetRows, index / datasetRows);
        ++index;
    }

    const DialogButtons buttons = addOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(datasetBox);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order as the fields stand: pickers, edits, the dataset choice, OK, Cancel.
    setTabOrder(created_, lastUpdated_);
    setTabOrder(lastUpdated_, author_);
    setTabOrder(author_, lastEditedBy_);
    setTabOrder(lastEditedBy_, lastEditedWith_);
    // first() and last() need at least one category button in the group.
    setTabOrder(lastEditedWith_, datasets_->buttons().first());
    setTabOrder(datasets_->buttons().last(), buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
}

void FilePropertiesDialog::setProperties(const FileProperties &properties)
{
    created_->setDate(properties.created);
    created_->setBlank(properties.createdBlank);
    lastUpdated_->setDate(properties.lastUpdated);
    lastUpdated_->setBlank(properties.lastUpdatedBlank);
    author_->setText(properties.author);
    lastEditedBy_->setText(properties.lastEditedBy);
    lastEditedWith_->setText(properties.lastEditedWith);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are set, allowing none to be checked when the header has no category.
    datasets_->setExclusive(false);
    for (QAbstractButton *button : datasets_->buttons())
        button->setChecked(properties.category && datasets_->id(button) == int(*properties.category));
    datasets_->setExclusive(true);
    // Each time the dialog is filled, the first picker takes the focus.
    created_->setFocus();
}

FileProperties FilePropertiesDialog::properties() const
{
    FileProperties properties;
    properties.created = created_->date();
    properties.createdBlank = created_->isBlank();
    properties.lastUpdated = lastUpdated_->date();
    properties.lastUpdatedBlank = lastUpdated_->isBlank();
    properties.author = author_->text();
    properties.lastEditedBy = lastEditedBy_->text();
    properties.lastEditedWith = lastEditedWith_->text();
    // checkedId is -1 when no button is checked, and the category then stays empty.
    if (datasets_->checkedId() >= 0)
        properties.category = Category(datasets_->checkedId());
    return properties;
}
