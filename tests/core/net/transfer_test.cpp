/*
 * Checks the helpers that turn byte counts and seconds into progress texts, and the failure text
 * an HTTP response gives for each outcome. It also checks how network paths in backslash or slash
 * spelling map to local files, through a gvfs mount under XDG_RUNTIME_DIR when there is one. The
 * last test copies a file in blocks while a callback sees the running total and can stop the copy.
 */
#include "core/net/http_client.h"
#include "core/net/network_path.h"
#include "core/net/transfer_texts.h"
#include "core/platform/internet.h"
#include "support/scoped_environment.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(TransferTexts, ShowSizesTimesAndSpeedInTheWindowsFormat)
{
    EXPECT_EQ(transferText(0, 0), u"0 KB of 0 KB (0%)");
    // 512 of 4096 bytes shows as 1 KB of 4 KB, and 12.5% shows as 12%.
    EXPECT_EQ(transferText(512, 4096), u"1 KB of 4 KB (12%)");
    EXPECT_EQ(transferText(2 * 1024 * 1024, 4 * 1024 * 1024), u"2,048 KB of 4,096 KB (50%)");
    EXPECT_EQ(speedText(10240, 0), u"0 KB/sec");
    // 10240 bytes over 2 seconds is 5120 bytes a second, which is 5 KB; zero seconds gives 0
    // rather than a division.
    EXPECT_EQ(speedText(10240, 2), u"5 KB/sec");
    EXPECT_EQ(durationText(0), u"00:00:00");
    EXPECT_EQ(durationText(3661), u"01:01:01");
    EXPECT_EQ(durationText(90000), u"25:00:00"); // past midnight the hours go on
    EXPECT_EQ(remainingSeconds(0, 100, 5), -1);
    // 25 of 100 after 5 seconds is 5 a second, so the 75 left take 15; with nothing done yet there
    // is no rate and the answer is -1.
    EXPECT_EQ(remainingSeconds(25, 100, 5), 15);
}

TEST(HttpResponse, FailureTextNamesTheStatusOrTheReason)
{
    HttpResponse response;
    response.outcome = HttpResponse::Outcome::HttpError;
    response.statusCode = 404;
    response.reasonPhrase = QStringLiteral("Not Found");
    EXPECT_EQ(response.failureText(), u"Failed: 404 Not Found");
    response.outcome = HttpResponse::Outcome::Failed;
    response.error = QStringLiteral("Connection refused");
    EXPECT_EQ(response.failureText(), u"Failed: Connection refused");
    response.outcome = HttpResponse::Outcome::Completed;
    EXPECT_EQ(response.failureText(), u"");
}

TEST(NetworkPath, BothSpellingsReadTheKernelPathWithoutAMountedShare)
{
    ScopedEnvironment environment;
    // With no runtime folder no mount can be found, so the path only changes its slashes and loses
    // one leading one.
    environment.set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_TRUE(isUncPath(QStringLiteral("\\\\host\\share\\a.txt")));
    EXPECT_TRUE(isUncPath(QStringLiteral("//host/share/a.txt")));
    EXPECT_FALSE(isUncPath(QStringLiteral("/host/share/a.txt")));
    EXPECT_EQ(localPathOfNetworkPath(QStringLiteral("\\\\host\\share\\dir\\a.txt")), u"/host/share/dir/a.txt");
    EXPECT_EQ(localPathOfNetworkPath(QStringLiteral("//host/share/a.txt")), u"/host/share/a.txt");
}

TEST(NetworkPath, AGnomeMountOfTheShareIsPreferred)
{
    TestFolder runtime;
    const QString mounted = runtime.write(QStringLiteral("gvfs/smb-share:server=host,share=data/dir/a.txt"), "abc");
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path(QString()).toUtf8().constData());
    // Host and share differ in case from the mount's folder name and still find it.
    EXPECT_EQ(localPathOfNetworkPath(QStringLiteral("\\\\HOST\\Data\\dir\\a.txt")), mounted);
    EXPECT_EQ(networkFileSize(QStringLiteral("\\\\HOST\\Data\\dir\\a.txt")), 3);
    EXPECT_EQ(networkFileSize(QStringLiteral("\\\\HOST\\Data\\dir\\missing.txt")), -1);
}

TEST(NetworkPath, CopiesInBlocksAndAStoppedCopyLeavesNothing)
{
    TestFolder folder;
    const QByteArray data(kNetworkCopyBlockSize * 2 + 10, 'x');
    // The leading slash turns the folder's absolute path into the // spelling, which maps back to
    // that same path.
    const QString source = u'/' + folder.write(QStringLiteral("share/big.bin"), data);
    const QString target = folder.path(QStringLiteral("copy.bin"));

    QList<qint64> blocks;
    EXPECT_EQ(copyNetworkFile(source, target,
                              [&](qint64 copied) {
                                  blocks.append(copied);
                                  return true;
                              }),
              NetworkCopy::Completed);
    // The callback gets the total after each block: two full blocks, then the last 10 bytes.
    EXPECT_EQ(blocks, (QList<qint64>{kNetworkCopyBlockSize, kNetworkCopyBlockSize * 2, data.size()}));
    EXPECT_EQ(TestFolder::read(target), data);

    EXPECT_EQ(copyNetworkFile(source, target, [](qint64) { return false; }), NetworkCopy::Stopped);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(copyNetworkFile(source + u'x', target, {}), NetworkCopy::SourceUnreadable);
    EXPECT_FALSE(QFile::exists(target));
}
