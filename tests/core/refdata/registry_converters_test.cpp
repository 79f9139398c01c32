/*
 * Runs each registry converter on fixture files and on small inputs written here, then compares
 * the output byte for byte. Each converter takes an input path, an output path, a backup flag, a
 * prompt sink and a keep-responsive hook. The convert helper supplies a scripted prompt sink and a
 * tick-counting hook, then gathers four things: whether the converter reported writing, the output
 * bytes, the error texts and the number of ticks. The tests cover which rows are kept and how they
 * are cleaned and sorted, and the refusals of missing, HTML, XML, empty, oversized or unreadable
 * inputs. They also check that a refusal leaves the previous output and no backup.
 * cleanRegistryText and isKnownRegistry are checked directly on single strings.
 */
#include "core/refdata/registry_converters.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString; every path and expected text below goes through it, so the
// non-ASCII literals compare as written.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Converter = bool (*)(const QString &, const QString &, bool, UserPrompts &, const KeepWindowResponsiveHook &);

// "a\tb" rows joined with CR LF line ends.
QByteArray lines(std::initializer_list<const char *> rows)
{
    // Every row gets CR LF, the line end the converters write; for example lines({"0\tPad"}) gives
    // "0\tPad\r\n".
    QByteArray bytes;
    for (const char *row : rows)
        bytes += QByteArray(row) + "\r\n";
    return bytes;
}

// Writes one row for each code from low to high inclusive, all with the same name; for example
// codeRows(102, 104, x) gives three rows, for 102, 103 and 104.
QByteArray codeRows(int low, int high, const char *name)
{
    QByteArray bytes;
    for (int code = low; code <= high; ++code)
        bytes += QByteArray::number(code) + '\t' + name + "\r\n";
    return bytes;
}

// Result of one converter run: whether it reported writing, the output file's bytes afterwards,
// the texts of the error prompts, and how often the hook ran.
struct Conversion {
    bool written;
    QByteArray output;
    QStringList errors;
    int ticks;
};

Conversion convert(Converter convert, const QString &input, const TestFolder &folder)
{
    ScriptedPrompts prompts;
    int ticks = 0;
    const QString output = folder.path(s("Out.def"));
    // The backup flag is true, and the lambda counts each call of the keep-responsive hook.
    const bool written = convert(input, output, true, prompts, [&ticks] { ++ticks; });
    // Any prompt that is not of the error kind makes these two lists differ, so only error prompts
    // are allowed.
    EXPECT_EQ(prompts.texts(), prompts.texts(s("error")));
    // The output is read even when nothing was written, so refusal tests can compare it with the
    // earlier contents.
    return {written, TestFolder::read(output), prompts.texts(s("error")), ticks};
}

Conversion runCsv(const QByteArray &csv)
{
    TestFolder folder;
    // The folder exists only for this call, but convert has already read the output bytes into the
    // result before it goes.
    return convert(convertRegistryCsvFile, folder.write(s("registry.csv"), csv), folder);
}

// The exact header the CSV converter accepts; RefusesAWrongHeaderWithoutWriting shows that a
// header missing its last column is refused.
const QByteArray kCsvHeader = "Registry,Assignment,Organization Name,Organization Address\r\n";

} // namespace

TEST(DHCPParameters, ConvertsThePublishedTable)
{
    TestFolder folder;
    const Conversion result =
        convert(convertDhcpParametersFile, fixturePath(s("refdata/bootp-dhcp-parameters.txt")), folder);
    ASSERT_TRUE(result.written) << result.errors.join(u'\n').toStdString();
    EXPECT_TRUE(result.errors.isEmpty());
    // The table's ranges come back as one row per code, for example 102 to 104 as three rows,
    // while single codes stay single rows.
    const QByteArray expected =
        lines({"0\tPad", "1\tSubnet Mask", "2\tTime Offset", "12\tHostname", "84\tREMOVED/Unassigned"}) +
        codeRows(102, 104, "REMOVED/Unassigned") + codeRows(128, 135, "PXE - undefined (vendor specific)") +
        lines({"175\tEtherboot"}) + codeRows(176, 177, "IP Telephone (Tentatively Assigned - 2005-06-23)") +
        codeRows(224, 254, "Reserved (Private Use)") + lines({"255\tEnd"});
    EXPECT_EQ(result.output, expected);
    // The hook must be called repeatedly during one conversion, here more than 30 times.
    EXPECT_GT(result.ticks, 30);
}

