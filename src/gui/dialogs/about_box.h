#pragma once

#include <QDialog>

// Program, version, Qt and system information, memory in use and the project's link.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};
