#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// The backup name of a file: "." + "~" + the extension without its dot replaces the
// extension (fp.xml gives fp.~xml; a name without extension gets ".~").
QString backupFileName(const QString &fileName);

enum class Backup { None, CopyExisting };

// The one way the program replaces a file: optionally copies the existing file to its backup
// name (a failed copy does not stop the write), then writes the bytes to a temporary file in
// the same folder and renames it over the target, so a crash or a full disk never leaves a
// half-written file. A file nobody may write to is refused. On failure returns false with
// the reason in *error and leaves the previous file as it was.
bool replaceFile(const QString &fileName, QByteArrayView bytes, Backup backup, QString *error);

// As above, with the content streamed by write(device); write returns false on failure.
// Large files are written this way so they are never held in memory whole.
bool replaceFileWith(const QString &fileName, const std::function<bool(QIODevice &)> &write, Backup backup,
                     QString *error);

// Why a name given as a file to read is none: "It is a folder." or "The file does not exist."
QString notAFileReason(const QString &fileName);

// Writes all of bytes; false when a write fails, with the reason in device.errorString().
bool writeAll(QIODevice &device, QByteArrayView bytes);

// "Can't write the file "<name>".\r<reason>"
QString fileWriteErrorMessage(const QString &fileName, const QString &reason);
