#pragma once

#include "core/platform/program_launcher.h"

#include <QString>

class ShellLinkError final : public ShellError {
    using ShellError::ShellError;
};

// Reads a desktop link to find its target: a symbolic link, or a freedesktop ".desktop" file
// of type Link (its URL) or Application (its program).
class ShellLink {
public:
    QString fileName;
    QString target;
    QString workingDir;
    QString arguments;
    QString description;
    QString iconFile;

    // Throws ShellLinkError with "Link not found." when fileName does not exist (a link whose
    // target vanished included) and "Read error." when it is no link.
    void read();
};

// Whether a dropped file is a link the editor follows.
bool isShellLink(const QString &fileName);
