#include "gui/widgets/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

DialogButtons addOkCancelButtons(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(dialog);
    QPushButton *ok = box->addButton(QDialog::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton *cancel = box->addButton(QDialog::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return {box, ok, cancel};
}

void setDefaultButton(QPushButton *button, std::initializer_list<QPushButton *> buttons)
{
    // A focused button is default already, and setDefault(true) on it would not record it as
    // the dialog's own: its focus leaving would then bring back the previous default.
    for (QPushButton *each : buttons)
        each->setDefault(false);
    button->setDefault(true);
}
