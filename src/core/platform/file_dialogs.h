#pragma once

#include <QString>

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
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;
};
