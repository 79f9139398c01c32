#include "core/platform/file_replace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

ReplaceStepHook &stepHook()
{
    static ReplaceStepHook hook;
    return hook;
}

bool reachStep(ReplaceStep step)
{
    const ReplaceStepHook &hook = stepHook();
    return !hook || hook(step);
}

QString systemError(int code)
{
    return qt_error_string(code);
}

bool isReadOnlyFile(const QFileInfo &info)
{
    constexpr auto kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

// A new file beside target, hidden, that no other writer uses.
bool createTemporary(QFile &file, const QString &target, QString *error)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QLatin1StringView("/.") + info.fileName() + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(stem + QString::number(QRandomGenerator::global()->generate(), 36) +
                         QLatin1StringView(".tmp"));
        // Unbuffered: the writers hand over large pieces anyway, and a failing write reports
        // the system's reason at once instead of in a late flush.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(file.fileName()))
            break;
    }
    *error = file.errorString();
    return false;
}

// Writes, flushes to the disk and closes the temporary file; false with the reason.
bool writeTemporary(QFile &file, const std::function<bool(QIODevice &)> &write, QString *error)
{
    if (!write(file) || !file.flush()) {
        *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    if (::fdatasync(file.handle()) != 0) {
        *error = systemError(errno);
        return false;
    }
#endif
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = systemError(errno);
    return false;
#else
    QFile::remove(to);
    QFile file(from);
    if (file.rename(to))
        return true;
    *error = file.errorString();
    return false;
#endif
}

enum class Exchange { Done, Unsupported, Failed };

// Swaps the two names in one step, so the file's name is never missing.
Exchange exchange(const QString &a, const QString &b, QString *error)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                    RENAME_EXCHANGE) == 0)
        return Exchange::Done;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return Exchange::Unsupported;
    *error = systemError(errno);
    return Exchange::Failed;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(error);
    return Exchange::Unsupported;
#endif
}

// The new content (in temporary) becomes target; the previous content becomes the backup.
bool moveIntoPlaceWithBackup(const QString &temporary, const QString &target, QString *error)
{
    const QString backupName = backupFileName(target);
    switch (exchange(temporary, target, error)) {
    case Exchange::Done:
        // The previous content now has the temporary name; the older backup is replaced only
        // now that the save has succeeded.
        if (!reachStep(ReplaceStep::InPlace) || !renameOver(temporary, backupName, error))
            QFile::remove(temporary); // a backup that cannot be made does not undo the save
        return true;
    case Exchange::Failed:
        return false;
    case Exchange::Unsupported:
        break;
    }
    // Without an atomic exchange the name is missing for a moment between two renames, and
    // the previous backup is set aside until the new file is in place.
    const QString aside = temporary + QLatin1StringView(".previous");
    const bool hadBackup = QFileInfo::exists(backupName);
    if (hadBackup && !renameOver(backupName, aside, error))
        return false;
    const auto restoreBackup = [&] {
        if (hadBackup)
            renameOver(aside, backupName, error);
    };
    if (!renameOver(target, backupName, error)) {
        restoreBackup();
        return false;
    }
    if (!renameOver(temporary, target, error)) {
        renameOver(backupName, target, error);
        restoreBackup();
        return false;
    }
    reachStep(ReplaceStep::InPlace);
    QFile::remove(aside);
    return true;
}

bool writeAndReplace(const QString &target, const std::function<bool(QIODevice &)> &write, bool backup, QString *error)
{
    QFile file;
    if (!createTemporary(file, target, error))
        return false;
    const QString temporary = file.fileName();
    const QFileInfo info(target);
    if (info.exists())
        file.setPermissions(info.permissions());
    const bool placed = writeTemporary(file, write, error) && reachStep(ReplaceStep::Written) &&
                        (backup && info.exists() ? moveIntoPlaceWithBackup(temporary, target, error)
                                                 : renameOver(temporary, target, error));
    if (!placed) {
        file.close();
        QFile::remove(temporary);
        if (error->isEmpty())
            *error = systemError(EIO);
    }
    return placed;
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
    // A link is followed: the file it names is replaced, and the link stays.
    const QString target =
        info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : fileName;
    if (info.exists()) {
        if (info.isDir())
            reason = QCoreApplication::translate("ReplaceFile", "It is a folder.");
        else if (isReadOnlyFile(info))
            reason = QCoreApplication::translate("ReplaceFile", "The file is read-only.");
    }
    if (reason.isEmpty() && writeAndReplace(target, write, backup == Backup::CopyExisting, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

void setReplaceStepHook(ReplaceStepHook hook)
{
    stepHook() = std::move(hook);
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
