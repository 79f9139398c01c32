#include "core/refdata/flat_file.h"
#include "core/refdata/reference_files.h"
#include "core/refdata/vendor_lookup.h"
#include "core/settings/options.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kBuildData = QStringLiteral(TESSALY_SHIPPED_DATA);

TZulFlatFile Loaded(const QString &fileName)
{
    TZulFlatFile file;
    file.FileName = fileName;
    EXPECT_TRUE(file.Initialize()) << fileName.toStdString();
    return file;
}

} // namespace

TEST(ShippedData, LiesBesideTheEditorWithEveryFile)
{
    // The build puts the data in "data" beside the editor, where the program looks first.
    const QString folder = ShippedDataFolder(QFileInfo(kBuildData).absolutePath());
    ASSERT_EQ(QDir(folder).canonicalPath(), QDir(kBuildData).canonicalPath());

    const TZulFlatFile dhcp = Loaded(folder + QStringLiteral("DHCPOptions.def"));
    const TZulFlatFile icmp = Loaded(folder + QStringLiteral("ICMPTypes.def"));
    for (const TZulFlatFile *codes : {&dhcp, &icmp}) {
        ASSERT_EQ(codes->Count(), 256);
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(codes->GetValueByIndex(code), QString::number(code));
    }
    EXPECT_EQ(dhcp.GetValueData(QStringLiteral("53")), QStringLiteral("DHCP Msg Type"));
    EXPECT_EQ(icmp.GetValueData(QStringLiteral("8")), QStringLiteral("Echo"));
    EXPECT_EQ(Loaded(folder + QStringLiteral("DHCPv6Options.def")).GetValueData(QStringLiteral("23")),
              QStringLiteral("OPTION_DNS_SERVERS"));

    // Made at build time from the packaged registry.
    const TZulFlatFile vendors = Loaded(folder + QStringLiteral("Vendors.def"));
    EXPECT_GT(vendors.Count(), 30000);
    EXPECT_EQ(LookUpVendor(vendors, QStringLiteral("00:50:56:01:02:03")), QStringLiteral("VMware, Inc."));

    for (const char *list : {"OSClasses.def", "DeviceTypes.def"})
        EXPECT_GT(Loaded(folder + QString::fromLatin1(list)).Count(), 20) << list;

    // Every data-file list row names a web source and a target file.
    const TZulFlatFile dataFiles = Loaded(DataFileListPath(QString(), folder));
    ASSERT_GE(dataFiles.Count(), 4);
    for (int i = 0; i < dataFiles.Count(); ++i) {
        const QStringList sourceAndTarget = dataFiles.GetValueDataByIndex(i).split(u'|');
        ASSERT_EQ(sourceAndTarget.size(), 2) << i;
        EXPECT_TRUE(sourceAndTarget[0].startsWith(QStringLiteral("https://"))) << i;
        EXPECT_TRUE(sourceAndTarget[1].endsWith(QStringLiteral(".def"))) << i;
        EXPECT_FALSE(sourceAndTarget[1].contains(u'/')) << i;
    }
}

TEST(ShippedData, IsCopiedOnceWithoutTouchingTheUsersFiles)
{
    TestFolder home;
    const QString common = home.path(QStringLiteral("Orvane/Common Files/"));
    QDir().mkpath(common);
    QFile own(common + QStringLiteral("OSClasses.def"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("My OS\r\n");
    own.close();

    ASSERT_TRUE(ProvideSharedDefinitionFiles(kBuildData, common));
    for (const QString &name : ShippedDefinitionFileNames())
        EXPECT_TRUE(QFile::exists(common + name)) << name.toStdString();
    EXPECT_EQ(TestFolder::read(common + QStringLiteral("OSClasses.def")), QByteArray("My OS\r\n"));
    EXPECT_EQ(TestFolder::read(common + QStringLiteral("DHCPOptions.def")),
              TestFolder::read(kBuildData + QStringLiteral("/DHCPOptions.def")));
    EXPECT_FALSE(QFile::exists(common + QStringLiteral("Tessaly.def")));

    // The user's own data-file list wins over the shipped one.
    EXPECT_EQ(DataFileListPath(common, kBuildData), kBuildData + QStringLiteral("/Tessaly.def"));
    QFile list(common + QStringLiteral("Tessaly.def"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    EXPECT_EQ(DataFileListPath(common, kBuildData), common + QStringLiteral("Tessaly.def"));
    EXPECT_TRUE(DefaultCommonDefFilesPath().endsWith(QStringLiteral("/Orvane/Common Files/")));
}

TEST(ShippedData, IsLoadedOnFirstUse)
{
    TestFolder home;
    const QString common = home.path(QStringLiteral("Common Files/"));
    TZulFlatFile icmp;
    icmp.FileName = common + QStringLiteral("ICMPTypes.def");
    ASSERT_TRUE(LoadOnFirstUse(icmp, kBuildData));
    EXPECT_EQ(icmp.Count(), 256);
    EXPECT_TRUE(QFile::exists(icmp.FileName));
    EXPECT_FALSE(QFile::exists(common + QStringLiteral("DHCPOptions.def"))); // only what is used

    // Loaded once: a later change on disk waits for an explicit Initialize.
    QFile(icmp.FileName).remove();
    EXPECT_TRUE(LoadOnFirstUse(icmp, kBuildData));
    EXPECT_FALSE(QFile::exists(icmp.FileName));

    // The user's own file is read, never replaced.
    TZulFlatFile own;
    own.FileName = home.write(QStringLiteral("DHCPOptions.def"), "1\tMine\r\n");
    ASSERT_TRUE(LoadOnFirstUse(own, kBuildData));
    EXPECT_EQ(own.Count(), 1);
    EXPECT_EQ(own.GetValueData(QStringLiteral("1")), QStringLiteral("Mine"));
}
