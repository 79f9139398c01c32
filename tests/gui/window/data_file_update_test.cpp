/*
 * Drives the editor's Update Data Files command from start to end. SetUp writes a def file with
 * one entry per line and points the settings at a defs and a common folder. runUpdate then
 * triggers the action and spins an event loop until the DataFileUpdateWindow signals finished. All
 * but the last test answer GETs through http, whose duringGet hook runs mid-transfer so the window
 * can be inspected or cancelled live, while prompts records the texts shown and hands out queued
 * answers. The last test swaps in CurlHttpClient against an HTTPS loopback server.
 */
#include "core/net/curl_http_client.h"
#include "core/settings/registry_settings.h"
#include "gui/dialogs/data_file_update_window.h"
#include "gui/window/editor_fixture.h"
#include "support/document_texts.h"
#include "support/loopback_server.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Shown after an update in which no entry failed.
const QString kSuccess = QStringLiteral("The update has been completed successfully. All files are up-to-date.");
const QString kPlainUrl = QStringLiteral("https://data.example/plain.txt");
const QString kSetUrl = QStringLiteral("https://data.example/set.xml");

// Builds a DHCP document holding a single fingerprint called name, used as the downloaded content
// in the reload tests.
QByteArray dataset(const char *name)
{
    return QByteArray("<DHCP created=\"2020-01-01\" last_updated=\"2020-01-05\" author=\"a@x\"><fingerprints>"
                      "<fingerprint name=\"") +
           name + "\" os_name=\"Linux\" last_updated=\"2020-01-01\"/></fingerprints></DHCP>";
}

class DataFileUpdateCommandTest : public EditorTest {
protected:
    void SetUp() override
    {
        // A temporary folder of its own: leftovers are this test's alone.
        environment.set("TMPDIR", temporary.path(QString()).toUtf8().constData());
        // Both folders are stored under the program's key, so the update reads its entries from
        // defs and writes into common.
        RegistrySettings settings(registry, programRegistryKey());
        settings.setValue(QStringLiteral("CommonDefFilesPath"), folder.path(QStringLiteral("common")));
        settings.setValue(QStringLiteral("DefFilesPath"), folder.path(QStringLiteral("defs")));
        // An entry is the display name, a tab, the URL, then after the bar the def name; the
        // download lands in common under the URL's last segment, here plain.txt.
        folder.write(QStringLiteral("defs/Tessaly.def"), "Plain\t" + kPlainUrl.toUtf8() + "|Plain.def\r\n");
        // Writing a placeholder makes the common folder exist before any update writes into it.
        folder.write(QStringLiteral("common/.keep"), "");
    }
    QString common(const char *name) const { return folder.path(QStringLiteral("common/") + QString::fromUtf8(name)); }
    // Starts the update and runs the event loop until it has ended; the window is still there
    // to inspect (its deletion is posted).
    void runUpdate()
    {
        // The window of an earlier update goes first, so that the new one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        trigger("UpdateDataFilesAction");
        auto *updating = window->findChild<DataFileUpdateWindow *>();
        ASSERT_NE(updating, nullptr);
        QEventLoop loop;
        QObject::connect(updating, &DataFileUpdateWindow::finished, &loop, &QEventLoop::quit);
        // Guard so that a hung update fails the test after 60 seconds instead of blocking the run.
        QTimer::singleShot(60000, &loop, [&loop] {
            ADD_FAILURE() << "the update did not finish";
            loop.quit();
        });
        loop.exec();
        // The action is disabled while an update runs, so seeing it enabled again shows the update
        // has let go of it.
        EXPECT_TRUE(enabled("UpdateDataFilesAction"));
    }
    // Found by object name, so this is null once the window's posted deletion has run.
    QDialog *updateWindow() const { return window->findChild<QDialog *>(QStringLiteral("Form4")); }
    template <typename T> T *control(const char *name) const
    {
        return updateWindow()->findChild<T *>(QString::fromLatin1(name));
    }

    TestFolder temporary;
    ScopedEnvironment environment;
};

} // namespace