TEST(ICMPParameters, ConvertsThePublishedTable)
{
    TestFolder folder;
    const Conversion result = convert(convertIcmpParametersFile, fixturePath(s("refdata/icmp-parameters.txt")), folder);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.errors.isEmpty());
    // The absurd and non-decimal ranges are skipped.
    const QByteArray expected =
        lines({"0\tEcho Reply", "1\tUnassigned", "3\tDestination Unreachable", "4\tSource Quench (Deprecated)",
               "6\tAlternate Host Address (Deprecated)"}) +
        codeRows(20, 29, "Reserved (for Robustness Experiment)") +
        lines({"41\tICMP messages utilized by experimental mobility protocols such as Seamoby",
               "42\tExtended Echo Request"}) +
        codeRows(44, 252, "Unassigned") +
        lines({"253\tRFC3692-style Experiment 1 (*)", "255\tReserved", "Note\tcodes are listed below"});
    // The expected output ends with a row keyed "Note" instead of a code, so such a row is kept as
    // it is.
    EXPECT_EQ(result.output, expected);
}

TEST(CodeRegistries, RefuseFilesOfFarMoreRowsThanCodes)
{
    TestFolder folder;
    QByteArray flood;
    // 300 lines of the full range 0-255, far more lines than the 256 possible codes; the converter
    // must refuse before it writes anything.
    for (int i = 0; i < 300; ++i)
        flood += "   0-255  Reserved (Private Use)\r\n";
    const QString output = folder.write(s("Out.def"), "previous\r\n");
    for (Converter convert : {convertDhcpParametersFile, convertIcmpParametersFile}) {
        ScriptedPrompts prompts;
        const QString input = folder.write(
            s("flood.txt"), convert == convertIcmpParametersFile ? flood.replace("  Reserved", " Unassigned") : flood);
        EXPECT_FALSE(convert(input, output, true, prompts, {}));
        // The message joins "Cannot convert", the path and the reason with a carriage return, and
        // it is the only prompt.
        EXPECT_EQ(prompts.texts(), QStringList{s("Cannot convert \"%1\".\rThe file holds too many rows.").arg(input)});
        EXPECT_EQ(TestFolder::read(output), QByteArray("previous\r\n"));
    }
}

TEST(OUIFile, ConvertsCleansAndSorts)
{
    TestFolder folder;
    const Conversion result = convert(convertOuiFile, fixturePath(s("refdata/oui.txt")), folder);
    ASSERT_TRUE(result.written);
    // The output starts with the UTF-8 byte order mark, and the keys come out as six uppercase hex
    // digits without dashes, sorted.
    EXPECT_EQ(result.output,
              "\xEF\xBB\xBF" +
                  lines({"000001\tAcme Quoted Name", "002272\tAmerican Micro-Fuel Device Corp.",
                         "0026BD\tJTEC Card & Communication Co., Ltd", "203233\tSHENZHEN BILIAN ELECTRONIC CO.,LTD",
                         "58B568\tSECURITAS DIRECT ESPANA, SAU", "AABBCC\tParenthesised Org"}));
}

TEST(OUIFile, ReadsACodePageFileOnTheSecondAttempt)
{
    TestFolder folder;
    // These bytes are not valid UTF-8, so the converter cannot take the file as UTF-8.
    const QString input = folder.write(s("oui.txt"), "F4-00-01   (hex)\t\tSoci\xE9t\xE9 G\xE9n\xE9rale\r\n"
                                                     "00-00-0A   (hex)\t\tOmron \x93Tateisi\x94\r\n");
    const Conversion result = convert(convertOuiFile, input, folder);
    // Unlike the UTF-8 case there is no byte order mark; the accented letters are folded, the
    // quote bytes are dropped, and the later key 00000A sorts first.
    EXPECT_EQ(result.output, lines({"00000A\tOmron Tateisi", "F40001\tSociete Generale"}));
}

