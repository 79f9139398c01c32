/*
 * Checks the data file update from start to finish. A DataFileUpdate is built from settings, a set
 * of services (prompts, clock, HTTP) and a view, then run in a local event loop until it emits
 * finished. The tests check its outcome, the prompts it shows, the calls recorded by the view and
 * the files left in the common folder and the temporary folder. The fixture wires fake services to
 * a RecordingView and points TMPDIR at a folder of its own, so temporary files left behind can be
 * counted. It keeps the update in a member so callbacks such as a cancel during a download can
 * reach it.
 */
#include "core/model/repository.h"
#include "core/net/data_file_update.h"
#include "core/refdata/definition_files.h"
#include "core/settings/registry_settings.h"
#include "support/fake_http_client.h"
#include "support/scoped_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Final prompt expected when every entry ends well; on a failure kFailure is followed by a
// carriage return, the entry's name and its reason.
const QString kSuccess = QStringLiteral("The update has been completed successfully. All files are up-to-date.");
const QString kFailure =
    QStringLiteral("The update has not been completed successfully. One or more files may not be up-to-date.");
// The registry source used by the DHCP cases; the fake HTTP client serves the fixture registry
// under this address.
const QString kDhcpUrl = QStringLiteral("https://www.iana.org/assignments/bootp-dhcp-parameters.txt");

// The target defaults to empty, which the outcomes test shows is a failure when the download has
// to be converted.
DataFileEntry entry(const char *name, const QString &source, const char *target = "")
{
    DataFileEntry entry;
    entry.name = QString::fromUtf8(name);
    entry.source = source;
    entry.target = QString::fromUtf8(target);
    return entry;
}

// With announceLength false the size request gives no length; a non-empty getError makes the
// download fail after the size request has answered.
FakeHttpClient::Answer answer(const QByteArray &body, bool announceLength = true, const char *getError = "")
{
    FakeHttpClient::Answer answer;
    answer.body = body;
    answer.announceLength = announceLength;
    answer.getError = QString::fromUtf8(getError);
    return answer;
}

// Starts the update and runs the event loop until it has finished.
DataFileUpdateOutcome runToEnd(DataFileUpdate &&update)
{
    // Stays default-constructed if the guard timer ends the loop before finished arrives.
    DataFileUpdateOutcome outcome;
    QEventLoop loop;
    // The connection has the loop as its context, so it is dropped when the loop is destroyed on
    // return and cannot write to the dead outcome later.
    QObject::connect(&update, &DataFileUpdate::finished, &loop, [&](const DataFileUpdateOutcome &ended) {
        outcome = ended;
        loop.quit();
    });
    // A hung update fails the test rather than the whole run.
    QTimer::singleShot(60000, &loop, [&loop] {
        // A non-fatal failure, so the function still returns and the caller's later checks run.
        ADD_FAILURE() << "the update did not finish";
        loop.quit();
    });
    // Both connections exist before start(), so no finished signal can be missed.
    update.start();
    loop.exec();
    // If the guard timer ended the loop instead, this check fails as well.
    EXPECT_TRUE(update.isFinished());
    return outcome;
}

// std::move is only a cast, so the caller's own object is the one run, and it stays owned by the
// caller.
DataFileUpdateOutcome runToEnd(DataFileUpdate &update)
{
    return runToEnd(std::move(update));
}

// Records what the window would show.
class RecordingView final : public DataFileUpdateView {
public:
    void showFile(const QString &file) override { files.append(file); }
    void showStatus(const QString &text) override { statuses.append(text); }
    void showProgress(const DataFileProgress &shown, bool) override { progress.append(shown); }
    void showConverting() override { ++converting; }
    void blockCopied() override { ++blocks; }
    void showCancellable(bool cancellable) override { cancellables.append(cancellable); }

    QStringList files;
    QStringList statuses;
    QList<DataFileProgress> progress;
    QList<bool> cancellables;
    int converting = 0;
    int blocks = 0;
};

