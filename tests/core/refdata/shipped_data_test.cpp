/*
 * Checks the data files the build ships. They must lie where the program looks for them and hold
 * the expected code tables, vendor registry and lists, and their list of downloadable data files
 * must be well formed. It also checks how those files reach a user's folder.
 * provideSharedDefinitionFiles copies them without overwriting a file the user already has,
 * dataFileListPath prefers the user's own list, and loadOnFirstUse copies and loads a single file
 * the first time it is asked for.
 */
#include "core/platform/program_info.h"
#include "core/refdata/flat_file.h"
#include "core/refdata/reference_files.h"
#include "core/refdata/vendor_lookup.h"
#include "core/settings/options.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Folder of the built data files, given at compile time by the TESSALY_SHIPPED_DATA definition.
const QString kBuildData = QStringLiteral(TESSALY_SHIPPED_DATA);

FlatFile loaded(const QString &fileName)
{
    FlatFile file;
    file.fileName = fileName;
    // The file name goes into the failure message so that a missing data file is identified.
    EXPECT_TRUE(file.initialize()) << fileName.toStdString();
    return file;
}

} // namespace

TEST(ShippedData, LiesBesideTheEditorWithEveryFile)
{
    // The build puts the data in "data" beside the editor, where the program looks first.
    const QString folder = shippedDataFolder(QFileInfo(kBuildData).absolutePath());
    // Canonical paths are compared, so a trailing separator or a symbolic link does not cause a
    // mismatch.
    ASSERT_EQ(QDir(folder).canonicalPath(), QDir(kBuildData).canonicalPath());

    const FlatFile dhcp = loaded(folder + QStringLiteral("DHCPOptions.def"));
    const FlatFile icmp = loaded(folder + QStringLiteral("ICMPTypes.def"));
    for (const FlatFile *codes : {&dhcp, &icmp}) {
        // Each code table has exactly one row per code from 0 to 255, keyed by its decimal number
        // in numeric order, so row i has the key i.
        ASSERT_EQ(codes->count(), 256);
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(codes->getValueByIndex(code), QString::number(code));
    }
    EXPECT_EQ(dhcp.getValueData(QStringLiteral("53")), QStringLiteral("DHCP Msg Type"));
    EXPECT_EQ(icmp.getValueData(QStringLiteral("8")), QStringLiteral("Echo"));
    EXPECT_EQ(loaded(folder + QStringLiteral("DHCPv6Options.def")).getValueData(QStringLiteral("23")),
              QStringLiteral("OPTION_DNS_SERVERS"));

    // Made at build time from the packaged registry.
    const FlatFile vendors = loaded(folder + QStringLiteral("Vendors.def"));
    EXPECT_GT(vendors.count(), 30000);
    EXPECT_EQ(lookUpVendor(vendors, QStringLiteral("00:50:56:01:02:03")), QStringLiteral("VMware, Inc."));

    for (const char *list : {"OSClasses.def", "DeviceTypes.def"})
        EXPECT_GT(loaded(folder + QString::fromLatin1(list)).count(), 20) << list;

    // Every data-file list row names a web source and a target file.
    const FlatFile dataFiles = loaded(dataFileListPath(QString(), folder));
    // Each row's value must be a source and a target joined by "|", for example an https address
    // and a bare file name ending in .def.
    ASSERT_GE(dataFiles.count(), 4);
    for (int i = 0; i < dataFiles.count(); ++i) {
        const QStringList sourceAndTarget = dataFiles.getValueDataByIndex(i).split(u'|');
        ASSERT_EQ(sourceAndTarget.size(), 2) << i;
        EXPECT_TRUE(sourceAndTarget[0].startsWith(QStringLiteral("https://"))) << i;
        EXPECT_TRUE(sourceAndTarget[1].endsWith(QStringLiteral(".def"))) << i;
        // The target must be a plain file name, with no folder part.
        EXPECT_FALSE(sourceAndTarget[1].contains(u'/')) << i;
    }
}

TEST(ShippedData, IsCopiedOnceWithoutTouchingTheUsersFiles)
{
    TestFolder home;
    const QString common = home.path(QStringLiteral("Orvane/Common Files/"));
    QDir().mkpath(common);
    // A user's own OSClasses.def is put in place first, so the copy below must leave it alone.
    QFile own(common + QStringLiteral("OSClasses.def"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("My OS\r\n");
    own.close();

    ASSERT_TRUE(provideSharedDefinitionFiles(kBuildData, common));
    for (const QString &name : shippedDefinitionFileNames())
        EXPECT_TRUE(QFile::exists(common + name)) << name.toStdString();
    // The user's file keeps its single line, while the files the user lacked are byte-for-byte
    // copies of the shipped ones.
    EXPECT_EQ(TestFolder::read(common + QStringLiteral("OSClasses.def")), QByteArray("My OS\r\n"));
    EXPECT_EQ(TestFolder::read(common + QStringLiteral("DHCPOptions.def")),
              TestFolder::read(kBuildData + QStringLiteral("/DHCPOptions.def")));
    // The data-file list is not copied into the common folder.
    EXPECT_FALSE(QFile::exists(common + QStringLiteral("Tessaly.def")));

    // The user's own data-file list wins over the shipped one.
    EXPECT_EQ(dataFileListPath(common, kBuildData), kBuildData + QStringLiteral("/Tessaly.def"));
    // An empty file is enough: once the list exists in the common folder, it is chosen over the
    // shipped one.
    QFile list(common + QStringLiteral("Tessaly.def"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    EXPECT_EQ(dataFileListPath(common, kBuildData), common + QStringLiteral("Tessaly.def"));
    EXPECT_TRUE(defaultCommonDefFilesPath().endsWith(QStringLiteral("/Orvane/Common Files/")));
}

TEST(ShippedData, IsLoadedOnFirstUse)
{
    TestFolder home;
    const QString common = home.path(QStringLiteral("Common Files/"));
    FlatFile icmp;
    icmp.fileName = common + QStringLiteral("ICMPTypes.def");
    // The file does not exist yet, so the shipped ICMPTypes.def is copied into place and loaded,
    // giving all 256 codes.
    ASSERT_TRUE(loadOnFirstUse(icmp, kBuildData));
    EXPECT_EQ(icmp.count(), 256);
    EXPECT_TRUE(QFile::exists(icmp.fileName));
    EXPECT_FALSE(QFile::exists(common + QStringLiteral("DHCPOptions.def"))); // only what is used

    // Loaded once: a later change on disk waits for an explicit Initialize.
    QFile(icmp.fileName).remove();
    // The second call succeeds without reading the disk again, so the deleted file is not
    // recreated.
    EXPECT_TRUE(loadOnFirstUse(icmp, kBuildData));
    EXPECT_FALSE(QFile::exists(icmp.fileName));

    // The user's own file is read, never replaced.
    FlatFile own;
    // The file lies outside the common folder and holds one row; it is loaded as it is and not
    // replaced by the shipped table.
    own.fileName = home.write(QStringLiteral("DHCPOptions.def"), "1\tMine\r\n");
    ASSERT_TRUE(loadOnFirstUse(own, kBuildData));
    EXPECT_EQ(own.count(), 1);
    EXPECT_EQ(own.getValueData(QStringLiteral("1")), QStringLiteral("Mine"));
}
