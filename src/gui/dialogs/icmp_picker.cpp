/*
 * Builds the ICMP type and code picker: a type combo box and a code combo box in a fixed-size form
 * with OK and Cancel. load fills the types and selects the one whose code matches the given type.
 * Each time a type is activated, the code list is refilled for that type. type() and code() read
 * the chosen entries back through codeOfEntry.
 */
#include "gui/dialogs/icmp_picker.h"

#include "core/lists/picker_lists.h"
#include "gui/widgets/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

IcmpPicker::IcmpPicker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ICMPTypeAndCodePicker"));
    setWindowTitle(tr("ICMP Type and Code Picker"));
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("ICMPTypeComboBox"));
    codes_ = new QComboBox(this);
    codes_->setObjectName(QStringLiteral("ICMPCodeComboBox"));
    for (QComboBox *box : {types_, codes_})
        box->setMinimumWidth(420);
    connect(types_, &QComboBox::activated, this, &IcmpPicker::fillCodes);

    auto *fields = new QFormLayout;
    fields->addRow(tr("ICMP type :"), types_);
    fields->addRow(tr("ICMP code :"), codes_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(addOkCancelButtons(this).box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void IcmpPicker::load(const QStringList &typeEntries, const QString &type, const QString &code)
{
    types_->clear();
    types_->addItems(typeEntries);
    // chosen stays -1 when no entry matches, so the type box shows no selection and type() returns
    // an empty string.
    int chosen = -1;
    // The type is matched ignoring case, and the first matching entry wins.
    for (int i = 0; i < typeEntries.size() && chosen < 0; ++i) {
        if (codeOfEntry(typeEntries[i]).compare(type, Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    types_->setCurrentIndex(chosen);
    // Called directly because setCurrentIndex does not emit activated, and the code list must
    // follow the type before the code is looked up.
    fillCodes();
    for (int i = 0; i < codes_->count(); ++i) {
        // Unlike the type, the code is matched case-sensitively; without a match the first code
        // set by fillCodes stays chosen.
        if (codeOfEntry(codes_->itemText(i)) == code) {
            codes_->setCurrentIndex(i);
            break;
        }
    }
}

void IcmpPicker::fillCodes()
{
    codes_->clear();
    codes_->addItems(icmpCodeEntries(type()));
    // A type change always resets the choice to the first code, so an earlier code never carries
    // over to another type.
    codes_->setCurrentIndex(0);
}

QString IcmpPicker::type() const
{
    return types_->currentIndex() < 0 ? QString() : codeOfEntry(types_->currentText());
}

QString IcmpPicker::code() const
{
    return codeOfEntry(codes_->currentText());
}