TEST(RegistryCSV, ConvertsTheRowsOfTheFirstKnownRegistry)
{
    const Conversion result =
        runCsv(kCsvHeader + "MA-M,741ae09,Private,\r\n"
                            "MA-M,208593B,\"IOG Products, LLC\",\"9737 LURLINE AVENUE, CHATSWORTH\"\r\n"
                            "MA-L,002272,Other Registry,Address\r\n"
                            "MA-M, 1234567,Leading blank,Address\r\n"
                            "MA-M,,Empty Assignment,Address\r\n"
                            "MA-M,1111111,Soci\xC3\xA9t\xC3\xA9 &amp; Fils,Address\r\n"
                            "MA-M,0000000,too few\r\n"
                            "continued address line\"\r\n");
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.errors.isEmpty());
    // The empty assignment is kept with an empty key and sorts first, "741ae09" is uppercased, the
    // quoted comma stays in the name, and "&amp;" becomes "&".
    EXPECT_EQ(result.output, lines({"\tEmpty Assignment", "1111111\tSociete & Fils", "208593B\tIOG Products, LLC",
                                    "741AE09\tPrivate"}));
}

TEST(RegistryCSV, CleansByRegistryAndKeepsHexKeysOfEthertypes)
{
    struct Case {
        const char *registry;
        const char *row;
        const char *expected;
    } cases[] = {
        {"MA-L", "MA-L,0000AA,Soci\xC3\xA9t\xC3\xA9,x", "0000AA\tSociete"},
        {"CID", "CID,0a1b2c,Soci\xC3\xA9t\xC3\xA9,x", "0A1B2C\tSocit"},
        {"MAN_ID",
         "MAN_ID,0000FF,Stra\xC3\x9F"
         "e,x",
         "0000FF\tStrae"},
        {"Ethertype", "Ethertype,88-b5,Local Experimental,x", "88B5\tLocal Experimental"},
        {"EtherType", "EtherType,0800,IPv4,x", "0800\tIPv4"},
    };
    for (const Case &c : cases) {
        const Conversion result = runCsv(kCsvHeader + c.row + "\r\n");
        EXPECT_EQ(result.output, lines({c.expected})) << c.registry;
    }
}

TEST(RegistryCSV, ReportsAnUnknownRegistryOnce)
{
    const Conversion result =
        runCsv(kCsvHeader + "XX,1,a,b\r\nXX,2,a,b\r\nYY,3,a,b\r\nMA-S,70B3D5F2F,TELEPLATFORMS,x\r\n");
    // Only one message appears in all, naming the first unknown registry; the repeated "XX" and
    // the later "YY" add nothing.
    EXPECT_EQ(result.errors, QStringList{s("Registry \"XX\" is invalid.")});
    EXPECT_EQ(result.output, lines({"70B3D5F2F\tTELEPLATFORMS"}));
}

TEST(RegistryCSV, RefusesAWrongHeaderWithoutWriting)
{
    TestFolder folder;
    // The three inputs are a header short of a column, an empty file and a non-UTF-8 row; all
    // three are reported as a wrong header.
    const QByteArray inputs[] = {
        "Registry,Assignment,Organization Name\r\nMA-L,002272,x,y\r\n", "",
        kCsvHeader + "MA-L,002272,Soci\xE9t\xE9,y\r\n", // not UTF-8
    };
    for (const QByteArray &csv : inputs) {
        const QString input = folder.write(s("registry.csv"), csv);
        const QString output = folder.write(s("Out.def"), "previous\r\n");
        ScriptedPrompts prompts;
        EXPECT_FALSE(convertRegistryCsvFile(input, output, true, prompts, {}));
        EXPECT_EQ(prompts.texts(), QStringList{s("Cannot convert \"%1\".\rThe CSV header is incorrect.").arg(input)});
        EXPECT_EQ(TestFolder::read(output), QByteArray("previous\r\n"));
        // The backup name puts a tilde before the extension, and no backup may be made when
        // nothing is converted.
        EXPECT_FALSE(QFile::exists(folder.path(s("Out.~def"))));
    }
}

