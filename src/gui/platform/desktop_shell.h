#pragma once

#include "core/platform/shell.h"

// The editor's shell: documents and URLs open through the desktop's associations.
class DesktopShell final : public ProcessShell {
public:
    bool open(const QString &fileOrUrl) override;
};
