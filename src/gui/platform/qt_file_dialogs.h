#pragma once

#include "core/platform/file_dialogs.h"

// Qt's file dialogs, over the program's active window.
class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
};
