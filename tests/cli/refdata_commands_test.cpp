#include "cli/cli.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exit;
    QString out;
    QString err;
};

CliRun Cli(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FixedClock clock;
    CliContext context{outStream, errStream, clock, QString()};
    const int exit = RunCli(arguments, context);
    outStream.flush();
    errStream.flush();
    return {exit, out, err};
}

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(RefdataCli, ConvertsAndReportsWhatWasNotWritten)
{
    TestFolder folder;
    const QString output = folder.write(S("ICMPTypes.def"), "old\r\n");
    CliRun run = Cli({S("convert"), S("icmp"), FixturePath(S("refdata/icmp-parameters.txt")), output});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_TRUE(TestFolder::read(output).startsWith("0\tEcho Reply\r\n"));
    EXPECT_EQ(TestFolder::read(folder.path(S("ICMPTypes.~def"))), QByteArray("old\r\n"));

    const QString missing = folder.path(S("gone.txt"));
    run = Cli({S("convert"), S("dhcp"), missing, output});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, S("Cannot convert \"%1\". The file has been deleted or moved.\n").arg(missing));

    const QString csv = folder.write(S("bad.csv"), "Registry,Assignment\r\n");
    EXPECT_EQ(Cli({S("convert"), S("csv"), csv, output}).exit, 1);
    EXPECT_EQ(Cli({S("convert"), S("oui"), FixturePath(S("refdata/oui.txt")), folder.path(S("no/such/dir.def"))}).exit,
              1);
    EXPECT_EQ(Cli({S("convert"), S("xml"), csv, output}).exit, 2);
    EXPECT_EQ(Cli({S("convert"), S("oui"), csv}).exit, 2);
}

TEST(RefdataCli, LooksUpKeysAndVendors)
{
    TestFolder folder;
    const QString table = folder.write(S("Options.def"), "1\tSubnet Mask\r\n1\tLater\r\n250\r\n");
    EXPECT_EQ(Cli({S("lookup"), table, S("1")}).out, S("Subnet Mask\n"));
    const CliRun empty = Cli({S("lookup"), table, S("250")});
    EXPECT_EQ(empty.exit, 0); // the row exists, its value is empty
    EXPECT_EQ(empty.out, S("\n"));
    const CliRun none = Cli({S("lookup"), table, S("01")});
    EXPECT_EQ(none.exit, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(Cli({S("lookup"), folder.path(S("missing.def")), S("1")}).exit, 1);

    const QString vendors = folder.write(S("Vendors.def"), "000C29\tVMware, Inc.\r\n");
    for (const char *address : {"00:0c:29:aa:bb:cc", "000c.29aa.bbcc", "000C29AABBCC"}) {
        const CliRun run = Cli({S("vendor"), vendors, S(address)});
        EXPECT_EQ(run.exit, 0) << address;
        EXPECT_EQ(run.out, S("VMware, Inc.\n")) << address;
    }
    for (const char *address : {"00:0C:2", "00:50:56:00:00:01"}) {
        const CliRun run = Cli({S("vendor"), vendors, S(address)});
        EXPECT_EQ(run.exit, 1) << address;
        EXPECT_TRUE(run.out.isEmpty());
    }
}
