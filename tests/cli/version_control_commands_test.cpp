/*
 * Runs the command-line diff and merge subcommands through cli() against small fingerprint files
 * written into a TestFolder, and checks the exit code, standard output and standard error.
 * fingerprint() and dnsFile() build input XML by plain concatenation, while written() gives one
 * fingerprint in the layout the merge writes back. The diff cases cover two plain paths, the
 * --stamps flag, the seven- and nine-argument external-diff forms and bad arguments. The merge
 * cases cover a clean three-way merge, conflicts kept as a renamed copy, and failures that must
 * leave the output file as it was.
 */
#include "cli/cli.h"
#include "cli_run.h"
#include "support/test_environment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Values are pasted in without escaping, so a caller that wants a quote inside an attribute passes
// it already as &quot;, as the diff test does with the new file's OS name.
QByteArray fingerprint(const char *name, const char *osName = "", const char *tests = "")
{
    return QByteArray("<fingerprint name=\"") + name + "\" os_name=\"" + osName + "\"><dns_tests>" + tests +
           "</dns_tests></fingerprint>\n";
}

// The root element is named by category, and comment goes between the declaration and the root.
// lastUpdated is the one header stamp these tests vary, so only it shows under --stamps.
QByteArray dnsFile(const char *lastUpdated, const QByteArray &fingerprints, const char *comment = "",
                   const char *category = "DNS")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + comment + '<' + category +
           " created=\"2026-01-01\" last_updated=\"" + lastUpdated +
           "\" author=\"a@x.org\" last_edited_by=\"a@x.org\" last_edited_with=\"Tessaly\">\n<fingerprints>\n" +
           fingerprints + "</fingerprints></" + category + ">\n";
}

// A test-less fingerprint as the editor writes it.
QByteArray written(const char *name, const char *osName)
{
    // Every attribute is present, empty ones included, and each line ends in CR LF with eight- and
    // twelve-space indents. The merge test compares the rewritten file against this byte for byte.
    return QByteArray("        <fingerprint name=\"") + name + "\" os_name=\"" + osName +
           "\" os_class=\"\" os_vendor=\"\" os_url=\"\" device_type=\"\" device_vendor=\"\" device_url=\"\" "
           "comments=\"\" author=\"\" last_updated=\"\">\r\n            <dns_tests/>\r\n        </fingerprint>\r\n";
}

} // namespace