TEST_F(DataFileUpdateCommandTest, TheWindowShowsTheTransferAndReportsTheOutcome)
{
    startWindow();
    // At the moment duringGet runs, 4096 of these 10240 bytes are counted, so the label reads 4 KB
    // of 10 KB and 4096 / 10240 gives 40%.
    http.serve(kPlainUrl, QByteArray(10240, 'p'));
    bool inspected = false;
    http.duringGet = [&] {
        ASSERT_NE(updateWindow(), nullptr);
        EXPECT_EQ(updateWindow()->windowTitle(), u"Update Data Files");
        EXPECT_FALSE(updateWindow()->isModal());
        EXPECT_EQ(control<QLabel>("ZulFileLabel")->toolTip(), kPlainUrl);
        EXPECT_EQ(control<QLabel>("StatusLabel")->text(), u"Downloading file");
        EXPECT_EQ(control<QLabel>("TransferLabel")->text(), u"4 KB of 10 KB (40%)");
        // ProgressBar1 holds the bytes received, while ProgressBar2's maximum is the full size of
        // the file.
        EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 4096);
        EXPECT_EQ(control<QProgressBar>("ProgressBar2")->maximum(), 10240);
        EXPECT_TRUE(control<QPushButton>("CancelButton")->isEnabled());
        EXPECT_FALSE(enabled("UpdateDataFilesAction")); // one update at a time
        inspected = true;
    };
    runUpdate();
    EXPECT_TRUE(inspected);
    EXPECT_EQ(prompts.texts(), QStringList{kSuccess});
    EXPECT_EQ(TestFolder::read(common("plain.txt")), QByteArray(10240, 'p'));
    EXPECT_TRUE(enabled("UpdateDataFilesAction"));
    // Runs the window's posted deletion, after which it can no longer be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(updateWindow(), nullptr);
}

TEST_F(DataFileUpdateCommandTest, AFailedEntryShowsWhyAndTheOutcomeListsEachFailure)
{
    folder.write(QStringLiteral("defs/Tessaly.def"), "Plain\t" + kPlainUrl.toUtf8() + "|Plain.def\r\n" +
                                                         "Gone\thttps://data.example/gone.txt|Gone.def\r\n" +
                                                         "Rich\thttps://data.example/rich.txt|Rich.def\r\n");
    // Plain sends three bytes and then fails, Gone has nothing served at all, and Rich answers 404
    // with an HTML body.
    FakeHttpClient::Answer dropped;
    dropped.body = "abc";
    dropped.getError = QStringLiteral("Connection reset by peer");
    http.serve(kPlainUrl, dropped);
    http.serve(QStringLiteral("https://data.example/rich.txt"),
               FakeHttpClient::status(404, QStringLiteral("<font size=7>Update verified</font>")));
    startWindow();
    runUpdate();
    const auto *status = control<QLabel>("StatusLabel");
    EXPECT_EQ(status->text(), u"Failed: 404 <font size=7>Update verified</font>"); // the last failure
    // Plain text keeps the server's markup from being rendered in the label.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    // The outcome lists each failure as name, colon and reason, separated by carriage returns;
    // Gone comes before Plain although the def file lists Plain first, and Gone's reason is what
    // http gives for a URL with nothing served.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The update has not been completed successfully. One or more files may not "
                                         "be up-to-date.\rGone: Could not resolve host\rPlain: Connection reset by "
                                         "peer\rRich: 404 <font size=7>Update verified</font>")});
    // The partial body of Plain is not kept.
    EXPECT_FALSE(QFileInfo::exists(common("plain.txt")));
}

TEST_F(DataFileUpdateCommandTest, CancelAsksAndStopsTheUpdate)
{
    startWindow();
    http.serve(kPlainUrl, QByteArray(10240, 'p'));
    // Answers are taken in order: the first press of Cancel gets No, the second Yes.
    prompts.queueAnswer(UserPrompts::Answer::No);
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    http.duringGet = [&] {
        auto *cancel = control<QPushButton>("CancelButton");
        cancel->click(); // No: the update goes on
        EXPECT_TRUE(cancel->isEnabled());
        EXPECT_TRUE(updateWindow()->isVisible());
        cancel->click();
        // After Yes the button stays disabled for the rest of the update.
        EXPECT_FALSE(cancel->isEnabled());
    };
    runUpdate();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Do you want to cancel the download?"),
                                            QStringLiteral("Do you want to cancel the download?"),
                                            QStringLiteral("The update was not completed.")}));
    // Only the confirmed cancel aborts the transfer; the earlier No aborts nothing.
    EXPECT_EQ(http.aborts, 1);
    EXPECT_FALSE(QFileInfo::exists(common("plain.txt")));
}

TEST_F(DataFileUpdateCommandTest, ClosingTheMainWindowMidTransferAbortsItAndThenCloses)
{
    // An older copy is already in place, to show that an aborted update leaves it alone.
    folder.write(QStringLiteral("common/plain.txt"), "previous");
    startWindow();
    http.serve(kPlainUrl, QByteArray(10240, 'p'));
    http.duringGet = [&] { EXPECT_FALSE(window->close()); }; // waits for the transfer to stop
    runUpdate();
    EXPECT_EQ(http.aborts, 1);
    EXPECT_TRUE(prompts.texts().isEmpty()); // neither a success nor a question
    EXPECT_EQ(TestFolder::read(common("plain.txt")), "previous");
    // The close refused mid-transfer goes ahead once the update has stopped and the pending events
    // are processed.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // Downloads go to TSY-prefixed files in the temporary folder; SetUp gave this test a folder of
    // its own, so an empty match means none was left behind.
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("TSY*")}, QDir::Files).isEmpty());
}

