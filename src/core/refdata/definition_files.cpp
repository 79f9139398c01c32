#include "core/refdata/definition_files.h"

#include "core/refdata/reference_files.h"

void DefinitionFiles::locate(const QString &commonDefFilesPath, const QString &defFilesPath,
                             const QString &programFolder)
{
    shippedFolder = ShippedDataFolder(programFolder);
    if (!shippedFolder.isEmpty())
        ProvideSharedDefinitionFiles(shippedFolder, commonDefFilesPath);
    dataFileList.FileName = DataFileListPath(defFilesPath, shippedFolder);
    dataFileList.Initialize();
    dhcpOptions.FileName = commonDefFilesPath + QStringLiteral("DHCPOptions.def");
    dhcpv6Options.FileName = commonDefFilesPath + QStringLiteral("DHCPv6Options.def");
    icmpTypes.FileName = commonDefFilesPath + QStringLiteral("ICMPTypes.def");
    vendors.FileName = commonDefFilesPath + QStringLiteral("Vendors.def");
}