TEST(VersionControlCli, DiffPrintsTheDifferencesAndTellsWhetherThereAreAny)
{
    TestFolder folder;
    const QString old = folder.write(s("old.xml"), dnsFile("2026-01-02", fingerprint("a", "Linux") + fingerprint("b")));
    const QString now =
        folder.write(s("new.xml"), dnsFile("2026-02-02", fingerprint("c") + fingerprint("a", "Linux &quot;6&quot;")));
    const QString broken = folder.write(s("broken.xml"), "<DNS><fingerprints>");
    const QString missing = folder.path(s("missing.xml"));
    // This is the expected body for old against now: a is changed, b removed and c added, in name
    // order. The &quot; in the input comes out as a doubled quote inside the quoted value.
    const QString blocks = s("~ a\n    OS Name: \"Linux\" -> \"Linux \"\"6\"\"\"\n- b\n+ c\n");

    struct Case {
        QStringList arguments;
        int exit;
        QString out;
    };
    // Exit 0 means no differences, 1 means differences and 2 means an error; the external-diff
    // forms return 0 even when the files differ. That form is path, old file, id, mode, new file,
    // id, mode. A ninth and tenth argument give the new path and a rename header, which become the
    // a/ and b/ names. A change of mode alone prints only the header, and a lone path prints the
    // unmerged notice.
    const Case cases[] = {
        {{s("diff"), old, now}, 1, blocks},
        {{s("diff"), s("--stamps"), old, now}, 1, s("@ last_updated: \"2026-01-02\" -> \"2026-02-02\"\n") + blocks},
        {{s("diff"), old, old}, 0, QString()},
        {{s("diff"), s("/dev/null"), old}, 1, s("+ a\n+ b\n")},
        // git's external diff: always 0; /dev/null for a file added or deleted.
        {{s("diff"), s("fp.xml"), old, s("1111111"), s("100644"), now, s("2222222"), s("100644")},
         0,
         s("diff --tessaly a/fp.xml b/fp.xml\n") + blocks},
        {{s("diff"), s("fp.xml"), old, s("1111111"), s("100644"), old, s("1111111"), s("100755")},
         0,
         s("diff --tessaly a/fp.xml b/fp.xml\n")},
        {{s("diff"), s("fp.xml"), old, s("1111111"), s("100644"), s("/dev/null"), s("."), s(".")},
         0,
         s("diff --tessaly a/fp.xml b/fp.xml\n- a\n- b\n")},
        {{s("diff"), s("a.xml"), old, s("1111111"), s("100644"), now, s("2222222"), s("100644"), s("b.xml"),
          s("similarity index 90%\nrename from a.xml\nrename to b.xml\n")},
         0,
         s("diff --tessaly a/a.xml b/b.xml\n") + blocks},
        {{s("diff"), s("fp.xml")}, 0, s("* Unmerged path fp.xml\n")},
        {{s("diff"), old, broken}, 2, QString()},
        {{s("diff"), missing, old}, 2, QString()},
        {{s("diff"), s("fp.xml"), broken, s("1111111"), s("100644"), old, s("2222222"), s("100644")}, 2, QString()},
        {{s("diff"), old, now, old}, 2, QString()},
        {{s("diff"), old, now, s("--bogus")}, 2, QString()},
    };
    // Besides exit and output, each case checks stderr: it must be empty for exit 0 or 1 and
    // non-empty for exit 2.
    for (const Case &test : cases) {
        const QString what = test.arguments.join(u' ');
        const CliRun run = cli(test.arguments);
        EXPECT_EQ(run.exit, test.exit) << what.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), test.out.toStdString()) << what.toStdString();
        EXPECT_EQ(run.err.isEmpty(), test.exit < 2) << what.toStdString() << run.err.toStdString();
    }
    // The loop only checks that stderr is non-empty on errors, so the wording of the read error
    // for a malformed file is pinned here.
    EXPECT_TRUE(cli({s("diff"), old, broken}).err.startsWith(s("tessaly-cli: Can't read \"")));
}

TEST(VersionControlCli, MergeWritesOursInTheEditorsLayout)
{
    TestFolder folder;
    const QString base = folder.write(s("base.xml"), dnsFile("2026-01-01", fingerprint("a") + fingerprint("b")));
    const QString ours = folder.write(
        s("ours.xml"), dnsFile("2026-01-09", fingerprint("a", "Linux") + fingerprint("b"), "<!-- kept -->\n"));
    const QString theirs = folder.write(
        s("theirs.xml"), dnsFile("2026-01-05", fingerprint("a") + fingerprint("b", "BSD") + fingerprint("c")));

    // Without -o the result replaces the ours file. It takes a from ours, b's new OS name from
    // theirs and c added by theirs, and keeps ours' comment and last_updated.
    const CliRun run = cli({s("merge"), base, ours, theirs});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // All inputs used LF and no indentation, yet the result has CR LF and the written() layout, so
    // the merge reformats the whole file rather than patching ours.
    EXPECT_EQ(TestFolder::read(ours),
              QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- kept -->\r\n"
                         "<DNS created=\"2026-01-01\" last_updated=\"2026-01-09\" author=\"a@x.org\" "
                         "last_edited_by=\"a@x.org\" last_edited_with=\"Tessaly\">\r\n    <fingerprints>\r\n") +
                  written("a", "Linux") + written("b", "BSD") + written("c", "") + "    </fingerprints>\r\n</DNS>\r\n");
    EXPECT_FALSE(QFileInfo::exists(folder.path(s("ours.~xml")))); // no backup beside a tracked file

    // git passes an empty base when both sides added the file.
    const QString empty = folder.write(s("empty.xml"), QByteArray());
    const QString one = folder.write(s("one.xml"), dnsFile("2026-01-01", fingerprint("x")));
    const QString other = folder.write(s("other.xml"), dnsFile("2026-01-01", fingerprint("y")));
    const QString out = folder.path(s("out.xml"));
    // With an empty base, x and y are both additions. Diffing one against the output shows only y
    // added, which shows both sides survived.
    EXPECT_EQ(cli({s("merge"), empty, one, other, s("-o"), out}).exit, 0);
    EXPECT_EQ(cli({s("diff"), one, out}).out, s("+ y\n"));
}

