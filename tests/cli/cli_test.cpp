/*
 * Exercises the command-line tool in memory: runCli is called with captured output and error
 * streams and a fixed clock, against files in a temporary TestFolder. Each test writes its inputs,
 * runs a command such as resave, export-csv, check, export-fingerprint or fold, and then reads
 * files back to compare bytes, exit codes and messages. Across the cases, exit code 0 means
 * success, 1 means an input, output or check failure, and 2 means a usage error. Every error line
 * the tests inspect starts with the tool name and a colon.
 */
#include "cli/cli.h"
#include "core/text/text_decoding.h"
#include "support/strict_xml.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the tool once with a clock fixed to one day, so the dates written into headers are
// predictable. defaultAuthor stands in for the configured author. Both streams are flushed before
// their strings are returned.
CliRun runTool(const QStringList &arguments, const QString &defaultAuthor = QString())
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FixedClock clock(QDate(2026, 12, 12));
    CliContext context{outStream, errStream, clock, defaultAuthor, nullptr, nullptr};
    const int code = runCli(arguments, context);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

// A bare fingerprints list with no root element. "b" comes before two identical "a" fingerprints,
// which provides a duplicate warning, a sort check and, in export-csv, a count of two.
const QByteArray kFragment =
    "<fingerprints>\n"
    "<fingerprint name=\"b\"><x><test weight=\"1\" dhcpvendorcode=\"MSFT\"/></x></fingerprint>\n"
    "<fingerprint name=\"a\"/>\n"
    "<fingerprint name=\"a\"/>\n"
    "</fingerprints>\n";

} // namespace

TEST(Cli, ResaveMergesIntoTheStartDocument)
{
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("in.xml"), kFragment);
    const QString output = folder.path(QStringLiteral("out.xml"));

    // --author fills both author and last_edited_by in the new header, as the prefix check below
    // shows.
    const CliRun run =
        runTool({QStringLiteral("resave"), input, output, QStringLiteral("--author"), QStringLiteral("me@x.org")});
    EXPECT_EQ(run.exitCode, 0);
    // The duplicate is only a warning, so the exit status is still 0.
    EXPECT_EQ(run.err, QStringLiteral("tessaly-cli: Duplicate fingerprint OS (\"a\").\n"));
    const QByteArray written = TestFolder::read(output);
    // The output starts with the prefix bytes and the declaration, then a DHCP root, although the
    // input had no root at all.
    EXPECT_TRUE(
        written.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DHCP created=\"2026-12-12\" "
                           "last_updated=\"2026-12-12\" author=\"me@x.org\" last_edited_by=\"me@x.org\""));
    // Fingerprints are written sorted by name, so "a" now precedes "b".
    EXPECT_LT(written.indexOf("name=\"a\""), written.indexOf("name=\"b\""));
    // The test keeps its vendor code and gains empty matchtype and dhcptype attributes that the
    // input did not have.
    EXPECT_TRUE(written.contains("<test weight=\"1\" matchtype=\"\" dhcptype=\"\" dhcpvendorcode=\"MSFT\"/>"));
    EXPECT_EQ(TestFolder::read(input), kFragment); // OUT given: IN untouched

    // Without OUT the file is rewritten in place; its previous content is the backup.
    EXPECT_EQ(runTool({QStringLiteral("resave"), output}, QStringLiteral("default@x.org")).exitCode, 0);
    // The backup name puts a tilde before the extension, so out.xml becomes out.~xml.
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("out.~xml"))), written);
    EXPECT_TRUE(TestFolder::read(output).contains("last_edited_by=\"default@x.org\""));
}

