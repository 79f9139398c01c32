/*
 * Checks how update information text is read and how version texts are padded and compared. It
 * also runs the whole update check: a CheckerFixture builds an UpdateChecker over a fake HTTP
 * client, scripted prompts and a recording shell. It runs the checker in an event loop until it
 * finishes and records each offer through the callback. The last tests check an installer against
 * the advertised digests, where an InstallerTarget puts the download, and what discarding it
 * leaves.
 */
#include "core/net/update_checker.h"
#include "core/net/update_info.h"
#include "support/fake_http_client.h"
#include "support/recording_shell.h"
#include "support/scoped_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <gtest/gtest.h>

TEST(UpdateInfo, ReadsOnlyTheProgramsSectionPreferringThe64BitKeys)
{
    const QString longValue(3000, u'v');
    // Only the [TESSALY] lines count, matched to the lower-case name; keys match in any case and
    // with blanks around the equals sign, a line starting with a semicolon is skipped, and quotes
    // around a value are dropped.
    const QString ini = QStringLiteral("[Other]\r\nVersion=9.99.99\r\nDownloadFileURL=https://h/other.run\r\n"
                                       "[TESSALY]\r\n"
                                       "downloadfileurl64 = https://h/setup64.run\r\n"
                                       "DownloadFileURL=https://h/setup.run\r\n"
                                       "ReadmeFileURL64=\r\n"
                                       "ReadmeFileURL=https://h/notes.txt\r\n"
                                       "; UpdatePageURL=https://h/commented\r\n"
                                       "SHA256Hash=\"ABCDEF\"\r\n"
                                       "MD5Hash=") +
                        longValue +
                        QStringLiteral("\r\nVersion64=7.00.00\r\n"
                                       "VERSION=1.00.24\r\n"
                                       "Version=1.00.25\r\n"
                                       "[Later]\r\nSHA1Hash=0123\r\n");
    const UpdateInfo info = parseUpdateInfo(ini, QStringLiteral("tessaly"));
    EXPECT_EQ(info.downloadFileUrl, u"https://h/setup64.run");
    EXPECT_EQ(info.readmeFileUrl, u"https://h/notes.txt"); // the 64 key is there but empty
    EXPECT_EQ(info.updatePageUrl, u"");
    EXPECT_EQ(info.sha256Hash, u"ABCDEF");
    // A 3000-character value keeps only its first 2047 characters.
    EXPECT_EQ(info.md5Hash, longValue.left(2047));
    EXPECT_EQ(info.sha1Hash, u"");       // another section's
    EXPECT_EQ(info.version, u"1.00.24"); // no 64 key, and the first of a repeated key

    // A name that merely begins like the section finds nothing.
    EXPECT_EQ(parseUpdateInfo(ini, QStringLiteral("tessaly_tests")).downloadFileUrl, u"");
}

TEST(UpdateInfo, VersionTextsCompareAsPlainText)
{
    struct Case {
        const char *version;
        const char *text;
    };
    // Every part after the first is padded to two digits, a trailing fourth part of 0 is dropped
    // and a missing part becomes 00; a three-digit part such as 105 stays as it is.
    for (const Case &c : {Case{"1.0.23", "1.00.23"}, Case{"1.0.23.0", "1.00.23"}, Case{"0.1.0", "0.01.00"},
                          Case{"2.10.105", "2.10.105"}, Case{"3", "3.00.00"}})
        EXPECT_EQ(updateVersionText(QString::fromLatin1(c.version)), QString::fromLatin1(c.text)) << c.version;

    struct Comparison {
        const char *own;
        const char *advertised;
        bool newer;
    };
    // Texts compare character by character: 1.0.24 is below 1.00.23 because the dot sorts before
    // 0, an empty text is never newer, and 1.00.23a is newer because it only adds to the same
    // text.
    for (const Comparison &c : {Comparison{"1.00.23", "1.00.24", true}, Comparison{"1.00.23", "1.00.23", false},
                                Comparison{"1.00.23", "1.0.24", false}, Comparison{"1.00.23", "", false},
                                Comparison{"1.00.23", "1.00.23a", true}, Comparison{"1.09.00", "1.10.00", true}})
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.own), QString::fromLatin1(c.advertised)), c.newer)
            << c.own << " < " << c.advertised;

    // The name is the file name up to its first dot; a dot in a folder name does not count.
    EXPECT_EQ(applicationNameOf(QStringLiteral("/usr/bin/tessaly")), u"tessaly");
    EXPECT_EQ(applicationNameOf(QStringLiteral("/opt/a.b/Tessaly.bin.exe")), u"Tessaly");
}

