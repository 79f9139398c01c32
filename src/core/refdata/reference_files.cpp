/*
 * Reads reference files under a size ceiling and puts the shipped definition files where they are
 * expected. copyShippedFile copies one file only when the target is absent and the source exists.
 * provideSharedDefinitionFiles does this for each shipped name, and loadOnFirstUse does it for one
 * component before its first initialize. dataFileListPath prefers the user's folder over the
 * shipped one.
 */
#include "core/refdata/reference_files.h"

#include "core/refdata/flat_file.h"
#include "core/text/text_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kDataFileList = QStringLiteral("Tessaly.def");

// Copies the shipped file name into folder unless the folder has it already.
bool copyShippedFile(const QString &shippedFolder, const QString &folder, const QString &name, QString *error)
{
    const QString source = withTrailingSlash(shippedFolder) + name;
    const QString target = withTrailingSlash(folder) + name;
    // An existing target is left untouched, and a missing source is no error.
    if (QFileInfo::exists(target) || !QFileInfo::exists(source))
        return true;
    // mkpath makes every missing folder on the way; QFile::copy refuses to overwrite a file.
    if (!QDir().mkpath(withTrailingSlash(folder)) || !QFile::copy(source, target)) {
        if (error)
            *error = QCoreApplication::translate("ReferenceFiles", "Cannot copy \"%1\" to \"%2\".").arg(source, target);
        return false;
    }
    // The copy belongs to the user now: keep it writable even when the installed file is not.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return true;
}

} // namespace

bool readReferenceFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read one byte past the limit so a file that grows meanwhile is caught too. The first
    // read asks for the file's size only: read(n) reserves n bytes up front.
    *bytes = file.read(std::min(file.size(), kMaxReferenceFileSize) + 1);
    if (bytes->size() <= kMaxReferenceFileSize && !file.atEnd())
        bytes->append(file.read(kMaxReferenceFileSize + 1 - bytes->size()));
    // More than the limit means at least one byte past it, so the file is refused whole.
    if (bytes->size() > kMaxReferenceFileSize) {
        bytes->clear();
        *error = QCoreApplication::translate("ReferenceFiles", "The file is larger than %1 MB.")
                     .arg(kMaxReferenceFileSize / (1024 * 1024));
        return false;
    }
    // An error after a partial read still fails, so truncated data is never returned as true.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QStringList shippedDefinitionFileNames()
{
    return {QStringLiteral("DHCPOptions.def"), QStringLiteral("DHCPv6Options.def"), QStringLiteral("ICMPTypes.def"),
            QStringLiteral("Vendors.def"),     QStringLiteral("OSClasses.def"),     QStringLiteral("DeviceTypes.def")};
}

bool provideSharedDefinitionFiles(const QString &shippedFolder, const QString &commonDefFilesPath, QString *error)
{
    bool ok = true;
    for (const QString &name : shippedDefinitionFileNames())
        ok = copyShippedFile(shippedFolder, commonDefFilesPath, name, error) && ok;
    return ok;
}

QString dataFileListPath(const QString &defFilesPath, const QString &shippedFolder)
{
    const QString own = withTrailingSlash(defFilesPath) + kDataFileList;
    // An empty defFilesPath always falls through to the shipped folder.
    if (!defFilesPath.isEmpty() && QFileInfo::exists(own))
        return own;
    return withTrailingSlash(shippedFolder) + kDataFileList;
}

bool loadOnFirstUse(FlatFile &file, const QString &shippedFolder, QString *error)
{
    // A count of 0 or more means the component was already initialized or given rows, so it is
    // never reloaded here.
    if (file.count() >= 0)
        return true;
    const QFileInfo target(file.fileName);
    bool ok = true;
    // Only shipped names are copied, into the component's own folder; any other file is read as it
    // is.
    if (shippedDefinitionFileNames().contains(target.fileName()))
        ok = copyShippedFile(shippedFolder, target.absolutePath(), target.fileName(), error);
    // initialize runs even after a failed copy. It writes *error only when it fails itself, so the
    // copy's reason otherwise survives.
    return file.initialize(error) && ok;
}
