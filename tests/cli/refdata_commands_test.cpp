/*
 * Tests the reference-data commands through the cli helper. convert turns a source listing into a
 * tab-separated definition file, lookup prints the value stored under a key, and vendor finds the
 * vendor for a hardware address. Exit 1 marks a failure and 2 a usage error.
 */
#include "cli/cli.h"
#include "cli_run.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

TEST(RefdataCli, ConvertsAndReportsWhatWasNotWritten)
{
    TestFolder folder;
    // Existing output content, which the conversion moves into the tilde backup.
    const QString output = folder.write(s("ICMPTypes.def"), "old\r\n");
    CliRun run = cli({s("convert"), s("icmp"), fixturePath(s("refdata/icmp-parameters.txt")), output});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    // Each row is a key, a tab and a name, ending in CR LF.
    EXPECT_TRUE(TestFolder::read(output).startsWith("0\tEcho Reply\r\n"));
    EXPECT_EQ(TestFolder::read(folder.path(s("ICMPTypes.~def"))), QByteArray("old\r\n"));

    const QString missing = folder.path(s("gone.txt"));
    run = cli({s("convert"), s("dhcp"), missing, output});
    EXPECT_EQ(run.exit, 1);
    // A missing input is reported with its path.
    EXPECT_EQ(run.err, s("tessaly-cli: Cannot convert \"%1\". The file has been deleted or moved.\n").arg(missing));

    const QString garbage = folder.write(s("garbage.txt"), "hello world\n");
    // Unusable input fails for both csv and oui, and the earlier converted output stays in place.
    run = cli({s("convert"), s("csv"), garbage, output});
    EXPECT_EQ(run.exit, 1);
    run = cli({s("convert"), s("oui"), garbage, output});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, s("tessaly-cli: Cannot convert \"%1\". The file holds no rows.\n").arg(garbage));
    EXPECT_TRUE(TestFolder::read(output).startsWith("0\tEcho Reply\r\n"));

    const QString csv = folder.write(s("bad.csv"), "Registry,Assignment\r\n");
    // A CSV holding only a header row still fails.
    EXPECT_EQ(cli({s("convert"), s("csv"), csv, output}).exit, 1);
    EXPECT_EQ(cli({s("convert"), s("oui"), fixturePath(s("refdata/oui.txt")), folder.path(s("no/such/dir.def"))}).exit,
              1);
    // An unknown kind and a missing OUT operand are both usage errors.
    EXPECT_EQ(cli({s("convert"), s("xml"), csv, output}).exit, 2);
    EXPECT_EQ(cli({s("convert"), s("oui"), csv}).exit, 2);
}

TEST(RefdataCli, LooksUpKeysAndVendors)
{
    TestFolder folder;
    // Key 1 appears twice, and key 250 has no value.
    const QString table = folder.write(s("Options.def"), "1\tSubnet Mask\r\n1\tLater\r\n250\r\n");
    // The first row for a key wins.
    EXPECT_EQ(cli({s("lookup"), table, s("1")}).out, s("Subnet Mask\n"));
    const CliRun empty = cli({s("lookup"), table, s("250")});
    EXPECT_EQ(empty.exit, 0); // the row exists, its value is empty
    EXPECT_EQ(empty.out, s("\n"));
    // Keys match as text, so "01" does not find "1".
    const CliRun none = cli({s("lookup"), table, s("01")});
    EXPECT_EQ(none.exit, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(cli({s("lookup"), folder.path(s("missing.def")), s("1")}).exit, 1);

    const QString vendors = folder.write(s("Vendors.def"), "000C29\tVMware, Inc.\r\n");
    // Colon, dotted and bare forms, in either letter case, all resolve by the first six hex
    // digits.
    for (const char *address : {"00:0c:29:aa:bb:cc", "000c.29aa.bbcc", "000C29AABBCC"}) {
        const CliRun run = cli({s("vendor"), vendors, s(address)});
        EXPECT_EQ(run.exit, 0) << address;
        EXPECT_EQ(run.out, s("VMware, Inc.\n")) << address;
    }
    // Too few digits, or a prefix not in the file, print nothing and exit 1.
    for (const char *address : {"00:0C:2", "00:50:56:00:00:01"}) {
        const CliRun run = cli({s("vendor"), vendors, s(address)});
        EXPECT_EQ(run.exit, 1) << address;
        EXPECT_TRUE(run.out.isEmpty());
    }
}
