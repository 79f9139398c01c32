/*
 * Locates, reads and installs the reference definition files. ShippedDataFolder finds the
 * installed data folder by looking for the data file list. ProvideSharedDefinitionFiles copies the
 * shipped definition files into a shared folder without overwriting copies that are already there.
 * DataFileListPath prefers a list in the user's folder over the shipped one, and ReadReferenceFile
 * loads a single file up to a size limit.
 */
#include "refdata/reference_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Name of the data file list. Its presence also marks a folder as the shipped data folder.
const QString kDataFileList = QStringLiteral("Tessaly.def");

QString WithSlash(const QString &folder)
{
    // An empty folder becomes "/".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

bool ReadReferenceFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read one byte past the limit so a file that grows meanwhile is caught too.
    *bytes = file.read(kMaxReferenceFileSize + 1);
    // Example with a limit of L bytes: a file of exactly L bytes passes, while any larger file
    // yields L + 1 bytes and fails here. The MB figure is L divided by 1024 × 1024, rounded down.
    if (bytes->size() > kMaxReferenceFileSize) {
        bytes->clear();
        *error = QCoreApplication::translate("ReferenceFiles", "The file is larger than %1 MB.")
                     .arg(kMaxReferenceFileSize / (1024 * 1024));
        return false;
    }
    // The read error is checked only after the size check. On such an error, whatever bytes were
    // read stay in *bytes.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QStringList ShippedDefinitionFileNames()
{
    return {QStringLiteral("DHCPOptions.def"), QStringLiteral("DHCPv6Options.def"), QStringLiteral("ICMPTypes.def"),
            QStringLiteral("Vendors.def"),     QStringLiteral("OSClasses.def"),     QStringLiteral("DeviceTypes.def")};
}

QString ShippedDataFolder(const QString &programFolder)
{
    // The candidates are tried in order: a data folder beside the program, then a share folder one
    // level up. cleanPath folds the ".." away and drops the trailing slash, which is added back.
    const QString candidates[] = {programFolder + QStringLiteral("/data/"),
                                  programFolder + QStringLiteral("/../share/tessaly/")};
    for (const QString &folder : candidates) {
        if (QFileInfo::exists(folder + kDataFileList))
            return QDir::cleanPath(folder) + u'/';
    }
    // Empty when neither candidate holds the list.
    return QString();
}

bool ProvideSharedDefinitionFiles(const QString &shippedFolder, const QString &commonDefFilesPath, QString *error)
{
    const QString target = WithSlash(commonDefFilesPath);
    bool ok = true;
    for (const QString &name : ShippedDefinitionFileNames()) {
        const QString source = WithSlash(shippedFolder) + name;
        // An existing copy in the target is never overwritten. A shipped file that is absent is
        // skipped without counting as a failure.
        if (QFileInfo::exists(target + name) || !QFileInfo::exists(source))
            continue;
        // The target folder is created for each file. A failure makes the result false but the
        // remaining files are still tried, and *error describes only the last failure.
        if (!QDir().mkpath(target) || !QFile::copy(source, target + name)) {
            ok = false;
            if (error)
                *error = QCoreApplication::translate("ReferenceFiles", "Cannot copy \"%1\" to \"%2\".")
                             .arg(source, target + name);
            continue;
        }
        // The copy belongs to the user now: keep it writable even when the installed file is not.
        QFile::setPermissions(target + name, QFile::permissions(target + name) | QFile::WriteOwner);
    }
    return ok;
}

QString DefaultCommonDefFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvane/Common Files/");
}

QString DataFileListPath(const QString &defFilesPath, const QString &shippedFolder)
{
    const QString own = WithSlash(defFilesPath) + kDataFileList;
    // The emptiness check comes first because WithSlash would turn an empty path into the root
    // folder.
    if (!defFilesPath.isEmpty() && QFileInfo::exists(own))
        return own;
    return WithSlash(shippedFolder) + kDataFileList;
}