class DataFileUpdateTest : public ::testing::Test {
protected:
    DataFileUpdateTest()
    {
        // The trailing slash lets common() join names by plain concatenation.
        settings.commonDefFilesPath = folder.path(QString()) + u'/';
        // A temporary folder of its own: leftovers are this test's alone.
        environment.set("TMPDIR", temporary.path(QString()).toUtf8().constData());
    }

    // Builds a fresh update on each call, destroying the previous one, and attaches the
    // definitions so loaded definition files can be reloaded. Keeping it in the member lets
    // callbacks such as duringGet cancel it while it runs.
    DataFileUpdateOutcome run(const QList<DataFileEntry> &entries)
    {
        settings.entries = entries;
        update = std::make_unique<DataFileUpdate>(settings, services(), view);
        update->setDefinitionFiles(&definitions);
        return runToEnd(*update);
    }
    // The same fakes back every run in a test, so their recordings pile up across runs unless
    // reset, as the conversion retry test does for the prompts.
    Services services() { return Services{.prompts = &prompts, .clock = &clock, .http = &http}; }
    QString common(const QString &name) const { return settings.commonDefFilesPath + name; }
    // The temporary files the update left behind.
    static QStringList leftovers() { return QDir::temp().entryList({QStringLiteral("TSY*")}, QDir::Files); }

    // The members are destroyed in reverse order, so the update, declared last, goes first, before
    // the view, the fakes and the settings it was built from.
    TestFolder folder;
    TestFolder temporary;
    ScopedEnvironment environment;
    ScriptedPrompts prompts;
    FixedClock clock;
    FakeHttpClient http;
    RecordingView view;
    DefinitionFiles definitions;
    DataFileUpdateSettings settings;
    std::unique_ptr<DataFileUpdate> update;
};

} // namespace

// Only checked names produce entries, and the unchecked "Off" is skipped. A checked name missing
// from the list still gives an entry, with an empty source. A value is split at its first bar: the
// rest, later bars included, becomes the target. A value with no bar gets an empty target.
TEST(DataFileEntries, CheckedEntriesSplitAtTheFirstBar)
{
    FlatFile list;
    list.addVolatileData(QStringLiteral("DHCP"), QStringLiteral("https://x/a.txt|DHCPOptions.def|more"), false);
    list.addVolatileData(QStringLiteral("Plain"), QStringLiteral("https://x/b.def"), false);
    list.addVolatileData(QStringLiteral("Off"), QStringLiteral("https://x/c.txt|C.def"), false);
    const QList<DataFileEntry> entries = dataFileEntries({{QStringLiteral("DHCP"), true},
                                                          {QStringLiteral("Missing"), true},
                                                          {QStringLiteral("Off"), false},
                                                          {QStringLiteral("Plain"), true}},
                                                         list);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].source, u"https://x/a.txt");
    EXPECT_EQ(entries[0].target, u"DHCPOptions.def|more");
    EXPECT_EQ(entries[1].name, u"Missing");
    EXPECT_EQ(entries[1].source, u"");
    EXPECT_EQ(entries[2].source, u"https://x/b.def");
    EXPECT_EQ(entries[2].target, u"");
}

TEST_F(DataFileUpdateTest, NothingCheckedIsASuccessAtOnce)
{
    // An empty list issues no request and still shows the success prompt.
    const DataFileUpdateOutcome outcome = run({});
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(http.requests.isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{kSuccess});
    // The view is made cancellable at the start and not cancellable at the end, even with nothing
    // to do.
    EXPECT_EQ(view.cancellables, (QList<bool>{true, false}));
}

