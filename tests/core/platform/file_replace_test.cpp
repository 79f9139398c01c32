#include "core/platform/file_replace.h"
#include "support/test_environment.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>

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

namespace {

// A disk that fills up after `room` bytes: the write that reaches the limit is short and
// says nothing; the next one fails with the system's reason, as a file on a full disk does.
class FillingDevice final : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (room_ == 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 written = std::min(size, room_);
        room_ -= written;
        return written;
    }

private:
    qint64 room_;
};

} // namespace

TEST(FileReplace, AFullDiskIsReportedWithTheSystemsReason)
{
    FillingDevice roomy(10);
    EXPECT_TRUE(writeAll(roomy, "0123456789"));
    FillingDevice full(4);
    EXPECT_FALSE(writeAll(full, "0123456789"));
    EXPECT_EQ(full.errorString(), QStringLiteral("No space left on device"));
}