TEST(RegistryConverters, RefuseMissingPagesAndXMLAndLeaveTheOutput)
{
    struct Case {
        const char *content; // nullptr: no input file
        const char *reason;
    } cases[] = {
        {nullptr, "The file has been deleted or moved."},
        {"<HTML><HEAD><TITLE>404</TITLE>\r\n", "The file format is HTML-based."},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n", "The file format is HTML-based."},
        {"<?xml version=\"1.0\"?>\r\n<registry/>\r\n", "The file format is XML-based."},
    };
    // All four converters must refuse the same inputs with the same messages.
    for (Converter convert :
         {convertDhcpParametersFile, convertIcmpParametersFile, convertOuiFile, convertRegistryCsvFile}) {
        for (const Case &c : cases) {
            TestFolder folder;
            // With no content, the path names a file that was never written, which gives the
            // "deleted or moved" reason.
            const QString input = c.content ? folder.write(s("input.txt"), c.content) : folder.path(s("gone.txt"));
            const QString output = folder.write(s("Out.def"), "previous\r\n");
            ScriptedPrompts prompts;
            EXPECT_FALSE(convert(input, output, true, prompts, {}));
            EXPECT_EQ(prompts.texts(), QStringList{s("Cannot convert \"%1\".\r%2").arg(input, s(c.reason))});
            EXPECT_EQ(TestFolder::read(output), QByteArray("previous\r\n"));
            EXPECT_FALSE(QFile::exists(folder.path(s("Out.~def"))));
        }
    }
}

TEST(RegistryConverters, AnInputOfNoRowsLeavesTheOutputAsItWas)
{
    // Each input yields no rows. For the CSV converter the header is valid, but the only registry
    // is unknown.
    const std::pair<Converter, QByteArray> cases[] = {
        {convertDhcpParametersFile, "hello world\r\n"},
        {convertIcmpParametersFile, "hello world\r\n"},
        {convertOuiFile, "hello world\r\n"},
        {convertRegistryCsvFile, kCsvHeader + "XX,1,a,b\r\n"},
    };
    for (const auto &[convert, content] : cases) {
        TestFolder folder;
        const QString input = folder.write(s("input.txt"), content);
        const QString output = folder.write(s("Out.def"), "previous\r\n");
        ScriptedPrompts prompts;
        EXPECT_FALSE(convert(input, output, true, prompts, {}));
        // last() is used because the CSV case reports the unknown registry before the no-rows
        // message.
        EXPECT_EQ(prompts.texts().last(), s("Cannot convert \"%1\".\rThe file holds no rows.").arg(input));
        EXPECT_EQ(TestFolder::read(output), QByteArray("previous\r\n"));
        EXPECT_FALSE(QFile::exists(folder.path(s("Out.~def"))));
    }
}

TEST(RegistryConverters, AnUnreadableInputLeavesTheOutputAsItWas)
{
    TestFolder folder;
    const QString input = folder.path(s("oui.txt"));
    QFile huge(input);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("00-22-72   (hex)\t\tAcme\r\n");
    // The file is grown to 65 MiB behind its single valid row. The converter reports it as
    // unreadable instead of converting that row, and the output stays as it was.
    ASSERT_TRUE(huge.resize(qint64(65) * 1024 * 1024));
    huge.close();
    const QString output = folder.write(s("Out.def"), "previous\r\n");
    ScriptedPrompts prompts;
    EXPECT_FALSE(convertOuiFile(input, output, true, prompts, {}));
    EXPECT_EQ(prompts.texts(), QStringList{s("Cannot read \"%1\".").arg(input)});
    EXPECT_EQ(TestFolder::read(output), QByteArray("previous\r\n"));
}

TEST(RegistryConverters, BackUpThenReplaceOrReportTheWrite)
{
    TestFolder folder;
    const QString input = folder.write(s("oui.txt"), "00-22-72   (hex)\t\tAcme\r\n");
    const QString output = folder.write(s("Vendors.def"), "old\r\n");
    ScriptedPrompts prompts;
    EXPECT_TRUE(convertOuiFile(input, output, true, prompts, {}));
    // With the backup flag set, the previous output is saved under Vendors.~def before being
    // replaced.
    EXPECT_EQ(TestFolder::read(folder.path(s("Vendors.~def"))), QByteArray("old\r\n"));
    EXPECT_EQ(TestFolder::read(output), QByteArray("\xEF\xBB\xBF"
                                                   "002272\tAcme\r\n"));

    // Without the flag the older backup stays as it was.
    folder.write(s("oui.txt"), "00-22-73   (hex)\t\tOther\r\n");
    // With the flag false the backup is not refreshed, so it still holds "old" and not the first
    // run's output.
    EXPECT_TRUE(convertOuiFile(input, output, false, prompts, {}));
    EXPECT_EQ(TestFolder::read(folder.path(s("Vendors.~def"))), QByteArray("old\r\n"));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The parent folder does not exist, so writing fails with the "Cannot write" message.
    const QString unwritable = folder.path(s("missing-folder/Vendors.def"));
    EXPECT_FALSE(convertOuiFile(input, unwritable, true, prompts, {}));
    // prompts collects messages across all three calls, so this also shows that the first two runs
    // showed nothing.
    EXPECT_EQ(prompts.texts(), QStringList{s("Cannot write \"%1\".").arg(unwritable)});
}