TEST_F(DataFileUpdateTest, ARegistryIsFetchedConvertedAndReloadedThenFoundUnchanged)
{
    const QByteArray registry = TestFolder::read(fixturePath(QStringLiteral("refdata/bootp-dhcp-parameters.txt")));
    http.serve(kDhcpUrl, registry);
    // Gives the in-memory definitions a file in the common folder and a stale row, so a reload
    // shows up as "Old" being replaced by the converted value.
    definitions.dhcpOptions.fileName = common(QStringLiteral("DHCPOptions.def"));
    definitions.dhcpOptions.addVolatileData(QStringLiteral("1"), QStringLiteral("Old"), false); // in use

    const DataFileEntry dhcp = entry("DHCP", kDhcpUrl, "DHCPOptions.def");
    DataFileUpdateOutcome outcome = run({dhcp});
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(prompts.texts(), QStringList{kSuccess});
    // The raw download is kept under its own file name next to the definition file.
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("bootp-dhcp-parameters.txt"))), registry);
    EXPECT_EQ(definitions.dhcpOptions.getValueData(QStringLiteral("1")), u"Subnet Mask"); // reloaded
    // The status row goes through information, download and conversion, and is reset to "-" at the
    // end.
    EXPECT_EQ(view.statuses,
              (QStringList{QStringLiteral("Getting file information"), QStringLiteral("Downloading file"),
                           QStringLiteral("Converting file"), QStringLiteral("-")}));
    const DataFileProgress last = view.progress.last();
    // The last progress shows the overall position at its maximum, both equal to the size of the
    // registry.
    EXPECT_EQ(last.overallPosition, registry.size());
    EXPECT_EQ(last.overallMaximum, registry.size());
    EXPECT_TRUE(leftovers().isEmpty());

    // The same registry again: fetched, found identical, neither converted nor reloaded.
    QFile::remove(common(QStringLiteral("DHCPOptions.def")));
    // Assigning a fresh view zeroes the counts, so what follows counts the second run alone.
    view = RecordingView();
    outcome = run({dhcp});
    EXPECT_TRUE(outcome.success);
    // The view still gets one showConverting call in this run, yet no definition file is written.
    EXPECT_EQ(view.converting, 1);
    EXPECT_FALSE(QFileInfo::exists(common(QStringLiteral("DHCPOptions.def"))));
    // No backup of the download is kept when the content is the same; the backup name puts a tilde
    // before the extension.
    EXPECT_FALSE(QFileInfo::exists(common(QStringLiteral("bootp-dhcp-parameters.~txt"))));
}

TEST_F(DataFileUpdateTest, AChangedFileKeepsABackupOfThePreviousDownload)
{
    // A previous download exists, and its content differs from what the server now sends.
    folder.write(QStringLiteral("list.def"), "old");
    http.serve(QStringLiteral("http://x/list.def"), QByteArray("new"));
    EXPECT_TRUE(run({entry("L", QStringLiteral("http://x/list.def"))}).success);
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("list.def"))), "new");
    // The previous content survives under the tilde name, for example list.def becomes list.~def.
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("list.~def"))), "old");
}

