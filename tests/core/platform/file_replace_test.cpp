#include "core/platform/file_replace.h"
#include "support/test_environment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(FileReplace, BackupNames)
{
    EXPECT_EQ(BackupFileName(QStringLiteral("/a/fp.xml")), QStringLiteral("/a/fp.~xml"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/a.b/list")), QStringLiteral("/a.b/list.~"));
    EXPECT_EQ(BackupFileName(QStringLiteral("Vendors.def")), QStringLiteral("Vendors.~def"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/x/archive.tar.gz")), QStringLiteral("/x/archive.tar.~gz"));
}

TEST(FileReplace, ReplacesWholeOrNotAtAll)
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("data.def"), "old");
    QString error;
    ASSERT_TRUE(ReplaceFile(target, "new", Backup::None, &error));
    EXPECT_EQ(TestFolder::read(target), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(BackupFileName(target)));

    ASSERT_TRUE(ReplaceFile(target, "newer", Backup::CopyExisting, &error));
    EXPECT_EQ(TestFolder::read(BackupFileName(target)), QByteArray("new"));

    // A folder in the way: refused, and no temporary file is left behind.
    QDir(folder.path(QString())).mkdir(QStringLiteral("sub.xml"));
    EXPECT_FALSE(ReplaceFile(folder.path(QStringLiteral("sub.xml")), "x", Backup::CopyExisting, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files).size(), 2);
}
