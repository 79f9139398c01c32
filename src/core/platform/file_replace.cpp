#include "core/platform/file_replace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString backupFileName(const QString &fileName)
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

bool isReadOnlyFile(const QFileInfo &info)
{
    constexpr auto kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

// The previous version under the backup name. A hard link costs nothing and stays the old
// content, because the new version arrives as a new file renamed over the name; where links
// are not possible the file is copied.
void makeBackup(const QString &fileName)
{
    const QString backupName = backupFileName(fileName);
    QFile::remove(backupName);
#ifdef Q_OS_UNIX
    const QString target = QFileInfo(fileName).canonicalFilePath();
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backupName).constData()) == 0)
        return;
#endif
    QFile::copy(fileName, backupName);
}

bool writeAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &write, QString *error)
{
    QSaveFile file(fileName);
    // Unbuffered: the writers hand over large pieces anyway, and a failing write reports the
    // system's reason at once instead of in a late flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    if (!write(file)) {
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

bool writeAll(QIODevice &device, QByteArrayView bytes)
{
    // A short write (the disk filled up) leaves no error on the device; writing the rest
    // fails with the system's reason.
    while (!bytes.isEmpty()) {
        const qint64 written = device.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

bool replaceFile(const QString &fileName, QByteArrayView bytes, Backup backup, QString *error)
{
    return replaceFileWith(
        fileName, [bytes](QIODevice &device) { return writeAll(device, bytes); }, backup, error);
}

bool replaceFileWith(const QString &fileName, const std::function<bool(QIODevice &)> &write, Backup backup,
                     QString *error)
{
    QString reason;
    const QFileInfo info(fileName);
    if (info.exists()) {
        if (info.isDir()) {
            reason = QCoreApplication::translate("ReplaceFile", "It is a folder.");
        } else if (isReadOnlyFile(info)) {
            reason = QCoreApplication::translate("ReplaceFile", "The file is read-only.");
        } else if (backup == Backup::CopyExisting) {
            makeBackup(fileName);
        }
    }
    if (reason.isEmpty() && writeAtomically(fileName, write, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

QString notAFileReason(const QString &fileName)
{
    return QFileInfo(fileName).isDir() ? QCoreApplication::translate("ReplaceFile", "It is a folder.")
                                       : QCoreApplication::translate("ReplaceFile", "The file does not exist.");
}

QString fileWriteErrorMessage(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate("ReplaceFile", "Can't write the file \"%1\".\r%2").arg(fileName, reason);
}