// Each way an entry can end: its status and reason, what the status row said, what is left on
// disk and whether anything was written outside the folder.
TEST(DataFileUpdateOutcomes, EveryEntryEndsWithAStatusAndAFailureSaysWhy)
{
    // The file name in the address matches the previous download that the cases write, so each
    // case's result is compared against it.
    const QString url = QStringLiteral("https://x/bootp-dhcp-parameters.txt");
    const QByteArray registry = TestFolder::read(fixturePath(QStringLiteral("refdata/bootp-dhcp-parameters.txt")));
    FakeHttpClient::Answer headOkGetFails = answer("new", true, "Connection reset by peer");
    // A 404 whose reason phrase holds control characters; the expected reason keeps only its
    // printable characters.
    FakeHttpClient::Answer controlPhrase = FakeHttpClient::status(404, QStringLiteral("\x1b[2JNot\x07 Found\x9b"));
    struct Case {
        const char *name;
        FakeHttpClient::Answer served;
        const char *target;
        QByteArray previous; // the previous download; empty: none
        DataFileStatus status;
        const char *reason;      // the entry's reason, also in the status row and the outcome
        QByteArray keptDownload; // the local file afterwards
        bool definitionWritten;
    };
    // The failing cases that had a previous download expect it unchanged afterwards. Only the
    // "fetched and converted" case expects a definition file. The "unchanged" case serves exactly
    // the previous download.
    const Case cases[] = {
        {"size request fails", FakeHttpClient::status(404, QStringLiteral("Not Found")), "DHCPOptions.def", "old",
         DataFileStatus::Failed, "404 Not Found", "old", false},
        {"download fails after a good size request", headOkGetFails, "DHCPOptions.def", "old", DataFileStatus::Failed,
         "Connection reset by peer", "old", false},
        {"server text with control characters", controlPhrase, "DHCPOptions.def", "", DataFileStatus::Failed,
         "404 [2JNot Found", "", false},
        {"target leaves the folder", answer(registry), "../outside.def", "", DataFileStatus::Failed,
         "\"../outside.def\" is not a file name in the data folder.", "", false},
        {"absolute target", answer(registry), "/tmp/abs.def", "", DataFileStatus::Failed,
         "\"/tmp/abs.def\" is not a file name in the data folder.", "", false},
        {"no target for a conversion", answer(registry), "", "", DataFileStatus::Failed,
         "No definition file is named to convert \"bootp-dhcp-parameters.txt\" into.", "", false},
        {"conversion writes nothing", answer("no registry here\n"), "DHCPOptions.def", "old", DataFileStatus::Failed,
         "holds no rows", "old", false},
        {"empty download", answer("", false), "DHCPOptions.def", "old", DataFileStatus::Failed,
         "The file received is empty.", "old", false},
        {"fetched and converted", answer(registry), "DHCPOptions.def", "old", DataFileStatus::Fetched, "", registry,
         true},
        {"unchanged", answer(registry), "DHCPOptions.def", registry, DataFileStatus::Unchanged, "", registry, false},
    };
    // Each case gets its own folders, fakes and environment, so nothing carries over from one case
    // to the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        TestFolder temporary;
        ScopedEnvironment environment;
        environment.set("TMPDIR", temporary.path(QString()).toUtf8().constData());
        ScriptedPrompts prompts;
        FixedClock clock;
        FakeHttpClient http;
        RecordingView view;
        http.serve(url, c.served);
        // The data folder is a subfolder, so a write through "../outside.def" would land in the
        // folder root, where the check on the root's entries would see it.
        const QString common = folder.path(QStringLiteral("common")) + u'/';
        // Creates the subfolder even in cases that write no previous download.
        folder.write(QStringLiteral("common/.keep"), "");
        if (!c.previous.isEmpty())
            folder.write(QStringLiteral("common/bootp-dhcp-parameters.txt"), c.previous);
        DataFileUpdateSettings settings;
        settings.commonDefFilesPath = common;
        settings.entries = {entry("E", url, c.target)};

        // The update is a temporary passed by rvalue, and no definitions are attached, so there is
        // nothing to reload here.
        const DataFileUpdateOutcome outcome =
            runToEnd(DataFileUpdate(settings, Services{.prompts = &prompts, .clock = &clock, .http = &http}, view));

        ASSERT_EQ(outcome.entries.size(), 1);
        const DataFileEntry &ended = outcome.entries[0];
        EXPECT_EQ(ended.status, c.status);
        const bool failed = c.status == DataFileStatus::Failed;
        EXPECT_EQ(outcome.success, !failed);
        EXPECT_EQ(outcome.failed, failed ? QStringList{QStringLiteral("E")} : QStringList());
        if (failed) {
            const QString reason = QString::fromUtf8(c.reason);
            // Contains rather than equals: the entry's reason may add text around the expected
            // part, as the converter's "holds no rows" message does.
            EXPECT_TRUE(ended.reason.contains(reason)) << ended.reason.toStdString();
            // Some row of the status display must read exactly "Failed: " followed by the entry's
            // reason.
            EXPECT_TRUE(std::any_of(view.statuses.cbegin(), view.statuses.cend(), [&](const QString &s) {
                return s == QStringLiteral("Failed: ") + ended.reason;
            })) << view.statuses.join(u'|').toStdString();
            EXPECT_EQ(prompts.texts().last(), kFailure + QStringLiteral("\rE: ") + ended.reason);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{kSuccess});
        }
        EXPECT_EQ(TestFolder::read(common + QStringLiteral("bootp-dhcp-parameters.txt")), c.keptDownload);
        EXPECT_EQ(QFileInfo::exists(common + QStringLiteral("DHCPOptions.def")), c.definitionWritten);
        // Nothing outside the folder, nothing left in the temporary folder.
        EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("common")});
        // Every entry counts here, not just TSY* files, so nothing at all may remain in the
        // temporary folder.
        EXPECT_EQ(QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // No character of the reason may fall in the control category, whatever the server sent.
        for (const QChar ch : ended.reason)
            EXPECT_NE(ch.category(), QChar::Other_Control) << int(ch.unicode());
    }
}