TEST(VersionControlCli, MergeConflictsKeepBothVersions)
{
    TestFolder folder;
    const QString base =
        folder.write(s("base.xml"), dnsFile("2026-01-01", fingerprint("a", "Linux") + fingerprint("b", "Linux")));
    const QString ours =
        folder.write(s("ours.xml"), dnsFile("2026-01-01", fingerprint("a", "BSD") + fingerprint("b", "Win")));
    const QString theirs = folder.write(s("theirs.xml"), dnsFile("2026-01-01", fingerprint("a", "Solaris")));
    const QByteArray oursBefore = TestFolder::read(ours);
    const QString out = folder.path(s("out.xml"));

    // a changed to different values on both sides, and b changed in ours but deleted in theirs.
    // The merge exits 1 and prints one stderr line per conflict.
    const CliRun run = cli({s("merge"), base, ours, theirs, s("-o"), out});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, s("conflict: a: OS Name changed differently on both sides; their version is \"a (theirs)\"\n"
                         "conflict: a (theirs): their version of \"a\"\n"
                         "conflict: b: changed in ours, deleted in theirs\n"));
    EXPECT_EQ(TestFolder::read(ours), oursBefore); // -o given: OURS untouched
    // The merged file opens and holds both versions.
    const CliRun compared = cli({s("diff"), ours, out});
    EXPECT_EQ(compared.exit, 1) << compared.err.toStdString();
    // Against ours, the output only adds the copy named a (theirs), so ours' own a and b are kept.
    EXPECT_EQ(compared.out, s("+ a (theirs)\n"));
    // Against theirs, a carries ours' BSD, and both the copy and ours' b count as additions.
    EXPECT_EQ(cli({s("diff"), theirs, out}).out, s("~ a\n    OS Name: \"Solaris\" -> \"BSD\"\n+ a (theirs)\n+ b\n"));
}

TEST(VersionControlCli, MergeWritesNothingWhenItCannot)
{
    TestFolder folder;
    const QString good = folder.write(s("good.xml"), dnsFile("2026-01-01", fingerprint("a")));
    const QString changed = folder.write(s("changed.xml"), dnsFile("2026-01-01", fingerprint("a", "Linux")));
    const QString tcp = folder.write(s("tcp.xml"), dnsFile("2026-01-01", fingerprint("a"), "", "TCP"));
    const QString broken = folder.write(s("broken.xml"), "<DNS><fingerprints>");
    const QString missing = folder.path(s("missing.xml"));
    // The file is pre-filled so each case can check that a failed merge leaves the -o target as it
    // was.
    const QString out = folder.write(s("out.xml"), "untouched");

    struct Case {
        QStringList inputs;
        const char *message;
    };
    // Inputs are base, ours and theirs. Malformed, missing and /dev/null inputs, a category
    // mismatch in any position, and two inputs instead of three must all exit 2 before anything is
    // written. Messages are matched as prefixes.
    const Case cases[] = {
        {{broken, good, changed}, "tessaly-cli: Can't read \""},
        {{good, broken, changed}, "tessaly-cli: Can't read \""},
        {{good, changed, missing}, "tessaly-cli: Cannot open \""},
        {{good, s("/dev/null"), changed}, "tessaly-cli: Cannot open \"/dev/null\""},
        {{good, changed, tcp},
         "tessaly-cli: merge: the category differs: base DNS, ours DNS, theirs TCP; nothing written\n"},
        {{tcp, changed, good}, "tessaly-cli: merge: the category differs: base TCP, ours DNS, theirs DNS"},
        {{good, changed}, "tessaly-cli: merge: wrong number of arguments"},
    };
    for (const Case &test : cases) {
        const CliRun run = cli(QStringList{s("merge")} + test.inputs + QStringList{s("-o"), out});
        EXPECT_EQ(run.exit, 2) << test.message;
        EXPECT_TRUE(run.err.startsWith(s(test.message))) << test.message << " | " << run.err.toStdString();
        EXPECT_EQ(TestFolder::read(out), "untouched") << test.message;
    }
    // A target inside a missing folder fails only at write time, after a merge that would
    // otherwise succeed.
    const CliRun unwritable = cli({s("merge"), good, changed, good, s("-o"), folder.path(s("no/out.xml"))});
    EXPECT_EQ(unwritable.exit, 2);
    EXPECT_TRUE(unwritable.err.startsWith(s("tessaly-cli: Can't write the file \""))) << unwritable.err.toStdString();
}
