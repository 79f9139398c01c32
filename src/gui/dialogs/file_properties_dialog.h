#pragma once

#include "core/model/file_properties.h"

#include <QDialog>

class DatePicker;
class QButtonGroup;
class QLineEdit;

// "File Properties": the header of the document, also asked for by New.
class FilePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilePropertiesDialog(QWidget *parent = nullptr);

    void setProperties(const FileProperties &properties);
    FileProperties properties() const;

private:
    DatePicker *created_;
    DatePicker *lastUpdated_;
    QLineEdit *author_;
    QLineEdit *lastEditedBy_;
    QLineEdit *lastEditedWith_;
    QButtonGroup *datasets_;
};
