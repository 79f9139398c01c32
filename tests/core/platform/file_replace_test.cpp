#include "core/platform/file_replace.h"
#include "support/test_environment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(FileReplace, BackupNames)
{
    EXPECT_EQ(backupFileName(QStringLiteral("/a/fp.xml")), QStringLiteral("/a/fp.~xml"));
    EXPECT_EQ(backupFileName(QStringLiteral("/a.b/list")), QStringLiteral("/a.b/list.~"));
    EXPECT_EQ(backupFileName(QStringLiteral("Vendors.def")), QStringLiteral("Vendors.~def"));
    EXPECT_EQ(backupFileName(QStringLiteral("/x/archive.tar.gz")), QStringLiteral("/x/archive.tar.~gz"));
}

TEST(FileReplace, ReplacesWholeOrNotAtAll)
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("data.def"), "old");
    QString error;
    ASSERT_TRUE(replaceFile(target, "new", Backup::None, &error));
    EXPECT_EQ(TestFolder::read(target), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(backupFileName(target)));

    ASSERT_TRUE(replaceFile(target, "newer", Backup::CopyExisting, &error));
    EXPECT_EQ(TestFolder::read(backupFileName(target)), QByteArray("new"));

    // A folder in the way: refused, and no temporary file is left behind.
    QDir(folder.path(QString())).mkdir(QStringLiteral("sub.xml"));
    EXPECT_FALSE(replaceFile(folder.path(QStringLiteral("sub.xml")), "x", Backup::CopyExisting, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files).size(), 2);
}
