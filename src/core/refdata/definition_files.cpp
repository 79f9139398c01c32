/*
 * Names the definition components' files. Missing shared files are first copied from the shipped
 * folder into the common folder. Only the data-file list is loaded here; the four shared files get
 * their names but keep a count of -1 until loaded later.
 */
#include "core/refdata/definition_files.h"

#include "core/platform/program_info.h"
#include "core/refdata/reference_files.h"

void DefinitionFiles::locate(const QString &commonDefFilesPath, const QString &defFilesPath,
                             const QString &programFolder)
{
    shippedFolder = shippedDataFolder(programFolder);
    if (!shippedFolder.isEmpty())
        provideSharedDefinitionFiles(shippedFolder, commonDefFilesPath);
    dataFileList.fileName = dataFileListPath(defFilesPath, shippedFolder);
    dataFileList.initialize();
    dhcpOptions.fileName = commonDefFilesPath + QStringLiteral("DHCPOptions.def");
    dhcpv6Options.fileName = commonDefFilesPath + QStringLiteral("DHCPv6Options.def");
    icmpTypes.fileName = commonDefFilesPath + QStringLiteral("ICMPTypes.def");
    vendors.fileName = commonDefFilesPath + QStringLiteral("Vendors.def");
}
