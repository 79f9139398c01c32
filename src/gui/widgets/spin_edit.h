#pragma once

#include <QWidget>

class QLineEdit;
class QSpinBox;

// An edit that takes digits only, joined to a spin button within a range. The edit's text is
// the value, so it can also be empty or out of range, as a dialog's validation expects to see.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    // The edit and the spin button are named name + "Edit" and name + "UpDown".
    SpinEdit(const QString &name, int minimum, int maximum, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setReadOnly(bool readOnly);
    QLineEdit *edit() const { return edit_; }
    // Up and Down in the edit, as the spin button's arrows: the value moves within the range.
    void stepBy(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
    QSpinBox *upDown_;
};
