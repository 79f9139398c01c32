#pragma once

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
