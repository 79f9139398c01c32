#include "core/text/text_utils.h"
#include "support/test_environment.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct SplitCase {
    const char *text;
    const char *separator;
    bool allowEmpty;
    bool caseSensitive;
    bool doubleQuotes;
    QStringList expected;
};

} // namespace

TEST(BreakApart, SplitsByEveryRule)
{
    const SplitCase cases[] = {
        {"a;b;;c", ";", false, false, false, L({"a", "b", "c"})},
        {"a;b;;c", ";", true, false, false, L({"a", "b", "", "c"})},
        {"a,", ",", false, false, false, L({"a"})},
        {"a,", ",", true, false, false, L({"a", ""})},
        {"", ";", false, false, false, {}},
        {"", ";", true, false, false, L({""})},
        {"a,b", "", false, false, false, L({"a,b"})},
        {"\t\t3\tTime Offset", "\t", false, false, false, L({"3", "Time Offset"})},
        // Only a separator of letters is searched without regard to case.
        {"1AND2and3", "AND", false, false, false, L({"1", "2", "3"})},
        {"1AND2and3", "and", false, true, false, L({"1AND2", "3"})},
        {"1+a2+A3", "+a", false, false, false, L({"1", "2+A3"})},
        // Each occurrence of the separator ends a piece, scanning from the left.
        {"1     x", "   ", false, false, false, L({"1", "  x"})},
        {"a,\"b,c\",d", ",", true, false, true, L({"a", "b,c", "d"})},
        {"\"x\",\"y,z\",,w", ",", true, false, true, L({"x", "y,z", "", "w"})},
        {"a,\"\",b", ",", false, false, true, L({"a", "b"})},
        {"a,\"\",b", ",", true, false, true, L({"a", "", "b"})},
        {"\"say \"\"hi\"\"\",x", ",", true, false, true, L({"say \"\"hi\"\"", "x"})},
        {"\"a,b,c\",d", ",", true, false, true, L({"a,b,c", "d"})},
        // A quote that never closes leaves the rest joined, its quote kept.
        {"x,\"open,rest", ",", true, false, true, L({"x", "\"open,rest"})},
        {"x,\"last", ",", true, false, true, L({"x", "\"last"})},
    };
    for (const SplitCase &c : cases) {
        TZulBreakApart breaker;
        breaker.BaseString = S(c.text);
        breaker.BreakString = S(c.separator);
        breaker.AllowEmptyString = c.allowEmpty;
        breaker.CaseSensitive = c.caseSensitive;
        breaker.DoubleQuoteMode = c.doubleQuotes;
        breaker.StringList = L({"stale"});
        breaker.BreakApart();
        EXPECT_EQ(breaker.StringList, c.expected) << c.text << " at " << c.separator;
        if (c.allowEmpty) {
            QStringList viewed;
            for (QStringView view : BreakApartViews(breaker.BaseString, breaker.BreakString, c.doubleQuotes))
                viewed.append(view.toString());
            EXPECT_EQ(viewed, c.expected) << c.text << " at " << c.separator << " as views";
        }
    }
}

TEST(BreakApart, JoinsPiecesBack)
{
    TZulBreakApart breaker;
    breaker.BreakString = QStringLiteral(",");
    breaker.StringList = L({"a", "", "b,c"});
    breaker.ReverseBreakApart();
    EXPECT_EQ(breaker.BaseString, QStringLiteral("a,b,c"));
    breaker.AllowEmptyString = true;
    breaker.ReverseBreakApart();
    EXPECT_EQ(breaker.BaseString, QStringLiteral("a,,b,c"));
    breaker.DoubleQuoteMode = true;
    breaker.ReverseBreakApart();
    EXPECT_EQ(breaker.BaseString, QStringLiteral("\"a\",\"\",\"b,c\""));
    breaker.StringList.clear();
    breaker.ReverseBreakApart();
    EXPECT_EQ(breaker.BaseString, QString());
}

TEST(SplitTextLines, EndsLinesAtEveryKindOfBreak)
{
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc\rd")), L({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n\r\nb\r\n")), L({"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r")), L({"a"}));
    EXPECT_TRUE(SplitTextLines(QString()).isEmpty());
}

