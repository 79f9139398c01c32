#pragma once

#include "core/platform/program_launcher.h"

#include <QString>

class EZulShellLink final : public EZulError {
    using EZulError::EZulError;
};

// Reads a desktop link to find its target: a symbolic link, or a freedesktop ".desktop" file
// of type Link (its URL) or Application (its program).
class TZulShellLink {
public:
    QString FileName;
    QString Target;
    QString WorkingDir;
    QString Arguments;
    QString Description;
    QString IconFile;

    // Throws EZulShellLink with "Link not found." when FileName does not exist (a link whose
    // target vanished included) and "Read error." when it is no link.
    void Read();
};

// Whether a dropped file is a link the editor follows.
bool IsShellLink(const QString &fileName);