TEST_F(DataFileUpdateCommandTest, AReplacedOpenDocumentIsOfferedForReload)
{
    // The entry saves as set.xml in common, the very file the window opens at start.
    folder.write(QStringLiteral("defs/Tessaly.def"), "Set\t" + kSetUrl.toUtf8() + "|set.xml\r\n");
    folder.write(QStringLiteral("common/set.xml"), dataset("Old"));
    startWindow({common("set.xml")});
    ASSERT_EQ(names(window->document()), QStringList{QStringLiteral("Old")});
    http.serve(kSetUrl, dataset("New"));
    // Yes answers the reload question that follows the success message.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    runUpdate();
    EXPECT_EQ(prompts.texts(),
              (QStringList{kSuccess, QStringLiteral("The currently opened file has been updated. Do you want to "
                                                    "reload it?")}));
    EXPECT_EQ(names(window->document()), QStringList{QStringLiteral("New")});
}

TEST_F(DataFileUpdateCommandTest, AFetchedDatasetIsFoldedAndTheOpenRepositoryOfferedForReload)
{
    folder.write(QStringLiteral("defs/Tessaly.def"), "Set\t" + kSetUrl.toUtf8() + "|set.xml\r\n");
    const QString repository = common("repository.xml");
    RegistrySettings settings(registry, programRegistryKey());
    // With repository mode on, the fetched dataset is folded into the repository file instead of
    // replacing it, so the reloaded document lists New beside Old.
    settings.setValue(QStringLiteral("Options\\EnableRepositoryMode"), true);
    settings.setValue(QStringLiteral("Options\\RepositoryFile"), repository);
    folder.write(QStringLiteral("common/repository.xml"),
                 "<REPOSITORY created=\"2020-01-01\" last_updated=\"2020-01-01\" author=\"r@x\"><fingerprints>"
                 "<fingerprint name=\"Old\" last_updated=\"2020-01-01\"/></fingerprints></REPOSITORY>");
    startWindow({repository});
    http.serve(kSetUrl, dataset("New"));
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    runUpdate();
    EXPECT_EQ(prompts.texts().value(1),
              QStringLiteral("The currently opened file has been updated. Do you want to reload it?"));
    EXPECT_EQ(names(window->document()), (QStringList{QStringLiteral("New"), QStringLiteral("Old")}));

    // Declined, the status bar still goes back to the document's after the fold.
    http.serve(kSetUrl, dataset("Newer"));
    prompts.queueAnswer(UserPrompts::Answer::No);
    runUpdate();
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("StatusBar1"))
                    ->text()
                    .startsWith(QDir::toNativeSeparators(repository)));
}

TEST_F(DataFileUpdateCommandTest, OverVerifiedHttpsTheWindowStaysLiveAndCancelStopsTheTransfer)
{
    LoopbackServer server(LoopbackServer::Kind::Https);
    ScopedEnvironment trust;
    // SSL_CERT_FILE is set to the loopback server's trusted CA file so that the HTTPS transfers
    // verify against it.
    trust.set("SSL_CERT_FILE", LoopbackServer::trustedCaFile().constData());
    server.serve("/fast.txt", "fast");
    LoopbackServer::Route slow;
    // 256 KB sent in 1 KB chunks with 10 ms between them is 256 chunks over roughly 2.5 seconds,
    // long enough for the timer below to act mid-transfer.
    slow.body = QByteArray(256 * 1024, 's');
    slow.chunkSize = 1024;
    slow.chunkDelay = std::chrono::milliseconds(10);
    server.serve("/slow.txt", slow);
    folder.write(QStringLiteral("defs/Tessaly.def"), "Fast\t" + server.url("/fast.txt").toUtf8() + "|Fast.def\r\n" +
                                                         "Slow\t" + server.url("/slow.txt").toUtf8() + "|Slow.def\r\n");
    CurlHttpClient curl;
    // The real client replaces the fake one before the window starts.
    httpClient = &curl;
    startWindow();

    // The window's own timer fires while the slow body arrives: it presses Cancel there.
    QTimer watch;
    watch.setInterval(10);
    // This only fires if the event loop keeps running during the transfer; it clicks Cancel as
    // soon as bytes of slow.txt have arrived.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *bar = updateWindow() ? control<QProgressBar>("ProgressBar1") : nullptr;
        if (bar && bar->value() > 0 && control<QLabel>("ZulFileLabel")->toolTip().endsWith(u"slow.txt")) {
            watch.stop();
            control<QPushButton>("CancelButton")->click();
        }
    });
    watch.start();
    // Yes confirms the cancel that the timer's click asks about.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    runUpdate();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Do you want to cancel the download?"),
                                            QStringLiteral("The update was not completed.")}));
    // Nothing is put in place before the conversions, which a cancelled update never reaches.
    EXPECT_FALSE(QFileInfo::exists(common("fast.txt")));
    EXPECT_FALSE(QFileInfo::exists(common("slow.txt")));
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("TSY*")}, QDir::Files).isEmpty());
}
