/*
 * Replaces a file's contents in one atomic step, optionally keeping the old file as a backup, and
 * builds the message shown when writing fails. ReplaceFile first refuses a folder or a read-only
 * file, then makes the backup, then writes through QSaveFile. Only a successful commit changes the
 * target.
 */
#include "components/file_replace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// ".~" goes in front of the extension: "dir/a.txt" becomes "dir/a.~txt", "dir/a" becomes "dir/a.~"
// and ".profile" becomes ".~profile". Only the last dot of the file name counts, never a dot in
// the folder part.
QString BackupFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype nameStart = fileName.size() - name.size();
    if (dot < 0)
        return fileName + QLatin1StringView(".~");
    return fileName.left(nameStart + dot) + QLatin1StringView(".~") + name.mid(dot + 1);
}

namespace {

bool IsReadOnlyFile(const QFileInfo &info)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A file counts as read-only when it is not writable for this process or has no write bit for
    // anyone.
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

bool WriteAtomically(const QString &fileName, QByteArrayView bytes, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A short write cancels the save, so the target keeps its old contents.
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool ReplaceFile(const QString &fileName, QByteArrayView bytes, Backup backup, QString *error)
{
    QString reason;
    const QFileInfo info(fileName);
    if (info.exists()) {
        if (info.isDir()) {
            reason = QCoreApplication::translate("ReplaceFile", "It is a folder.");
        } else if (IsReadOnlyFile(info)) {
            reason = QCoreApplication::translate("ReplaceFile", "The file is read-only.");
        } else if (backup == Backup::CopyExisting) {
            const QString backupName = BackupFileName(fileName);
            // The old backup is removed first because QFile::copy does not overwrite. A failed
            // backup does not stop the write.
            QFile::remove(backupName);
            QFile::copy(fileName, backupName);
        }
    }
    // An empty reason means the checks passed; the atomic write then fills reason itself on
    // failure.
    if (reason.isEmpty() && WriteAtomically(fileName, bytes, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

QString FileWriteErrorMessage(const QString &fileName, const QString &reason)
{
    // The path and the reason are separated by a carriage return.
    return QCoreApplication::translate("ReplaceFile", "Can't write the file \"%1\".\r%2").arg(fileName, reason);
}