TEST(TextFilters, ReplaceRemoveKeepCollapse)
{
    EXPECT_EQ(ReplaceAllText(S("aXbxc"), S("x"), S("--"), false), S("a--b--c"));
    EXPECT_EQ(ReplaceAllText(S("aXbxc"), S("x"), S("--"), true), S("aXb--c"));
    EXPECT_EQ(ReplaceAllText(S("aaaa"), S("aa"), S("b"), true), S("bb"));
    EXPECT_EQ(ReplaceAllText(S("Þorn þ"), S("þ"), S("th"), false), S("thorn th"));
    EXPECT_EQ(RemoveAllText(S("Acme () X()"), S("()")), S("Acme  X"));
    EXPECT_EQ(KeepHexDigits(S("0x88-B5 zg")), S("088B5"));
    EXPECT_EQ(CollapseRepeatedChar(S("  a   b  "), u' '), S(" a b "));
    EXPECT_EQ(CollapseRepeatedChar(S("a--b"), u' '), S("a--b"));
    EXPECT_EQ(StripNonAscii(S("Soci\u00e9t\u00e9 \u2116 1")), S("Socit  1"));
}

TEST(TextFilters, FoldsLettersAndQuotes)
{
    EXPECT_EQ(FoldToAscii(S("Straße")), S("Strasse"));
    EXPECT_EQ(FoldToAscii(S("Ægir æble")), S("Ægir aeble"));
    EXPECT_EQ(FoldToAscii(S("Société Générale ÀÅçčęıłñøšžµ")), S("Societe Generale AAcceilnoszu"));
    EXPECT_EQ(FoldToAscii(S("ì Ì í Í İ ẞ")), S("ì Ì i I I B"));
    // Cyrillic look-alikes of Latin capitals.
    EXPECT_EQ(FoldToAscii(S("\u0421\u0415\u041d\u041a\u041e\u0420")), S("CEHKOP"));
    EXPECT_EQ(NormalizeQuotes(S("`a´ ‘b’ ‚c “d” „e «f»")), S("'a' 'b' 'c \"d\" \"e \"f\""));
}

TEST(MergeIntoList, AddsValuesByTheFlags)
{
    struct Case {
        const char *list, *value, *separator;
        bool appendAlways, allowEmpty;
        const char *expected;
    } cases[] = {
        {"1,53", "53", ",", false, false, "1,53"},
        {"1,53", "54", ",", false, false, "1,53,54"},
        {"", "54", ",", false, false, "54"},
        {"Linux", "linux", ",", false, false, "Linux"},
        {"1,53", "53", ",", true, true, "1,53,53"},
        {"a", "", ",", false, false, "a"},
        {"a", "", ",", true, true, "a,"},
        {"a,b", "", ",", false, true, "a,b,"},
        {"a,,b", "", ",", false, true, "a,,b"},
        {"ab", "b", "", false, false, "abb"}, // no separator: the list is one piece

    };
    for (const Case &c : cases)
        EXPECT_EQ(MergeIntoList(S(c.list), S(c.value), S(c.separator), c.appendAlways, c.allowEmpty), S(c.expected))
            << c.list << " + " << c.value;
}

