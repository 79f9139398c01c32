#pragma once

#include "core/model/test_form.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class DatePicker;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class SpinEdit;
class UserPrompts;

// The dialog of one category's tests, built from its form: one control per value in tab
// order, the captions and states of the three modes, and the checks of OK.
class TestDialog : public QDialog {
    Q_OBJECT
public:
    TestDialog(Category category, UserPrompts &prompts, QWidget *parent = nullptr);
    ~TestDialog() override;

    Category category() const { return category_; }
    // Caption and control states: view is read-only with only Cancel.
    void setMode(DialogMode mode);
    // The control values in control order (see loadedControlValues and defaultControlValues).
    void setValues(const QStringList &values);
    QStringList values() const;
    // The MAC address edit's tooltip names the vendor this returns for its text.
    void setVendorLookup(std::function<QString(const QString &)> lookUp);

signals:
    // A picker button was pressed; the pickers edit the control's text.
    void pickerRequested(Picker picker, QLineEdit *edit);

protected:
    void accept() override;

private:
    struct Control;
    void updatePickerButtons();

    Category category_;
    UserPrompts &prompts_;
    DialogMode mode_ = DialogMode::Add;
    std::vector<Control> controls_;
    QComboBox *fieldType_ = nullptr; // the DHCP and DHCPv6 field type, which governs the picker
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