TEST_F(DataFileUpdateTest, AFailedConversionKeepsThePreviousDownloadSoTheNextRunConvertsAgain)
{
    // The previous download differs from the non-registry content being served.
    folder.write(QStringLiteral("bootp-dhcp-parameters.txt"), "previous");
    http.serve(kDhcpUrl, QByteArray("not a registry\n"));
    const DataFileEntry dhcp = entry("DHCP", kDhcpUrl, "DHCPOptions.def");
    // Two attempts: if the first failure had stored the new download, the second would find it
    // identical and report it unchanged instead of failing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const DataFileUpdateOutcome outcome = run({dhcp});
        // Never "unchanged": the conversion is tried again until it has written its file.
        EXPECT_EQ(outcome.entries[0].status, DataFileStatus::Failed);
        EXPECT_EQ(TestFolder::read(common(QStringLiteral("bootp-dhcp-parameters.txt"))), "previous");
        // The converter's message names the download, not a temporary file.
        EXPECT_TRUE(prompts.texts().first().contains(common(QStringLiteral("bootp-dhcp-parameters.txt"))))
            << prompts.texts().first().toStdString();
        // Cleared so the next attempt's first prompt is its own.
        prompts = ScriptedPrompts();
    }
}

TEST_F(DataFileUpdateTest, AnInvalidSourceIsAFailureWithItsMessage)
{
    // This source is rejected before any request is made; its message is shown first, then the
    // failure summary with the entry's name.
    const DataFileUpdateOutcome outcome = run({entry("Nowhere", QStringLiteral("ftp.example/file.txt"))});
    EXPECT_EQ(outcome.failed, QStringList{QStringLiteral("Nowhere")});
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("\"ftp.example/file.txt\" is an invalid source."),
                           kFailure + QStringLiteral("\rNowhere: \"ftp.example/file.txt\" is an invalid source.")}));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DataFileUpdateTest, AnUnannouncedLengthUsesThePreviousDownloadOrFourMegabytes)
{
    // Neither server announces a length. A has no previous download, while B has a 10-byte one.
    http.serve(QStringLiteral("https://x/a.txt"), answer("abc", false));
    http.serve(QStringLiteral("https://x/b.txt"), answer("abc", false));
    folder.write(QStringLiteral("b.txt"), "0123456789");
    run({entry("A", QStringLiteral("https://x/a.txt")), entry("B", QStringLiteral("https://x/b.txt"))});
    // A counts as 4194304 bytes (four megabytes) and B as the 10 bytes of its previous download,
    // so the overall maximum is 4194314.
    EXPECT_EQ(view.progress.last().overallMaximum, 4194304 + 10);
    // The download is still saved whole even though its length was unknown.
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("a.txt"))), "abc");
}

TEST_F(DataFileUpdateTest, TheProxyIsUsedAndNamedInTheStatus)
{
    settings.proxy = DownloadProxy(QStringLiteral("proxy.lan"), 3128);
    http.serve(QStringLiteral("http://x/a.txt"), QByteArray("abc"));
    run({entry("A", QStringLiteral("http://x/a.txt"))});
    // One size request and one download; the download is checked for the proxy from the settings.
    ASSERT_EQ(http.requests.size(), 2);
    EXPECT_EQ(http.requests[1].request.proxy, DownloadProxy(QStringLiteral("proxy.lan"), 3128));
    // The status names the proxy as host:port.
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Downloading file using proxy server (proxy.lan:3128)")));
}

