/*
 * Tests update-data against a FakeHttpClient that serves one URL. The fixture writes a data file
 * list with two entries, and only Plain's URL is served. Its run helper prepends the command,
 * passes the fake client in the context, checks that nothing reaches standard output and returns
 * the exit status with the error text.
 */
#include "cli/cli.h"
#include "support/fake_http_client.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exit;
    QString err;
};

class UpdateDataCli : public ::testing::Test {
protected:
    // Gone's URL is never served, so fetching that entry always fails.
    UpdateDataCli()
    {
        list = folder.write(QStringLiteral("Tessaly.def"), "Plain\thttps://data.example/plain.txt|Plain.def\r\n"
                                                           "Gone\thttps://data.example/gone.txt|Gone.def\r\n");
        http.serve(QStringLiteral("https://data.example/plain.txt"), QByteArray("plain"));
    }
    CliRun run(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("update-data"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        FixedClock clock;
        CliContext context{outStream, errStream, clock, QString(), nullptr, &http};
        const int exit = runCli(arguments, context);
        errStream.flush();
        // Progress and results all go to the error stream; standard output must stay empty.
        EXPECT_EQ(out, QString());
        return {exit, err};
    }
    QStringList listAndFolder() const
    {
        // --list picks the list file and --folder the shared folder the downloads go to.
        return {QStringLiteral("--list"), list, QStringLiteral("--folder"), folder.path(QStringLiteral("common"))};
    }

    TestFolder folder;
    QString list;
    FakeHttpClient http;
};

} // namespace

TEST_F(UpdateDataCli, FetchesTheNamedEntriesAndReportsEachStep)
{
    // Creates the common folder before the run.
    folder.write(QStringLiteral("common/.keep"), "");
    // Names after the options select list entries, so only Plain is fetched.
    const CliRun done = run(listAndFolder() << QStringLiteral("Plain"));
    EXPECT_EQ(done.exit, 0) << done.err.toStdString();
    // The download is stored under the file name from its URL.
    EXPECT_EQ(TestFolder::read(folder.path(QStringLiteral("common/plain.txt"))), "plain");
    // Each status step is reported in turn, and the file and status rows are reset to "-" before
    // the final message.
    EXPECT_EQ(done.err, QStringLiteral("tessaly-cli: File : https://data.example/plain.txt\n"
                                       "tessaly-cli: Status : Getting file information\n"
                                       "tessaly-cli: Status : Downloading file\n"
                                       "tessaly-cli: Status : Converting file\n"
                                       "tessaly-cli: File : -\n"
                                       "tessaly-cli: Status : -\n"
                                       "tessaly-cli: The update has been completed successfully. All files are "
                                       "up-to-date.\n"))
        << done.err.toStdString();
}

TEST_F(UpdateDataCli, ExitStatusSaysWhetherEveryFileWasFetched)
{
    folder.write(QStringLiteral("common/.keep"), "");
    // Without names: every entry of the list, as a first run of the editor checks them all.
    const CliRun failed = run(listAndFolder());
    // Gone cannot be fetched, so the run exits 1.
    EXPECT_EQ(failed.exit, 1);
    // Each failed name on a line of its own, with the reason; the status row said it first.
    EXPECT_TRUE(failed.err.contains(QStringLiteral("tessaly-cli: Status : Failed: Could not resolve host\n")))
        << failed.err.toStdString();
    EXPECT_TRUE(
        failed.err.endsWith(QStringLiteral("One or more files may not be up-to-date.\nGone: Could not resolve host\n")))
        << failed.err.toStdString();

    // A name missing from the list is a usage error; a missing list file is a failure.
    EXPECT_EQ(run(listAndFolder() << QStringLiteral("Nothing")).exit, 2);
    EXPECT_EQ(run({QStringLiteral("--list"), folder.path(QStringLiteral("missing.def"))}).exit, 1);
}
