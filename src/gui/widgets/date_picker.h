#pragma once

#include <QDateEdit>

// A date edit that can show nothing: a missing date is shown blank while the control still
// holds a date (today), as the dialogs expect. Clicking it or picking a date shows it again.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    void setBlank(bool blank);
    bool isBlank() const { return blank_; }

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool blank_ = false;
};
