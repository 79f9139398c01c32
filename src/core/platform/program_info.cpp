#include "core/platform/program_info.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Present in every folder of shipped data.
const QString kDataFileList = QStringLiteral("Tessaly.def");

} // namespace

QString versionText(const QString &program)
{
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) 2026 The Tessaly developers\n"
                          "License GPLv3+: %3 <%4>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, QStringLiteral(TESSALY_VERSION), QString::fromLatin1(kLicenceName),
             QString::fromLatin1(kLicenceUrl));
}

QString shippedDataFolder(const QString &programFolder)
{
    // TESSALY_DATA_FROM_PROGRAM is the installed data folder relative to the installed
    // program, so a prefix moved elsewhere still finds its data.
    const QString candidates[] = {programFolder + QStringLiteral("/data/"),
                                  programFolder + QStringLiteral("/" TESSALY_DATA_FROM_PROGRAM "/")};
    for (const QString &folder : candidates) {
        if (QFileInfo::exists(folder + kDataFileList))
            return QDir::cleanPath(folder) + u'/';
    }
    return QString();
}

QString shippedFilePath(const QString &programFolder, const QString &name)
{
    const QString besideProgram = QDir(programFolder).filePath(name);
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    const QString folder = shippedDataFolder(programFolder);
    if (folder.isEmpty() || !QFileInfo(folder + name).isFile())
        return QString();
    return folder + name;
}