TEST(Cli, FailuresAndUsage)
{
    TestFolder folder;
    // A root and a list that are opened but never closed, so parsing fails.
    const QString broken = folder.write(QStringLiteral("broken.xml"), "<DHCP><fingerprints>");
    // Pre-filled so that each case can prove the output was never written.
    const QString output = folder.write(QStringLiteral("out.xml"), "untouched");

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Exit 1 covers a missing or unparsable input. Exit 2 covers usage errors: too few operands,
    // an option without its value, an unknown option, command or convert kind, and no arguments at
    // all.
    const Case cases[] = {
        {{QStringLiteral("resave"), folder.path(QStringLiteral("absent.xml")), output}, 1},
        {{QStringLiteral("resave"), broken, output}, 1},
        {{QStringLiteral("export-csv"), broken, output}, 1},
        {{QStringLiteral("resave")}, 2},
        {{QStringLiteral("resave"), broken, output, QStringLiteral("--author")}, 2},
        {{QStringLiteral("resave"), broken, QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("export-csv"), broken}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("convert"), QStringLiteral("zip"), broken, output}, 2},
        {{}, 2},
    };
    // Every case, whatever its status, must prefix its error with the tool name and leave the
    // output file's bytes as they were.
    for (const Case &c : cases) {
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaly-cli: "))) << run.err.toStdString();
        EXPECT_EQ(TestFolder::read(output), QByteArray("untouched"));
    }
    const CliRun missing = runTool({QStringLiteral("resave"), folder.path(QStringLiteral("absent.xml"))});
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("tessaly-cli: Cannot open \"")));
    // The message carries no CR; its lines end with a bare line feed.
    EXPECT_FALSE(missing.err.contains(u'\r'));
    // A folder given as the input gets its own message naming the path.
    EXPECT_EQ(runTool({QStringLiteral("resave"), folder.path(QString())}).err,
              QStringLiteral("tessaly-cli: Cannot open \"%1\". It is a folder.\n").arg(folder.path(QString())));

    const QString good = folder.write(QStringLiteral("good.xml"), "<fingerprints/>");
    // The input parses, so the exit status of 1 comes from the output folder that does not exist.
    EXPECT_EQ(runTool({QStringLiteral("resave"), good, folder.path(QStringLiteral("no/folder/x.xml"))}).exitCode, 1);
}

TEST(Cli, ExportCsvPrintsTheCount)
{
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("in.xml"), kFragment);
    const QString output = folder.path(QStringLiteral("list.csv"));
    const CliRun run = runTool({QStringLiteral("export-csv"), input, output});
    EXPECT_EQ(run.exitCode, 0);
    // The duplicate "a" is exported once, so three fingerprints give a count of two.
    EXPECT_EQ(run.out, QStringLiteral("2 fingerprints have been exported.\n"));
    // Fields are quoted and rows end in CR LF. The "a" row is checked by its first two fields, the
    // second of which is empty.
    EXPECT_TRUE(TestFolder::read(output).contains("\r\n\"a\",\"\""));

    // A missing output folder makes the export fail with 1.
    const CliRun unwritable =
        runTool({QStringLiteral("export-csv"), input, folder.path(QStringLiteral("no/list.csv"))});
    EXPECT_EQ(unwritable.exitCode, 1);
}

TEST(Cli, HelpForTheToolAndEachCommand)
{
    // --help on its own lists the commands; after a command name it prints that command's usage.
    const CliRun overview = runTool({QStringLiteral("--help")});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_TRUE(overview.out.contains(QStringLiteral("resave")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("export-csv")));
    const CliRun command = runTool({QStringLiteral("export-csv"), QStringLiteral("--help")});
    EXPECT_EQ(command.exitCode, 0);
    EXPECT_TRUE(command.out.startsWith(QStringLiteral("Usage: tessaly-cli export-csv IN OUT")));

    // "help COMMAND" is "COMMAND --help", for every command.
    for (const auto group : {documentCommands(), versionControlCommands(), refdataCommands()}) {
        // Every command of every registered group is checked, so a newly added command is covered
        // without editing the test.
        for (const CliCommand &each : group) {
            const QString name = QString::fromLatin1(each.name);
            const CliRun viaHelp = runTool({QStringLiteral("help"), name});
            EXPECT_EQ(viaHelp.exitCode, 0) << each.name;
            EXPECT_EQ(viaHelp.out, runTool({name, QStringLiteral("--help")}).out) << each.name;
        }
    }
    const CliRun version = runTool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // TESSALY_VERSION is a string literal, so it joins the surrounding literals into the expected
    // first line.
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("tessaly-cli " TESSALY_VERSION "\n")));
}

TEST(Cli, DoubleDashEndsTheOptions)
{
    TestFolder folder;
    // File names that look like options: the input is literally named --author and the output
    // --help.
    const QString input = folder.write(QStringLiteral("--author"), kFragment);
    const QString output = folder.path(QStringLiteral("--help"));
    // Relative names, so they look like options.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFileInfo(input).absolutePath());
    // After "--", both words are taken as IN and OUT instead of as options.
    const CliRun run = runTool(
        {QStringLiteral("export-csv"), QStringLiteral("--"), QStringLiteral("--author"), QStringLiteral("--help")});
    // The working folder is restored right after the run, before any expectation can end the test.
    QDir::setCurrent(previous);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(TestFolder::read(output).contains("\"a\""));
    // The input is only read, never rewritten.
    EXPECT_EQ(TestFolder::read(input), kFragment);
}

