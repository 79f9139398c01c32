#pragma once

#include <QDateEdit>

// A date edit that can show nothing: a missing date is shown blank while the control still
// holds a date (today), as the dialogs expect. What it stands for is always what it shows:
// any click on it, and any key that would change the date, shows the date again first.
// Tab leaves it as one stop; its year, month and day are reached with the arrow keys.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    void setBlank(bool blank);
    bool isBlank() const { return blank_; }

signals:
    // What the picker shows changed: another date, or the date hidden or shown again. Not
    // raised when the edit merely re-reads its text (Enter, leaving it).
    void shownValueChanged();

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void stepBy(int steps) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDate();

    bool blank_ = false;
    QDate lastDate_;
};
