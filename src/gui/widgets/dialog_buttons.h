#pragma once

#include <initializer_list>

class QDialog;
class QDialogButtonBox;
class QPushButton;

// The "OK" (default) and "Cancel" buttons every dialog of the program ends with, named
// "OKButton" and "CancelButton" and wired to accept and reject.
struct DialogButtons {
    QDialogButtonBox *box;
    QPushButton *ok;
    QPushButton *cancel;
};
DialogButtons addOkCancelButtons(QDialog *dialog);

// Makes the button the dialog's default one (Enter presses it) and the others not. A button
// that was default only because it had the focus becomes the dialog's own default too.
void setDefaultButton(QPushButton *button, std::initializer_list<QPushButton *> buttons);