TEST(Cli, CheckReportsWhatTheDialogsWouldRefuse)
{
    TestFolder folder;
    // The bad file holds an empty name, a duplicated "a" whose one test has no names, and "b" with
    // four tests, of which only the first is accepted.
    const QString bad = folder.write(
        QStringLiteral("bad.xml"),
        "<SMB><fingerprints>\n"
        "<fingerprint name=\"b\"><smb_tests>"
        "<test weight=\"5\" matchtype=\"Exact\" smbnativelanman=\"L\"/>" // a match type is never refused
        "<test weight=\"11\" smbnativename=\"N\"/>"                      // weight out of range
        "<test weight=\"x\"/>"                                           // no conversion: the range message
        "<test weight=\"5\" smbnativename=\"N\" smbnativelanman=\"L\"/>" // both names
        "</smb_tests></fingerprint>\n"
        "<fingerprint name=\"\"/>\n"
        "<fingerprint name=\"a\"/><fingerprint name=\"a\"><smb_tests><test weight=\"0\"/></smb_tests></fingerprint>\n"
        "</fingerprints></SMB>\n");
    const QString good =
        folder.write(QStringLiteral("good.xml"), "<NTP><fingerprints><fingerprint name=\"n\"><ntp_tests>"
                                                 "<test weight=\"2\" ntp=\"server;a;b\"/></ntp_tests></fingerprint>"
                                                 "</fingerprints></NTP>\n");
    // Never written. check reports it on the error stream and still checks the file after it.
    const QString missing = folder.path(QStringLiteral("missing.xml"));

    const CliRun run = runTool({QStringLiteral("check"), bad, missing, good});
    // Any refusal or unreadable file makes the whole run exit 1.
    EXPECT_EQ(run.exitCode, 1);
    // Each line joins file, name and message with ": ". For the empty name this gives two colons
    // in a row.
    const QString file = bad + QStringLiteral(": ");
    // Lines are ordered by fingerprint name, empty name first, not in file order. "a" is reported
    // once as a duplicate, and tests are numbered from 1 within their fingerprint. No line is
    // expected for test 1 of "b", whose match type is accepted.
    EXPECT_EQ(run.out, file + QStringLiteral(": The fingerprint name value must be non-empty.\n") + file +
                           QStringLiteral("a: The fingerprint name already exists.\n") + file +
                           QStringLiteral("a: test 1: The SMB native name or lanman value must be non-empty.\n") +
                           file + QStringLiteral("b: test 2: The weight value must be 0-10.\n") + file +
                           QStringLiteral("b: test 3: The weight value must be 0-10.\n") + file +
                           QStringLiteral("b: test 4: The SMB native name or lanman value must be empty.\n"));
    // The unreadable file appears on the error stream, not among the findings.
    EXPECT_TRUE(run.err.contains(QStringLiteral("missing.xml")));

    // A file with nothing refused exits 0; check with no file at all is a usage error.
    EXPECT_EQ(runTool({QStringLiteral("check"), good}).exitCode, 0);
    EXPECT_EQ(runTool({QStringLiteral("check")}).exitCode, 2);
}

