#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// The backup name of a file: "." + "~" + the extension without its dot replaces the
// extension (fp.xml gives fp.~xml; a name without extension gets ".~").
QString backupFileName(const QString &fileName);

enum class Backup { None, CopyExisting };

// The one way the program replaces a file: writes and flushes the bytes to a temporary file
// in the same folder; only then, when asked, the current file becomes the backup (an older
// backup is replaced; a backup that cannot be made does not stop the save) and the new file
// takes its place, by renames, so a large file is never copied. A crash or a full disk never
// leaves a half-written file, a failed write leaves the file and its previous backup as they
// were, and the file and its backup are never one file. A file nobody may write to is
// refused. On failure returns false with the reason in *error.
bool replaceFile(const QString &fileName, QByteArrayView bytes, Backup backup, QString *error);

// As above, with the content streamed by write(device); write returns false on failure.
// Large files are written this way so they are never held in memory whole.
bool replaceFileWith(const QString &fileName, const std::function<bool(QIODevice &)> &write, Backup backup,
                     QString *error);

// The steps of a replace after the new content is written and flushed. A test hook sees
// each; returning false fails the replace there as a failing system call would.
enum class ReplaceStep {
    Written, // the new content is complete in the temporary file; nothing else has changed
    InPlace, // the new content has the file's name; the previous content is not yet the backup
};
using ReplaceStepHook = std::function<bool(ReplaceStep)>;
// Installs the hook for the replaces that follow (an empty function removes it).
void setReplaceStepHook(ReplaceStepHook hook);

// Why a name given as a file to read is none: "It is a folder." or "The file does not exist."
QString notAFileReason(const QString &fileName);

// Writes all of bytes; false when a write fails, with the reason in device.errorString().
bool writeAll(QIODevice &device, QByteArrayView bytes);

// "Can't write the file "<name>".\r<reason>"
QString fileWriteErrorMessage(const QString &fileName, const QString &reason);
