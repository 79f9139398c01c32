/*
 * Tests the update notification dialog, the download window and downloadAndInstall against fake
 * HTTP, prompt and shell services, plus one full run with the real curl client against a loopback
 * HTTPS server. Each test builds an UpdateFixture, which sets TMPDIR to a folder of its own,
 * serves a fixed 10000-byte installer under a known URL with its upper-case hex SHA-256, and puts
 * the fakes into the install context. The helpers below run a nested event loop until the window
 * emits finished or is destroyed, so the asynchronous transfer completes inside the test body. The
 * assertions then read what the fakes recorded: prompt texts, opened paths, HTTP requests and
 * aborts, and the files left in the temporary folder.
 */
#include "core/net/curl_http_client.h"
#include "gui/dialogs/update_download_window.h"
#include "gui/dialogs/update_notify_dialog.h"
#include "support/fake_http_client.h"
#include "support/loopback_server.h"
#include "support/recording_shell.h"
#include "support/scoped_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The file name at the end of this URL is the name that isDownload requires at the end of the
// saved path.
const QString kInstallerUrl = QStringLiteral("https://updates.example.org/files/tessaly-1.00.24.run");
// 10000 bytes, so the expected labels show it as 9 KB (10000 / 1024 = 9.77, cut to 9), and a
// 4096-byte chunk of it as 4 KB and 41% (4096 / 10000 = 40.96%, rounded).
const QByteArray kInstaller(10000, 'i');

