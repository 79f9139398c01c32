#include "core/platform/file_replace.h"
#include "support/test_environment.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <optional>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// The identity of the file a name stands for.
ino_t inodeOf(const QString &fileName)
{
    struct stat info {};
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_ino : 0;
}

// Removes the hook however the test ends.
struct HookGuard {
    explicit HookGuard(ReplaceStepHook hook) { setReplaceStepHook(std::move(hook)); }
    ~HookGuard() { setReplaceStepHook(nullptr); }
};

QStringList filesIn(const TestFolder &folder)
{
    return QDir(folder.path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A write that fails anywhere (the disk fills up, the flush or a rename fails) leaves the file
// and its previous backup exactly as they were, as two files, and no temporary file.
TEST(FileReplace, AFailedWriteKeepsTheFileAndItsPreviousBackup)
{
    struct Case {
        const char *name;
        bool failWrite;
        std::optional<ReplaceStep> failAt;
    };
    const Case cases[] = {
        {"disk full while writing", true, std::nullopt},
        {"flush or close fails", false, ReplaceStep::Written},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const QString target = folder.write(QStringLiteral("fp.xml"), "current");
        const QString backup = folder.write(QStringLiteral("fp.~xml"), "PREVIOUS BACKUP");
        HookGuard hook([&](ReplaceStep step) { return !c.failAt || step != *c.failAt; });
        const auto write = [&](QIODevice &device) {
            if (!c.failWrite)
                return writeAll(device, "new content");
            writeAll(device, "new "); // and then the disk is full
            return false;
        };
        QString error;
        EXPECT_FALSE(replaceFileWith(target, write, Backup::CopyExisting, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(TestFolder::read(target), QByteArray("current"));
        EXPECT_EQ(TestFolder::read(backup), QByteArray("PREVIOUS BACKUP"));
        EXPECT_NE(inodeOf(target), inodeOf(backup));
        EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("fp.xml"), QStringLiteral("fp.~xml")}));
    }
}

// A save is a rename, never a copy: the new file is the one written, and the previous file
// itself (not a copy of it) becomes the backup.
TEST(FileReplace, ASaveMovesTheFilesAndNeverLinksThem)
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("fp.xml"), "first");
    const ino_t first = inodeOf(target);
    QString error;
    ASSERT_TRUE(replaceFile(target, "second", Backup::CopyExisting, &error)) << error.toStdString();
    EXPECT_EQ(inodeOf(backupFileName(target)), first);
    EXPECT_NE(inodeOf(target), first);
    EXPECT_EQ(TestFolder::read(target), QByteArray("second"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
}

// A process killed at each step of a save (kill -9 at an exact point, in a child) leaves the
// file whole (old or new), the backup the previous backup or the previous file, never both
// names on one file.
TEST(FileReplace, AKilledSaveLeavesWholeDistinctFiles)
{
    struct Case {
        ReplaceStep step;
        QByteArray file;
        QByteArray backup;
    };
    const Case cases[] = {
        {ReplaceStep::Written, "current", "PREVIOUS BACKUP"},
        {ReplaceStep::InPlace, "new content", "PREVIOUS BACKUP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.step));
        TestFolder folder;
        const QString target = folder.write(QStringLiteral("fp.xml"), "current");
        const QString backup = folder.write(QStringLiteral("fp.~xml"), "PREVIOUS BACKUP");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setReplaceStepHook([&](ReplaceStep step) {
                if (step == c.step)
                    ::raise(SIGKILL);
                return true;
            });
            QString error;
            replaceFile(target, "new content", Backup::CopyExisting, &error);
            ::_exit(0); // not reached when the step comes
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(TestFolder::read(target), c.file);
        EXPECT_EQ(TestFolder::read(backup), c.backup);
        EXPECT_NE(inodeOf(target), inodeOf(backup));
        // The next save tidies nothing up but works as ever.
        QString error;
        ASSERT_TRUE(replaceFile(target, "after", Backup::CopyExisting, &error));
        EXPECT_EQ(TestFolder::read(backup), c.file);
    }
}