namespace {

const QString kInfoUrl = QStringLiteral("https://updates.example.org/orvane/OrvaneUpdates.txt");
// The notes address is the one infoFile writes as ReadmeFileURL, so serving it answers the
// checker's second request.
const QString kNotesUrl = QStringLiteral("http://updates.example.org/notes.txt");
const QString kPage = QStringLiteral("https://updates.example.org/orvane/");

// An answer that carries only a status code and its reason phrase.
FakeHttpClient::Answer httpError(int code, const char *phrase)
{
    FakeHttpClient::Answer answer;
    answer.statusCode = code;
    answer.reasonPhrase = QString::fromLatin1(phrase);
    return answer;
}

// An answer that carries only an error text and no status.
FakeHttpClient::Answer noAnswer(const char *error)
{
    FakeHttpClient::Answer answer;
    answer.error = QString::fromLatin1(error);
    return answer;
}

// The information file of a tessaly section with the given version and release notes at kNotesUrl;
// extra lines go at the end of the section.
QByteArray infoFile(const char *version, const char *extra = "")
{
    return QByteArray("[tessaly]\nVersion=") + version + "\nReadmeFileURL=http://updates.example.org/notes.txt\n" +
           extra;
}

// A checker of version 1.00.23 over the fake client, recording the offers it shows.
struct CheckerFixture {
    CheckerFixture()
    {
        // TMPDIR points at a folder of its own so check can see that the run leaves no temporary
        // files.
        temporary.set("TMPDIR", tempFolder.path(QString()).toUtf8().constData());
        settings.updateFileUrl = kInfoUrl;
        settings.updatePageUrl = kPage;
        settings.version = QStringLiteral("1.00.23");
        settings.applicationName = QStringLiteral("tessaly");
    }
    void check(bool quiet = false)
    {
        // Each offer the checker makes is appended to offers.
        UpdateChecker checker(Services{.prompts = &prompts, .shell = &shell, .http = &http}, settings,
                              [this](const UpdateOffer &offer) { offers.append(offer); });
        // The check runs asynchronously, so the loop spins until finished quits it.
        QEventLoop loop;
        QObject::connect(&checker, &UpdateChecker::finished, &loop, &QEventLoop::quit);
        checker.start(quiet);
        loop.exec();
        EXPECT_FALSE(checker.isRunning());
        // The temporary "AU" files are gone again.
        EXPECT_EQ(QDir(tempFolder.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Members are destroyed in reverse order, so the environment is restored before the folder it
    // pointed at is removed.
    TestFolder tempFolder;
    ScopedEnvironment temporary;
    FakeHttpClient http;
    ScriptedPrompts prompts;
    RecordingShell shell;
    UpdateSettings settings;
    QList<UpdateOffer> offers;
};

} // namespace

TEST(UpdateChecker, ANewerVersionIsOfferedWithItsReleaseNotes)
{
    CheckerFixture fixture;
    // The proxy set here must travel with both requests, as the loop at the end checks.
    fixture.settings.proxy = DownloadProxy(QStringLiteral("proxy.lan"), 3128);
    fixture.http.serve(kInfoUrl, infoFile("1.00.24", "DownloadFileURL=https://h/setup.run\n"));
    fixture.http.serve(kNotesUrl, QByteArray("Line one\r\nLine two\r\n"));
    fixture.check();

    ASSERT_EQ(fixture.offers.size(), 1);
    const UpdateOffer &offer = fixture.offers.front();
    EXPECT_EQ(offer.info.version, u"1.00.24");
    EXPECT_EQ(offer.info.downloadFileUrl, u"https://h/setup.run");
    EXPECT_EQ(offer.info.updatePageUrl, kPage); // the file names none
    // The notes come with CRLF line ends and are offered with LF ones.
    EXPECT_EQ(offer.releaseNotes, u"Line one\nLine two\n");
    // A newer version shows only the offer, no message.
    EXPECT_TRUE(fixture.prompts.messages().isEmpty());
    ASSERT_EQ(fixture.http.requests.size(), 2);
    for (const FakeHttpClient::Request &request : fixture.http.requests) {
        EXPECT_EQ(request.method, u"GET");
        EXPECT_EQ(request.request.proxy, DownloadProxy(QStringLiteral("proxy.lan"), 3128));
    }
}

TEST(UpdateChecker, ReleaseNotesThatFailToComeShowTheFailure)
{
    struct Case {
        FakeHttpClient::Answer notes;
        const char *shown;
    };
    // When the notes cannot be fetched the offer is still made, with the failure text in place of
    // the notes.
    for (const Case &c : {Case{httpError(404, "Not Found"), "Failed: 404 Not Found"},
                          Case{noAnswer("Connection refused"), "Failed: Connection refused"}}) {
        CheckerFixture fixture;
        fixture.http.serve(kInfoUrl, infoFile("1.00.24"));
        fixture.http.serve(kNotesUrl, c.notes);
        fixture.check();
        ASSERT_EQ(fixture.offers.size(), 1);
        EXPECT_EQ(fixture.offers.front().releaseNotes, QString::fromLatin1(c.shown));
    }
}

TEST(UpdateChecker, NothingNewerSaysSoOrOffersTheUpdatePage)
{
    {
        CheckerFixture fixture; // the same version
        fixture.http.serve(kInfoUrl, infoFile("1.00.23"));
        fixture.http.serve(kNotesUrl, QByteArray("notes"));
        fixture.check();
        EXPECT_TRUE(fixture.offers.isEmpty());
        EXPECT_EQ(fixture.prompts.texts(QStringLiteral("information")),
                  QStringList{QStringLiteral("There are no new versions available.")});
    }
    {
        CheckerFixture fixture; // written without padding: below ours
        // 1.0.24 sorts below 1.00.23 as text, so nothing is offered; one message still says so.
        fixture.http.serve(kInfoUrl, infoFile("1.0.24"));
        fixture.http.serve(kNotesUrl, QByteArray("notes"));
        fixture.check();
        EXPECT_TRUE(fixture.offers.isEmpty());
        EXPECT_EQ(fixture.prompts.texts().size(), 1);
    }
    for (const UserPrompts::Answer answer : {UserPrompts::Answer::Yes, UserPrompts::Answer::No}) {
        CheckerFixture fixture; // the information file is missing: nothing advertised
        // Without an information file nothing is advertised, so the user is asked whether to open
        // the update page, and the shell opens it only on Yes.
        fixture.http.serve(kInfoUrl, httpError(404, "Not Found"));
        fixture.prompts.queueAnswer(answer);
        fixture.check();
        EXPECT_EQ(fixture.prompts.texts(QStringLiteral("confirm")),
                  QStringList{QStringLiteral(
                      "There are no advertised versions available.\rDo you want to open the update web page?")});
        EXPECT_EQ(fixture.shell.opened, answer == UserPrompts::Answer::Yes ? QStringList{kPage} : QStringList());
    }
    {
        CheckerFixture fixture; // nothing advertised and no page to offer
        fixture.settings.updatePageUrl.clear();
        // An empty version counts as nothing advertised; with no page to offer, this is plain
        // information instead of a question.
        fixture.http.serve(kInfoUrl, QByteArray("[tessaly]\nVersion=\n"));
        fixture.check();
        EXPECT_EQ(fixture.prompts.texts(QStringLiteral("information")),
                  QStringList{QStringLiteral("There are no new versions available.")});
    }
    {
        CheckerFixture fixture; // quiet
        // A quiet check shows no message, even with nothing served.
        fixture.check(true);
        EXPECT_TRUE(fixture.prompts.messages().isEmpty());
    }
}

TEST(UpdateChecker, SourcesAreUrlsOrNetworkPaths)
{
    {
        CheckerFixture fixture;
        // A bare file name is neither a URL nor a network path: it is reported and no request is
        // sent.
        fixture.settings.updateFileUrl = QStringLiteral("updates.txt");
        fixture.settings.updatePageUrl.clear();
        fixture.check();
        EXPECT_EQ(fixture.prompts.texts(), (QStringList{QStringLiteral("\"updates.txt\" is an invalid source."),
                                                        QStringLiteral("There are no new versions available.")}));
        EXPECT_TRUE(fixture.http.requests.isEmpty());
    }
    {
        TestFolder share; // a share, and release notes on it that are empty: not fetched
        CheckerFixture fixture;
        const QString notes = u'/' + share.write(QStringLiteral("share/notes.txt"), QByteArray());
        // Prefixing a slash gives the // network spelling of the folder's files, so both the
        // information file and the notes are read from disk without the HTTP client.
        fixture.settings.updateFileUrl =
            u'/' + share.write(QStringLiteral("share/updates.txt"),
                               "[Tessaly]\nVersion=1.00.30\nReadmeFileURL=" + notes.toUtf8() + '\n');
        fixture.check();
        ASSERT_EQ(fixture.offers.size(), 1);
        EXPECT_EQ(fixture.offers.front().info.version, u"1.00.30");
        EXPECT_EQ(fixture.offers.front().releaseNotes, u"");
        EXPECT_TRUE(fixture.http.requests.isEmpty());
    }
}

TEST(UpdateChecker, InstallersAreCheckedAgainstTheAdvertisedDigests)
{
    TestFolder folder;
    const QByteArray installer("#!/bin/sh\necho installing\n");
    const QString file = folder.write(QStringLiteral("setup.run"), installer);
    // The digests are upper-case hex, as they may appear in the information file.
    const auto digest = [&installer](QCryptographicHash::Algorithm algorithm) {
        return QString::fromLatin1(QCryptographicHash::hash(installer, algorithm).toHex().toUpper());
    };
    UpdateInfo right;
    right.md5Hash = digest(QCryptographicHash::Md5); // upper case in the file is fine
    right.sha1Hash = digest(QCryptographicHash::Sha1);
    right.sha256Hash = digest(QCryptographicHash::Sha256);
    UpdateInfo wrongSha256 = right;
    wrongSha256.sha256Hash = QStringLiteral("00");
    UpdateInfo onlyMd5;
    onlyMd5.md5Hash = right.md5Hash;

    struct Case {
        const UpdateInfo &info;
        HashType type;
        bool matches;
    };
    // With all three digests right, the check passes whichever kind is chosen, None included.
    for (const Case &c : {Case{right, HashType::None, true}, Case{right, HashType::Md5, true},
                          Case{right, HashType::Sha1, true}, Case{right, HashType::Sha256, true},
                          // without a published SHA-256 nothing is verified, whatever else matches
                          Case{onlyMd5, HashType::None, false}, Case{onlyMd5, HashType::Md5, false},
                          Case{onlyMd5, HashType::Sha1, false}, Case{onlyMd5, HashType::Sha256, false},
                          // a published SHA-256 is checked whatever kind was chosen
                          Case{wrongSha256, HashType::None, false}, Case{wrongSha256, HashType::Md5, false}})
        EXPECT_EQ(installerMatches(file, c.info, c.type), c.matches) << int(c.type);
    // A file that cannot be read never matches.
    EXPECT_FALSE(installerMatches(folder.path(QStringLiteral("missing.run")), right, HashType::Md5));
}

TEST(UpdateChecker, InstallersGoToTheirOwnFolderAndLeaveNothingBehindWhenDiscarded)
{
    TestFolder data;
    TestFolder temporary;
    ScopedEnvironment environment;
    // XDG_DATA_HOME decides whether the user's Downloaded Installations folder exists; TMPDIR is
    // where the fallback goes.
    environment.set("XDG_DATA_HOME", data.path(QString()).toUtf8().constData());
    environment.set("TMPDIR", temporary.path(QString()).toUtf8().constData());
    const auto entries = [](const TestFolder &folder) {
        return QDir(folder.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    };

    // No "Downloaded Installations": a private folder of the temporary one.
    InstallerTarget target(QStringLiteral("setup.run"));
    const QString path = target.prepare();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(temporary.path(QStringLiteral("AU"))));
    EXPECT_TRUE(path.endsWith(u"/setup.run"));
    // The private folder grants others neither read nor write.
    EXPECT_EQ(QFile(QFileInfo(path).path()).permissions() & (QFileDevice::WriteOther | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Discarding removes the file and its private folder alike.
    target.discard();
    EXPECT_EQ(entries(temporary), QStringList());

    // The user's folder: an older download of the same name is replaced, others stay.
    data.write(QStringLiteral("Downloaded Installations/other.run"), "keep");
    data.write(QStringLiteral("Downloaded Installations/setup.run"), "older");
    InstallerTarget installed(QStringLiteral("setup.run"));
    // With the folder present, the installer goes straight into it under its own name.
    EXPECT_EQ(installed.prepare(), data.path(QStringLiteral("Downloaded Installations/setup.run")));
    // Preparing empties the older download of that name.
    EXPECT_EQ(TestFolder::read(installed.path()), QByteArray());
    // Discarding then removes it, leaving other downloads and the temporary folder untouched.
    installed.discard();
    EXPECT_EQ(QDir(data.path(QStringLiteral("Downloaded Installations"))).entryList(QDir::Files),
              QStringList{QStringLiteral("other.run")});
    EXPECT_EQ(entries(temporary), QStringList());
}