// The windows over fakes. The test's data folder has no "Downloaded Installations", so
// downloads go to a folder of their own in the test's temporary folder.
struct UpdateFixture {
    // Every test starts from an installer that is served, has a matching published SHA-256 and a
    // page URL, so each test changes only the one thing it checks.
    UpdateFixture()
    {
        // Pointing TMPDIR at the test folder makes the window's download folder, and anything it
        // leaves behind, visible to isDownload and leftInTemporary.
        environment.set("TMPDIR", temporary.path(QString()).toUtf8().constData());
        info.downloadFileUrl = kInstallerUrl;
        info.sha256Hash =
            QString::fromLatin1(QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex().toUpper());
        info.updatePageUrl = QStringLiteral("https://updates.example.org/orvane/");
        // With this the fake answers a GET for the installer URL with the whole installer body.
        http.serve(kInstallerUrl, kInstaller);
        // The services point at members of this fixture, so the fixture must outlive every window
        // and dialog that uses the context.
        context.services = Services{.prompts = &prompts, .shell = &shell, .http = &http};
        // Records what the shell had opened at the moment the program is asked to close, so a test
        // can tell whether the installer was started before or after the close; the return value
        // lets a test refuse the close.
        context.closeProgram = [this] {
            openedBeforeClose = shell.opened;
            return closeAccepted;
        };
    }
    // A path counts as the saved installer only when it lies under the "AU" folder of the
    // temporary folder and ends with the installer's file name.
    bool isDownload(const QString &path) const
    {
        return path.startsWith(temporary.path(QStringLiteral("AU"))) && path.endsWith(u"/tessaly-1.00.24.run");
    }
    // Lists files and folders alike, so an empty result means a failed download removed its folder
    // as well as its file.
    QStringList leftInTemporary() const
    {
        return QDir(temporary.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    TestFolder temporary;
    ScopedEnvironment environment;
    FakeHttpClient http;
    ScriptedPrompts prompts;
    RecordingShell shell;
    UpdateInfo info;
    UpdateInstallContext context;
    bool closeAccepted = true;
    // A marker that closeProgram never writes; while it is still there the program was never asked
    // to close, whereas an empty list means it was asked and nothing had been opened yet.
    QStringList openedBeforeClose{QStringLiteral("not closed")};
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; a missing child is reported and nullptr is returned, so callers that dereference the
// result at once depend on the child existing.
template <typename T> T *child(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Starts the download and runs the event loop until it has ended.
bool download(UpdateDownloadWindow &window)
{
    // Stays false when the window reports a failed or cancelled transfer.
    bool downloaded = false;
    QEventLoop loop;
    // The lambda stores the signal's success flag and ends the nested loop, which hands control
    // back to the test.
    QObject::connect(&window, &UpdateDownloadWindow::finished, &loop, [&](bool ended) {
        downloaded = ended;
        loop.quit();
    });
    // A window that refuses to start, as for an invalid source, returns false at once and the loop
    // is never entered, so the test does not wait on a finished signal.
    if (!window.start())
        return false;
    // Blocks until finished arrives, while the loop delivers the network, timer and prompt events
    // the transfer needs.
    loop.exec();
    return downloaded;
}

// Runs the event loop until the download window of downloadAndInstall has done all and gone.
void waitUntilGone(UpdateDownloadWindow *window)
{
    // downloadAndInstall may return null, in which case there is nothing to wait for.
    if (!window)
        return;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

// The same after a click started it.
void waitForTheDownloadWindow()
{
    // The window is created by the Download click and is not returned to the test, so it is found
    // among the top-level widgets and each such window is waited for in turn.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<UpdateDownloadWindow *>(widget))
            waitUntilGone(window);
    }
}

// A missing label has already been reported by child; the empty string only keeps the comparison
// going.
QString labelText(const QWidget &window, const char *name)
{
    const auto *label = child<QLabel>(window, name);
    return label ? label->text() : QString();
}

// An answer with only a status and phrase; the window shows such an answer as "Failed: " followed
// by the code and phrase, for example "Failed: 404 Not Found".
FakeHttpClient::Answer httpError(int code, const char *phrase)
{
    FakeHttpClient::Answer answer;
    answer.statusCode = code;
    answer.reasonPhrase = QString::fromLatin1(phrase);
    return answer;
}

} // namespace

// Runs twice: with an installer URL the Download button is enabled, without one it is disabled;
// opening the web page uses only the shell and makes no HTTP request in either case.
TEST(UpdateNotifyDialog, ShowsTheReleaseNotesAndOffersWhatWasAdvertised)
{
    for (const bool withInstaller : {true, false}) {
        UpdateFixture fixture;
        UpdateOffer offer{fixture.info, QStringLiteral("Version 1.00.24\n\nA line that is long enough to scroll")};
        // Only the offer's copy loses its URL; the fixture's info keeps it.
        if (!withInstaller)
            offer.info.downloadFileUrl.clear();
        UpdateNotifyDialog dialog(offer, fixture.context);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"New Version Available");
        const auto *memo = child<QPlainTextEdit>(dialog, "ReadmeMemo");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->toPlainText(), offer.releaseNotes);
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(child<QPushButton>(dialog, "DownloadButton")->isEnabled(), withInstaller);
        EXPECT_TRUE(child<QPushButton>(dialog, "OKButton")->isDefault());

        child<QPushButton>(dialog, "OpenWebPageButton")->click();
        EXPECT_EQ(fixture.shell.opened, QStringList{offer.info.updatePageUrl});
        EXPECT_TRUE(fixture.http.requests.isEmpty());
    }
}

// Follows one click from the notification dialog: the dialog hides, the installer downloads and
// matches its SHA-256, the user is told the program will close, and only after closeProgram agrees
// is the saved file opened.
TEST(UpdateNotifyDialog, DownloadChecksTheInstallerClosesTheProgramAndThenStartsIt)
{
    UpdateFixture fixture;
    fixture.info.sha256Hash =
        QString::fromLatin1(QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex().toUpper());
    UpdateNotifyDialog dialog(UpdateOffer{fixture.info, QString()}, fixture.context);
    dialog.show();
    child<QPushButton>(dialog, "DownloadButton")->click();
    // Returns only after the download window has finished its work and destroyed itself.
    waitForTheDownloadWindow();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(fixture.prompts.texts(), QStringList{QStringLiteral("The application will close to start the update.")});
    // An empty list shows closeProgram ran while the shell had opened nothing yet, so the
    // installer is never started before the program has agreed to close.
    EXPECT_EQ(fixture.openedBeforeClose, QStringList());
    ASSERT_EQ(fixture.shell.opened.size(), 1);
    EXPECT_TRUE(fixture.isDownload(fixture.shell.opened.front()));
    EXPECT_EQ(TestFolder::read(fixture.shell.opened.front()), kInstaller);
}

TEST(UpdateDownloadWindow, ShowsTheTransferAndTheProxy)
{
    UpdateFixture fixture;
    fixture.context.settings.proxy = DownloadProxy(QStringLiteral("proxy.lan"), 3128);
    // The fake sends the 10000-byte body in 4096-byte pieces, so the window passes through a
    // partial state that duringGet can sample.
    fixture.http.chunkSize = 4096;
    UpdateDownloadWindow window(fixture.info, fixture.context);
    QStringList transfers;
    QList<int> bar;
    // Samples the labels and bar while the GET is running, which proves the window shows progress
    // during the transfer and that Cancel can still be pressed then.
    fixture.http.duringGet = [&] {
        transfers.append(labelText(window, "TransferLabel"));
        bar.append(child<QProgressBar>(window, "ProgressBar1")->value());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(child<QPushButton>(window, "CancelButton")->isEnabled());
    };
    ASSERT_TRUE(download(window));

    EXPECT_EQ(window.windowTitle(), u"Download New Version");
    // One sample, taken after the first chunk: 4096 bytes is 4 KB, and 4096 / 10000 = 40.96% is
    // shown as 41%.
    EXPECT_EQ(transfers, QStringList{QStringLiteral("4 KB of 9 KB (41%)")});
    EXPECT_EQ(bar, QList<int>{4096});
    EXPECT_EQ(labelText(window, "FileLabel"), u"tessaly-1.00.24.run");
    EXPECT_EQ(labelText(window, "StatusLabel"), u"Downloading file using proxy server (proxy.lan:3128)");
    EXPECT_EQ(labelText(window, "TransferLabel"), u"9 KB of 9 KB (100%)");
    const auto *progress = child<QProgressBar>(window, "ProgressBar1");
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_FALSE(child<QPushButton>(window, "CancelButton")->isEnabled());
    // A HEAD request precedes the transfer, and the transfer carries the configured proxy host.
    ASSERT_EQ(fixture.http.requests.size(), 2);
    EXPECT_EQ(fixture.http.requests[0].method, u"HEAD");
    EXPECT_EQ(fixture.http.requests[1].request.proxy.host(), u"proxy.lan");
    EXPECT_TRUE(fixture.isDownload(window.targetFile()));
    EXPECT_TRUE(fixture.prompts.messages().isEmpty());
}

// When the location is a file path in another folder, the window copies the file itself and makes
// no HTTP request; the labels read as for a download without proxy.
TEST(UpdateDownloadWindow, CopiesAnInstallerFromAShare)
{
    TestFolder share;
    UpdateFixture fixture;
    fixture.info.downloadFileUrl = u'/' + share.write(QStringLiteral("share/tessaly-1.00.24.run"), kInstaller);
    UpdateDownloadWindow window(fixture.info, fixture.context);
    ASSERT_TRUE(download(window));
    EXPECT_EQ(labelText(window, "StatusLabel"), u"Downloading file");
    EXPECT_EQ(labelText(window, "TransferLabel"), u"9 KB of 9 KB (100%)");
    EXPECT_EQ(TestFolder::read(window.targetFile()), kInstaller);
    EXPECT_TRUE(fixture.http.requests.isEmpty());

    // An empty file brings nothing to install.
    UpdateFixture empty;
    // A zero-byte source counts as a failure: the user gets the not-completed message and the
    // temporary folder is left empty.
    empty.info.downloadFileUrl = u'/' + share.write(QStringLiteral("share/empty.run"), QByteArray());
    UpdateDownloadWindow nothing(empty.info, empty.context);
    EXPECT_FALSE(download(nothing));
    EXPECT_EQ(empty.prompts.texts(), QStringList{QStringLiteral("The update was not completed.")});
    EXPECT_EQ(empty.leftInTemporary(), QStringList());
}

// The fake omits the length, so the window falls back to 4096 KB as the total; 9 KB of 4096 KB is
// about 0.2%, shown as 0%.
TEST(UpdateDownloadWindow, AServerThatAnnouncesNoLengthIsAssumedToSendFourMegabytes)
{
    UpdateFixture fixture;
    FakeHttpClient::Answer answer;
    answer.body = kInstaller;
    answer.announceLength = false;
    fixture.http.serve(kInstallerUrl, answer);
    UpdateDownloadWindow window(fixture.info, fixture.context);
    ASSERT_TRUE(download(window));
    EXPECT_EQ(labelText(window, "TransferLabel"), u"9 KB of 4,096 KB (0%)");
    EXPECT_EQ(labelText(window, "StatusLabel"), u"Downloading file");
}

TEST(UpdateDownloadWindow, AFailedDownloadSaysSoAndLeavesNothing)
{
    struct Case {
        const char *name;
        std::function<void(UpdateFixture &)> arrange;
        const char *status;
        const char *message;
    };
    // The first two cases fail during the transfer and the status shows the error; the last two
    // fail at verification, so the status still reads "Downloading file" and the message speaks of
    // corruption.
    const Case cases[] = {
        {"HTTP error", [](UpdateFixture &f) { f.http.serve(kInstallerUrl, httpError(404, "Not Found")); },
         "Failed: 404 Not Found", "The update was not completed."},
        {"no answer",
         [](UpdateFixture &f) {
             FakeHttpClient::Answer answer;
             answer.error = QStringLiteral("Connection timed out");
             f.http.serve(kInstallerUrl, answer);
         },
         "Failed: Connection timed out", "The update was not completed."},
        {"digest differs", [](UpdateFixture &f) { f.info.md5Hash = QStringLiteral("0123456789abcdef"); },
         "Downloading file", "The downloaded file is corrupted."},
        {"published SHA-256 differs", [](UpdateFixture &f) { f.info.sha256Hash = QStringLiteral("00"); },
         "Downloading file", "The downloaded file is corrupted."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFixture fixture;
        // Each case starts from a matching MD5 with MD5 selected, so only what arrange changes can
        // cause the failure.
        fixture.context.settings.hashType = HashType::Md5;
        fixture.info.md5Hash =
            QString::fromLatin1(QCryptographicHash::hash(kInstaller, QCryptographicHash::Md5).toHex());
        c.arrange(fixture);
        UpdateDownloadWindow window(fixture.info, fixture.context);
        EXPECT_FALSE(download(window));
        EXPECT_EQ(labelText(window, "StatusLabel"), QString::fromLatin1(c.status));
        EXPECT_EQ(fixture.prompts.texts(), QStringList{QString::fromLatin1(c.message)});
        // Whatever the cause, neither the partial or rejected file nor its folder remains.
        EXPECT_EQ(fixture.leftInTemporary(), QStringList());
    }
}

// An empty or blank published SHA-256 leaves the file on disk, never asks the program to close and
// never opens it; the one message names the saved path between double quotes.
TEST(UpdateDownloadWindow, AnInstallerWithoutAPublishedDigestIsKeptButNeverStarted)
{
    for (const char *published : {"", " "}) {
        UpdateFixture fixture;
        fixture.info.sha256Hash = QString::fromLatin1(published);
        fixture.info.md5Hash =
            QString::fromLatin1(QCryptographicHash::hash(kInstaller, QCryptographicHash::Md5).toHex());
        fixture.context.settings.hashType = HashType::Md5; // a matching MD5 is not enough
        // downloadAndInstall with no parent returns the window it created, or null, and the test
        // waits for that window to be gone.
        waitUntilGone(downloadAndInstall(fixture.info, fixture.context, nullptr));
        EXPECT_TRUE(fixture.shell.opened.isEmpty());
        // The marker is untouched, so closeProgram was never called.
        EXPECT_EQ(fixture.openedBeforeClose, QStringList{QStringLiteral("not closed")});
        ASSERT_EQ(fixture.prompts.texts().size(), 1);
        const QString told = fixture.prompts.texts().first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The downloaded file cannot be verified"))) << told.toStdString();
        // Where it is, and it is there.
        const qsizetype quote = told.indexOf(u'"');
        const QString path = told.mid(quote + 1, told.lastIndexOf(u'"') - quote - 1);
        EXPECT_TRUE(fixture.isDownload(path)) << path.toStdString();
        EXPECT_EQ(TestFolder::read(path), kInstaller);
    }
}

// Cancel is pressed while the GET is running; after a Yes to the confirmation, the transfer is
// aborted, the partial file and folder are removed, and nothing is opened or closed.
TEST(UpdateDownloadWindow, CancellingDeletesThePartialFileAndStartsNothing)
{
    UpdateFixture fixture;
    UpdateNotifyDialog dialog(UpdateOffer{fixture.info, QString()}, fixture.context);
    dialog.show();
    // The download window is modal, so during the GET it is the active modal widget and its Cancel
    // button can be clicked from inside the transfer.
    fixture.http.duringGet = [] {
        auto *window = qobject_cast<UpdateDownloadWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        child<QPushButton>(*window, "CancelButton")->click();
    };
    // The answer is queued before the click so the "cancel the download?" prompt finds it when it
    // is asked from inside the transfer.
    fixture.prompts.queueAnswer(UserPrompts::Answer::Yes);
    child<QPushButton>(dialog, "DownloadButton")->click();
    waitForTheDownloadWindow();

    EXPECT_EQ(fixture.http.aborts, 1);
    EXPECT_EQ(fixture.prompts.texts(), (QStringList{QStringLiteral("Do you want to cancel the download?"),
                                                    QStringLiteral("The update was not completed.")}));
    EXPECT_EQ(fixture.leftInTemporary(), QStringList());
    EXPECT_TRUE(fixture.shell.opened.isEmpty());
    EXPECT_EQ(fixture.openedBeforeClose, QStringList{QStringLiteral("not closed")});
}

TEST(UpdateDownloadWindow, InstallerNamesThatLeaveTheFolderAreRefused)
{
    for (const char *location :
         {"https://updates.example.org/files/", "\\\\host\\share\\..", "ftp.example.org/setup.run"}) {
        UpdateFixture fixture;
        fixture.info.downloadFileUrl = QString::fromLatin1(location);
        UpdateDownloadWindow window(fixture.info, fixture.context);
        EXPECT_FALSE(download(window));
        EXPECT_EQ(fixture.prompts.texts(),
                  QStringList{u'"' + fixture.info.downloadFileUrl + QStringLiteral("\" is an invalid source.")});
        EXPECT_TRUE(fixture.http.requests.isEmpty());
        EXPECT_EQ(fixture.leftInTemporary(), QStringList());
    }
}

// When closeProgram returns false, the user has still been told the program will close, but the
// installer is never opened.
TEST(UpdateDownloadWindow, AProgramThatStaysOpenDoesNotStartTheInstaller)
{
    UpdateFixture fixture;
    fixture.closeAccepted = false;
    waitUntilGone(downloadAndInstall(fixture.info, fixture.context, nullptr));
    EXPECT_EQ(fixture.prompts.texts(), QStringList{QStringLiteral("The application will close to start the update.")});
    EXPECT_TRUE(fixture.shell.opened.isEmpty());
}

// Uses the real curl client against a local HTTPS server: the checker reads the update file,
// fetches the release notes, offers the update, and the offer callback downloads, verifies and
// opens the installer.
TEST(UpdateOverLoopback, ChecksDownloadsVerifiesAndStartsTheInstallerOverHttps)
{
    LoopbackServer server(LoopbackServer::Kind::Https);
    ScopedEnvironment trust;
    // Points the TLS stack at the loopback server's CA file so the HTTPS connections can be
    // verified.
    trust.set("SSL_CERT_FILE", LoopbackServer::trustedCaFile().constData());
    const QByteArray sha256 = QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex();
    // An INI-style update file with CRLF line ends; version 9.00.00 is above the configured
    // 1.00.23, so an offer is made, and its SHA-256 is lower-case hex where the fixture uses upper
    // case, so either case is accepted.
    server.serve("/updates.txt", "[Tessaly]\r\nVersion=9.00.00\r\nReadmeFileURL=" + server.url("/notes.txt").toUtf8() +
                                     "\r\nDownloadFileURL=" + server.url("/files/tessaly-1.00.24.run").toUtf8() +
                                     "\r\nSHA256Hash=" + sha256 + "\r\n");
    server.serve("/notes.txt", "Faster.\r\n");
    server.serve("/files/tessaly-1.00.24.run", kInstaller);

    UpdateFixture fixture;
    CurlHttpClient http;
    // The real client replaces the fake in the shared services, so both the checker and the
    // download use it.
    fixture.context.services.http = &http;
    UpdateSettings settings;
    settings.updateFileUrl = server.url("/updates.txt");
    settings.version = QStringLiteral("1.00.23");
    settings.applicationName = QStringLiteral("tessaly");
    bool offered = false;
    // The whole install runs inside the offer callback, before the checker emits finished and ends
    // the loop below.
    UpdateChecker checker(fixture.context.services, settings, [&](const UpdateOffer &offer) {
        offered = true;
        EXPECT_EQ(offer.releaseNotes.trimmed(), u"Faster.");
        waitUntilGone(downloadAndInstall(offer.info, fixture.context, nullptr));
    });
    QEventLoop loop;
    QObject::connect(&checker, &UpdateChecker::finished, &loop, &QEventLoop::quit);
    checker.start();
    loop.exec();
    EXPECT_TRUE(offered);
    EXPECT_EQ(fixture.prompts.texts(), QStringList{QStringLiteral("The application will close to start the update.")});
    ASSERT_EQ(fixture.shell.opened.size(), 1);
    EXPECT_TRUE(fixture.isDownload(fixture.shell.opened.front()));
    EXPECT_EQ(TestFolder::read(fixture.shell.opened.front()), kInstaller);
    // The last request seen by the server is the installer download, and this checks the
    // User-Agent header the real client sent with it.
    EXPECT_EQ(server.lastRequest().header("User-Agent"), "Mozilla/4.0");
}
