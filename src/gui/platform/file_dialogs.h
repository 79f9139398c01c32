#pragma once

#include <QString>

class QWidget;

// The open and save dialogs, behind an interface so tests can choose the files.
struct FileDialogRequest {
    QString title;
    QString folder;       // initial folder
    QString proposedName; // file name without folder, may be empty
    QString filter;       // Qt form: "XML files (*.xml);;All files (*.*)"
    QString defaultSuffix;
    bool confirmOverwrite = true; // save dialogs only
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
};
