#include "cli/cli.h"
#include "core/text/text_decoding.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

CliRun runTool(const QStringList &arguments, const QString &defaultAuthor = QString())
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FixedClock clock(QDate(2026, 12, 12));
    CliContext context{outStream, errStream, clock, defaultAuthor};
    const int code = runCli(arguments, context);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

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

    const CliRun run =
        runTool({QStringLiteral("resave"), input, output, QStringLiteral("--author"), QStringLiteral("me@x.org")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("Duplicate fingerprint OS (\"a\").\n"));
    const QByteArray written = TestFolder::read(output);
    EXPECT_TRUE(
        written.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DHCP created=\"2026-12-12\" "
                           "last_updated=\"2026-12-12\" author=\"me@x.org\" last_edited_by=\"me@x.org\""));
    EXPECT_LT(written.indexOf("name=\"a\""), written.indexOf("name=\"b\""));
    EXPECT_TRUE(written.contains("<test weight=\"1\" matchtype=\"\" dhcptype=\"\" dhcpvendorcode=\"MSFT\"/>"));
    EXPECT_EQ(TestFolder::read(input), kFragment); // OUT given: IN untouched

    // Without OUT the file is rewritten in place; its previous content is the backup.
    EXPECT_EQ(runTool({QStringLiteral("resave"), output}, QStringLiteral("default@x.org")).exitCode, 0);
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("out.~xml"))), written);
    EXPECT_TRUE(TestFolder::read(output).contains("last_edited_by=\"default@x.org\""));
}

TEST(Cli, FailuresAndUsage)
{
    TestFolder folder;
    const QString broken = folder.write(QStringLiteral("broken.xml"), "<DHCP><fingerprints>");
    const QString output = folder.write(QStringLiteral("out.xml"), "untouched");

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("resave"), folder.path(QStringLiteral("absent.xml")), output}, 1},
        {{QStringLiteral("resave"), broken, output}, 1},
        {{QStringLiteral("export-csv"), broken, output}, 1},
        {{QStringLiteral("resave")}, 2},
        {{QStringLiteral("resave"), broken, output, QStringLiteral("--author")}, 2},
        {{QStringLiteral("resave"), broken, QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("export-csv"), broken}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{}, 2},
    };
    for (const Case &c : cases) {
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(TestFolder::read(output), QByteArray("untouched"));
    }
    const CliRun missing = runTool({QStringLiteral("resave"), folder.path(QStringLiteral("absent.xml"))});
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("Cannot open \"")));
    EXPECT_FALSE(missing.err.contains(u'\r'));
    EXPECT_EQ(runTool({QStringLiteral("resave"), folder.path(QString())}).err,
              QStringLiteral("Cannot open \"%1\". It is a folder.\n").arg(folder.path(QString())));

    const QString good = folder.write(QStringLiteral("good.xml"), "<fingerprints/>");
    EXPECT_EQ(runTool({QStringLiteral("resave"), good, folder.path(QStringLiteral("no/folder/x.xml"))}).exitCode, 1);
}

TEST(Cli, ExportCsvPrintsTheCount)
{
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("in.xml"), kFragment);
    const QString output = folder.path(QStringLiteral("list.csv"));
    const CliRun run = runTool({QStringLiteral("export-csv"), input, output});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("2 fingerprints have been exported.\n"));
    EXPECT_TRUE(TestFolder::read(output).contains("\r\n\"a\",\"\""));

    const CliRun unwritable =
        runTool({QStringLiteral("export-csv"), input, folder.path(QStringLiteral("no/list.csv"))});
    EXPECT_EQ(unwritable.exitCode, 1);
}

TEST(Cli, HelpForTheToolAndEachCommand)
{
    const CliRun overview = runTool({QStringLiteral("--help")});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_TRUE(overview.out.contains(QStringLiteral("resave")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("export-csv")));
    const CliRun command = runTool({QStringLiteral("export-csv"), QStringLiteral("--help")});
    EXPECT_EQ(command.exitCode, 0);
    EXPECT_TRUE(command.out.startsWith(QStringLiteral("Usage: tessaly-cli export-csv IN OUT")));
}

// Files that once made resave write what could not be opened again: each resave in place
// must leave a file that resaves again to the same bytes.
TEST(Cli, ResaveInPlaceWritesWhatReadsBack)
{
    TestFolder folder;
    for (const char *name : {"roundtrip-nul-after-root.xml", "reader-roundtrip-min.xml", "invalid-codepoint-ref.xml"}) {
        SCOPED_TRACE(name);
        const QString file =
            folder.write(QString::fromLatin1(name),
                         TestFolder::read(fixturePath(QStringLiteral("reader/") + QLatin1StringView(name))));
        const CliRun first = runTool({QStringLiteral("resave"), file});
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const QByteArray written = TestFolder::read(file);
        EXPECT_FALSE(written.contains('\0'));
        EXPECT_TRUE(isValidUtf8(written));
        const CliRun second = runTool({QStringLiteral("resave"), file});
        ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
        EXPECT_EQ(TestFolder::read(file), written);
    }
}