TEST(Cli, ExportFingerprintWritesTheFirstOfThatName)
{
    TestFolder folder;
    const QString input =
        folder.write(QStringLiteral("in.xml"), "<DNS><fingerprints>\n"
                                               "<fingerprint name=\"b\"/>\n"
                                               "<fingerprint name=\"a\" comments=\"first \xC3\xA9\"><dns_tests>"
                                               "<test weight=\"2\" dns=\"x\"/></dns_tests></fingerprint>\n"
                                               "<fingerprint name=\"a\" comments=\"second\"/>\n"
                                               "<fingerprint name=\"A\"/>\n"
                                               "</fingerprints></DNS>\n");
    const QString output = folder.write(QStringLiteral("out.xml"), "old");

    // The first "a" in file order is exported. Neither "A" nor the later "a" is taken.
    const CliRun run = runTool({QStringLiteral("export-fingerprint"), input, QStringLiteral("a"), output});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = TestFolder::read(output);
    // The export is a bare fingerprints list with no prefix bytes, no declaration and no root, and
    // the fingerprint sits at four spaces.
    EXPECT_TRUE(written.startsWith("<fingerprints>\r\n    <fingerprint name=\"a\" os_name=\"\""));
    EXPECT_TRUE(written.contains(" comments=\"first \xC3\xA9\" "));
    // Tests inside the container are indented twelve spaces.
    EXPECT_TRUE(written.contains("\r\n            <test weight=\"2\" matchtype=\"\" dns=\"x\"/>\r\n"));
    EXPECT_TRUE(written.endsWith("    </fingerprint>\r\n</fingerprints>\r\n"));
    // Overwriting an existing output here leaves no tilde backup, unlike resave.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out.~xml"))));

    const QString upper = folder.path(QStringLiteral("out.XML"));
    // Each of these is refused with exit 1: an output with an upper-case extension, a name not in
    // the file, and an input that does not exist.
    const QStringList failing[] = {
        {QStringLiteral("export-fingerprint"), input, QStringLiteral("a"), upper},
        {QStringLiteral("export-fingerprint"), input, QStringLiteral("c"), output},
        {QStringLiteral("export-fingerprint"), folder.path(QStringLiteral("absent.xml")), QStringLiteral("a"), output},
    };
    for (const QStringList &arguments : failing) {
        const CliRun failed = runTool(arguments);
        EXPECT_EQ(failed.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(failed.err.startsWith(QStringLiteral("tessaly-cli: "))) << failed.err.toStdString();
    }
    // The refused upper-case output was not created, and the earlier output kept its bytes through
    // every failure.
    EXPECT_FALSE(QFileInfo::exists(upper));
    EXPECT_EQ(TestFolder::read(output), written);
    // Without the name the command has too few operands, which is a usage error.
    EXPECT_EQ(runTool({QStringLiteral("export-fingerprint"), input, output}).exitCode, 2);
}

TEST(Cli, FoldBuildsTheRepositoryAndLeavesTheDatasets)
{
    TestFolder folder;
    // A dataset with a DNS root. The rootless fragment beside it is skipped.
    const QByteArray dns = "<DNS><fingerprints><fingerprint name=\"a\"/></fingerprints></DNS>\n";
    const QString dataset = folder.write(QStringLiteral("dns.xml"), dns);
    const QString fragment =
        folder.write(QStringLiteral("one.xml"), "<fingerprints><fingerprint name=\"c\"/></fingerprints>\n");
    const QString repository = folder.path(QStringLiteral("repository.xml"));

    // --repository names the file to build; the files after it are folded into it.
    CliRun run = runTool({QStringLiteral("fold"), QStringLiteral("--repository"), repository, dataset, fragment});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Skipping the rootless fragment is reported but does not fail the run.
    EXPECT_TRUE(run.err.contains(QStringLiteral("skipped")));
    const QByteArray folded = TestFolder::read(repository);
    // The dataset is recorded as a reference carrying its root name, and the fragment's "c" does
    // not appear.
    EXPECT_TRUE(folded.contains("<reference dataset=\"DNS\""));
    EXPECT_FALSE(folded.contains("name=\"c\""));
    // Folding leaves the dataset's bytes as they were.
    EXPECT_EQ(TestFolder::read(dataset), dns);

    // A missing dataset fails the run; the others are still folded.
    run = runTool({QStringLiteral("fold"), QStringLiteral("--repository"), repository,
                   folder.path(QStringLiteral("missing.xml")), dataset});
    // The missing dataset alone sets the exit status to 1.
    EXPECT_EQ(run.exitCode, 1);
    // Without --repository the command is a usage error.
    EXPECT_EQ(runTool({QStringLiteral("fold"), dataset}).exitCode, 2);
}

// Files that once made resave write what could not be opened again: each resave in place
// must leave a file that resaves again to the same bytes.
TEST(Cli, ResaveInPlaceWritesWhatReadsBack)
{
    TestFolder folder;
    // Each fixture is copied into the temporary folder first, so resaving in place never touches
    // the fixture tree.
    for (const char *name : {"roundtrip-nul-after-root.xml", "reader-roundtrip-min.xml", "invalid-codepoint-ref.xml"}) {
        SCOPED_TRACE(name);
        const QString file =
            folder.write(QString::fromLatin1(name),
                         TestFolder::read(fixturePath(QStringLiteral("reader/") + QLatin1StringView(name))));
        // ASSERT ends the whole test if a save fails, since the checks after it read that save's
        // output.
        const CliRun first = runTool({QStringLiteral("resave"), file});
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const QByteArray written = TestFolder::read(file);
        // The rewritten file holds no NUL byte and is valid UTF-8.
        EXPECT_FALSE(written.contains('\0'));
        EXPECT_TRUE(isValidUtf8(written));
        const CliRun second = runTool({QStringLiteral("resave"), file});
        ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
        // The second resave must reproduce the first one's bytes exactly.
        EXPECT_EQ(TestFolder::read(file), written);
    }
}

// What the user wrote comes back as written, or as U+FFFD where XML 1.0 forbids it, and a
// file that is not all UTF-8 is named; the exit status stays that of the save.
TEST(Cli, ResaveChangesNothingBehindTheUsersBack)
{
    struct Case {
        const char *name;
        QByteArray content; // empty: the fixture of that name
        QList<QByteArray> written;
        QString message; // %1: the file
    };
    // The cases are: one stray byte reported once with its line; control-character references; raw
    // control bytes beside references for tab, line feed and CR, which stay references; double
    // hyphens inside a comment, which get separated; and a comment opener inside CDATA, with a
    // real comment after the root that moves before it.
    const QList<Case> cases = {
        {"stray-utf8-byte.xml",
         {},
         {"<fingerprint name=\"Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\" os_name=",
          "comments=\"one stray byte: \xE2\x80\x99\"", "<fingerprint name=\"Other \xC3\xBC\""},
         QStringLiteral("tessaly-cli: \"%1\" is not all UTF-8: bytes that are not were read as Windows-1252 "
                        "characters (1 of them, the first on line 2).\n")},
        {"control-char-refs.xml",
         {},
         {"comments=\"a\xEF\xBF\xBD"
          "b\xEF\xBF\xBD"
          "c\"",
          "device_vendor=\"\xEF\xBF\xBD\""},
         {}},
        {"raw controls and line breaks in values",
         "<DNS><fingerprints><fingerprint name=\"x\x01y\" comments=\"a&#9;b&#10;c&#13;d\x7F\"/></fingerprints></DNS>",
         {"name=\"x\xEF\xBF\xBDy\"", "comments=\"a&#9;b&#10;c&#13;d\x7F\""},
         {}},
        {"double hyphen inside a comment",
         "<!-- a -- b --->\n<DNS><fingerprints><fingerprint name=\"a\"/></fingerprints></DNS>\n",
         {"?>\r\n<!-- a - - b - -->\r\n<DNS "},
         {}},
        {"comment opening inside CDATA",
         "<DNS><fingerprints><fingerprint name=\"a\"/></fingerprints><![CDATA[\n<!-- not a comment\n]]></DNS>\n"
         "<!-- real -->\n",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- real -->\r\n<DNS "},
         {}},
    };
    // Each case uses its own temporary folder, so fp.xml and its backup fp.~xml never collide
    // between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        // An empty content field selects the fixture of the case's name under integrity/.
        const QByteArray content =
            c.content.isEmpty()
                ? TestFolder::read(fixturePath(QStringLiteral("integrity/") + QString::fromLatin1(c.name)))
                : c.content;
        const QString file = folder.write(QStringLiteral("fp.xml"), content);
        const CliRun run = runTool({QStringLiteral("resave"), file});
        EXPECT_EQ(run.exitCode, 0);
        // Only a case with a message may write to the error stream, with %1 replaced by the file
        // path.
        EXPECT_EQ(run.err, c.message.isEmpty() ? QString() : c.message.arg(file));
        const QByteArray written = TestFolder::read(file);
        for (const QByteArray &expected : c.written)
            EXPECT_TRUE(written.contains(expected)) << expected.toStdString() << "\n" << written.toStdString();
        // An empty string from strictXmlError means the output parses as strict XML.
        EXPECT_EQ(strictXmlError(written), QString());
        // The backup holds the input exactly as the test wrote it.
        EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("fp.~xml"))), content);
        // A second save finds nothing to name.
        EXPECT_EQ(runTool({QStringLiteral("resave"), file}).err, QString());
        EXPECT_EQ(TestFolder::read(file), written);
    }
}