TEST_F(DataFileUpdateTest, CancelDuringADownloadStopsWithoutAnOutcomeOrLeftovers)
{
    folder.write(QStringLiteral("a.txt"), "previous");
    // Two-byte chunks split the download into several steps, and duringGet cancels from inside one
    // of them.
    http.chunkSize = 2;
    http.serve(QStringLiteral("https://x/a.txt"), QByteArray("abcdefgh"));
    http.serve(QStringLiteral("https://x/b.txt"), QByteArray("b"));
    // Reaches the update through the fixture member, which run() fills before it starts.
    http.duringGet = [this] { update->cancel(); };
    const DataFileUpdateOutcome outcome =
        run({entry("A", QStringLiteral("https://x/a.txt")), entry("B", QStringLiteral("https://x/b.txt"))});
    EXPECT_TRUE(outcome.cancelled);
    // The running download is aborted once, and a cancel shows no prompt at all.
    EXPECT_EQ(http.aborts, 1);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Both size requests come before any download, so B's size was asked for even though B was
    // never downloaded.
    EXPECT_EQ(http.requests.size(), 3); // two sizes, one download
    // The previous download is untouched, and B never gets a local file.
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("a.txt"))), "previous");
    EXPECT_FALSE(QFileInfo::exists(common(QStringLiteral("b.txt"))));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DataFileUpdateTest, AShareFileIsCopiedInBlocksAndACancelledCopyLeavesNothing)
{
    const QByteArray data(40000, 'v');
    // The source is a file path rather than an address.
    const QString share = u'/' + folder.write(QStringLiteral("share/Vendors.def"), data);
    const DataFileEntry shared = entry("Share", share);
    EXPECT_TRUE(run({shared}).success);
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("Vendors.def"))), data);
    // The test expects three blocks for the 40000 bytes.
    EXPECT_EQ(view.blocks, 3);

    // New content, so a copy that finished would change the local file.
    folder.write(QStringLiteral("share/Vendors.def"), QByteArray(40000, 'w'));
    view = RecordingView();
    // The window's events run between blocks: the user cancels there.
    struct CancellingView : DataFileUpdateView {
        RecordingView &inner;
        std::function<void()> onBlock;
        explicit CancellingView(RecordingView &view) : inner(view) {}
        void showFile(const QString &file) override { inner.showFile(file); }
        void showStatus(const QString &text) override { inner.showStatus(text); }
        void showProgress(const DataFileProgress &shown, bool text) override { inner.showProgress(shown, text); }
        void showConverting() override {}
        void blockCopied() override { onBlock(); }
        void showCancellable(bool) override {}
    } cancelling(view);
    settings.entries = {shared};
    // Built directly rather than through run(), because onBlock needs the object before it starts.
    DataFileUpdate cancelled(settings, services(), cancelling);
    // Set after construction; it captures the update by reference, and the update outlives the
    // run.
    cancelling.onBlock = [&cancelled] { cancelled.cancel(); };
    EXPECT_TRUE(runToEnd(cancelled).cancelled);
    // The first copy's data is still there, so a cancelled copy replaces nothing.
    EXPECT_EQ(TestFolder::read(common(QStringLiteral("Vendors.def"))), data);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DataFileUpdateTest, AFetchedDatasetIsFoldedIntoTheRepositoryAndReplacesTheOpenDocument)
{
    // One fingerprint named A inside the dataset.
    const QByteArray dataset = "<DHCP created=\"2020-01-01\" last_updated=\"2020-01-05\" author=\"a@x\"><fingerprints>"
                               "<fingerprint name=\"A\" os_name=\"Linux\" last_updated=\"2020-01-01\"/>"
                               "</fingerprints></DHCP>";
    http.serve(QStringLiteral("https://x/dhcp.xml"), dataset);
    // The repository lives outside the data folder.
    settings.repositoryFile = folder.path(QStringLiteral("repository.xml"));
    // The open document's file name is the entry's target, so fetching that target replaces the
    // open document.
    settings.documentFileName = common(QStringLiteral("dhcp.xml"));
    const DataFileUpdateOutcome outcome = run({entry("Set", QStringLiteral("https://x/dhcp.xml"), "dhcp.xml")});
    EXPECT_TRUE(outcome.documentReplaced);
    // The repository now holds the dataset's fingerprint names.
    EXPECT_EQ(repositoryFingerprintNames(settings.repositoryFile), QStringList{QStringLiteral("A")});
}