TEST(CleanRegistryText, MakesNamesPlainASCII)
{
    const CleanOptions all = kAllCleanOptions;
    // Every cleaning option except FoldLetters, so non-ASCII letters are dropped instead of
    // folded.
    const CleanOptions noFold = all & ~CleanOptions(CleanOption::FoldLetters);
    struct Case {
        const char *text;
        CleanOptions options;
        const char *expected;
    } cases[] = {
        {"(Acme Corp)", all, "Acme Corp"},
        {"(Acme) (Corp)", all, "(Acme) (Corp)"},
        {"Acme ()", all, "Acme"},
        {"\t  Acme  \tCorp  \u2002\u2002", all, "Acme Corp"},
        {"Acme  Corp", CleanOptions(CleanOption::PlainAscii), "Acme  Corp"},
        {"Soci\u00e9t\u00e9", all, "Societe"},
        {"Soci\u00e9t\u00e9", noFold, "Socit"},
        {"\u201cBest\u201d Co\u2019s \u00abX\u00bb", all, "Best Co's X"},
        {"A\u2013B\u00a0C\u3000D\uff0cE\uff08F\uff09", all, "A-B C D,E(F)"},
        {"\u00feor \u00dee \u2116 5 \u2014 Why?", all, "thor the No. 5 -- Why"},
        {"\u5343\u5e06 Technology", all, " Technology"}, // blanks are trimmed before the letters go
        {"\u00c6gir", all, "gir"},                       // Æ is not folded, so it is dropped
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanRegistryText(s(c.text), c.options), s(c.expected)) << c.text;
}

TEST(CleanRegistryText, KnowsTheIEEERegistries)
{
    // Registry names are matched exactly; both spellings of Ethertype count as known.
    for (const char *name : {"CID", "Ethertype", "EtherType", "IAB", "MA-M", "MAN_ID", "OpID", "MA-L", "MA-S"})
        EXPECT_TRUE(isKnownRegistry(s(name))) << name;
    // The match is case-sensitive, and the empty string and the CSV header's own column name are
    // rejected.
    for (const char *name : {"ma-l", "MA-X", "", "Registry"})
        EXPECT_FALSE(isKnownRegistry(s(name))) << name;
}

TEST(OUIFile, SortsWithoutRegardToCaseKeepingEqualRowsInOrder)
{
    TestFolder folder;
    // The keys differ only in the case of their last digit, and 00-00-0B comes first in the input.
    const QString input = folder.write(s("oui.txt"), "00-00-0B   (hex)\t\tAcme\r\n"
                                                     "00-00-0a   (hex)\t\tAlpha Two\r\n"
                                                     "00-00-0A   (hex)\t\talpha One\r\n"
                                                     "00-00-0A   (hex)\t\tACME\r\n"
                                                     "00-00-0A   (hex)\t\tAcme\r\n"
                                                     "00-00-0A   (hex)\t\t\xC3\x89ric\r\n");
    const Conversion result = convert(convertOuiFile, input, folder);
    // Rows are ordered by key and then by name, both ignoring case; ACME and Acme are equal that
    // way and keep their input order. The lowercase key keeps its case, and É is folded to E.
    EXPECT_EQ(result.output, "\xEF\xBB\xBF" + lines({"00000A\tACME", "00000A\tAcme", "00000A\talpha One",
                                                     "00000a\tAlpha Two", "00000A\tEric", "00000B\tAcme"}));
}
