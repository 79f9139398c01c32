#include "core/platform/program_info.h"
#include "support/test_environment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(ProgramInfo, InstalledProgramFindsItsDataInAnyPrefix)
{
    // An installation copied to a prefix the build never knew.
    TestFolder folder;
    const QString program = folder.path(QStringLiteral("moved/prefix/bin"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString data = QDir::cleanPath(program + QStringLiteral("/" TESSALY_DATA_FROM_PROGRAM)) + u'/';
    ASSERT_TRUE(QDir().mkpath(data));
    EXPECT_EQ(shippedDataFolder(program), QString());
    EXPECT_EQ(shippedFilePath(program, QStringLiteral("tessaly.txt")), QString());

    folder.write(QStringLiteral("moved/prefix/bin/" TESSALY_DATA_FROM_PROGRAM "/Tessaly.def"), "x\ty\n");
    folder.write(QStringLiteral("moved/prefix/bin/" TESSALY_DATA_FROM_PROGRAM "/tessaly.txt"), "notes");
    EXPECT_EQ(shippedDataFolder(program), data);
    EXPECT_EQ(shippedFilePath(program, QStringLiteral("tessaly.txt")), data + QStringLiteral("tessaly.txt"));
    EXPECT_EQ(shippedFilePath(program, QStringLiteral("absent.txt")), QString());

    // The build tree's layout wins: data and release notes beside the program.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/data")));
    folder.write(QStringLiteral("moved/prefix/bin/data/Tessaly.def"), "x\ty\n");
    folder.write(QStringLiteral("moved/prefix/bin/tessaly.txt"), "notes");
    EXPECT_EQ(shippedDataFolder(program), program + QStringLiteral("/data/"));
    EXPECT_EQ(shippedFilePath(program, QStringLiteral("tessaly.txt")), program + QStringLiteral("/tessaly.txt"));
}