TEST(NumberFormats, ByteSizesCountsAndPercentages)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        qint64 size;
        ByteSizeUnit unit;
        const char *expected;
    } cases[] = {
        {0, ByteSizeUnit::Auto, "0 B"},
        {1023, ByteSizeUnit::Auto, "1,023 B"},
        {1024, ByteSizeUnit::Auto, "1,024 B"},
        {1536, ByteSizeUnit::Auto, "1 KB"},
        {1048576, ByteSizeUnit::Auto, "1,024 KB"},
        {1048577, ByteSizeUnit::Auto, "1 MB"},
        {qint64(5) << 30, ByteSizeUnit::Auto, "5 GB"},
        {1234567, ByteSizeUnit::Bytes, "1,234,567 B"},
        {1023, ByteSizeUnit::KiloBytes, "1 KB"},
        {0, ByteSizeUnit::KiloBytes, "0 KB"},
        {0, ByteSizeUnit::MegaBytes, "0 MB"},
        {5, ByteSizeUnit::GigaBytes, "1 GB"},
        {qint64(3000) << 20, ByteSizeUnit::MegaBytes, "3,000 MB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatByteSize(c.size, c.unit, english), S(c.expected)) << c.size;

    EXPECT_EQ(FormatCount(0, english), S("0"));
    EXPECT_EQ(FormatCount(999, english), S("999"));
    EXPECT_EQ(FormatCount(1234567, english), S("1,234,567"));
    EXPECT_EQ(FormatCount(-1234, english), S("-1,234"));
    EXPECT_EQ(FormatCount(1234567, QLocale(QLocale::German, QLocale::Germany)), S("1.234.567"));
    // The C locale still groups, as the "#,###" pattern always does.
    EXPECT_EQ(FormatCount(1234, QLocale::c()), S("1,234"));

    EXPECT_EQ(PercentOf(1, 8), 12); // 12.5: halves go to the even neighbour
    EXPECT_EQ(PercentOf(3, 8), 38); // 37.5
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(2, 3), 67);
    EXPECT_EQ(PercentOf(50, 50), 100);
    EXPECT_EQ(PercentOf(Q_INT64_C(4611686018427387904), Q_INT64_C(9223372036854775807)), 50);
}

TEST(ShortDateToIso, ReadsDayOrMonthFirst)
{
    const QString dayFirst = S("dd/MM/yyyy");
    const QString monthFirst = S("MM/dd/yyyy");
    EXPECT_EQ(ShortDateToIso(S("4/7/99"), dayFirst), S("1999-07-04"));
    EXPECT_EQ(ShortDateToIso(S("4/7/99"), monthFirst), S("1999-04-07"));
    EXPECT_EQ(ShortDateToIso(S("4/7/49"), dayFirst), S("2049-07-04"));
    EXPECT_EQ(ShortDateToIso(S("24-04-2024"), dayFirst), S("2024-04-24"));
    EXPECT_EQ(ShortDateToIso(S("4/7/99"), S("M/d/yyyy")), S("1999-07-04")); // not exactly mm/dd/yyyy
    EXPECT_EQ(ShortDateToIso(S("2024-04-24"), monthFirst), S("2024-04-24"));
    EXPECT_EQ(ShortDateToIso(S("4/7"), dayFirst), S("4/7"));
    EXPECT_EQ(ShortDateToIso(S("1/2/3/4"), dayFirst), S("1/2/3/4"));
}

TEST(FileSHA256, DigestsWholeFilesInBlocks)
{
    TestFolder folder;
    EXPECT_EQ(FileSHA256(folder.write(S("abc.txt"), "abc")),
              S("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QByteArray big;
    for (int i = 0; i < 10000; ++i)
        big += char(i * 7);
    EXPECT_EQ(FileSHA256(folder.write(S("big.bin"), big)),
              QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(FileSHA256(folder.path(S("missing.bin"))), QString());
}

TEST(CompactPathText, KeepsTheFileNameAndShortensTheMiddle)
{
    const auto chars = [](const QString &text) { return int(text.size()); };
    const QString path = S("/srv/registries/ieee/oui/oui.txt");
    EXPECT_EQ(CompactPathText(path, 100, EllipsisKind::Path, chars), path);
    EXPECT_EQ(CompactPathText(path, 20, EllipsisKind::Path, chars), S("/srv/regi.../oui.txt"));
    EXPECT_EQ(CompactPathText(S("https://host.example/a/b/c/oui.csv"), 26, EllipsisKind::Path, chars),
              S("https://host.ex.../oui.csv"));
    EXPECT_EQ(CompactPathText(path, 10, EllipsisKind::End, chars), S("/srv/re..."));
    // Too narrow for the file name: its end goes.
    EXPECT_EQ(CompactPathText(path, 6, EllipsisKind::Path, chars), S("/ou..."));
    for (int width = 3; width < 40; ++width) {
        EXPECT_LE(chars(CompactPathText(path, width, EllipsisKind::Path, chars)), std::max(width, 3));
        EXPECT_LE(chars(CompactPathText(path, width, EllipsisKind::End, chars)), std::max(width, 3));
    }
}
