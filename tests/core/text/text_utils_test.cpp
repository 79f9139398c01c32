/*
 * Tests the general text helpers: the TextSplitter that breaks a string on a separator, optionally
 * honouring double quotes, and joins the pieces back; line splitting; replace and filter
 * functions; ASCII folding; list merging; locale-aware counts, byte sizes and percentages; path
 * helpers; short-date conversion; file hashing; and path shortening. Most tests are tables of
 * inputs and exact outputs, and each failure message carries its input, so a changed rule shows as
 * a named row. File tests write into a TestFolder from the support code.
 */
#include "core/text/text_utils.h"
#include "support/test_environment.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Builds a QStringList from UTF-8 literals, so that table rows can give their expected pieces
// inline.
QStringList l(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Shorthand for a QString from a UTF-8 literal, used for the accented and non-ASCII texts.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One split: the text and separator, the splitter's three switches, and the expected pieces.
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
    // Empty pieces are dropped unless allowed, so 'a;b;;c' gives three pieces or four. An empty
    // text gives no piece, or one empty piece when empty pieces are allowed. An empty separator
    // leaves the text whole, and the leading tabs before '3' vanish as empty pieces.
    const SplitCase cases[] = {
        {"a;b;;c", ";", false, false, false, l({"a", "b", "c"})},
        {"a;b;;c", ";", true, false, false, l({"a", "b", "", "c"})},
        {"a,", ",", false, false, false, l({"a"})},
        {"a,", ",", true, false, false, l({"a", ""})},
        {"", ";", false, false, false, {}},
        {"", ";", true, false, false, l({""})},
        {"a,b", "", false, false, false, l({"a,b"})},
        {"\t\t3\tTime Offset", "\t", false, false, false, l({"3", "Time Offset"})},
        // Only a separator of letters is searched without regard to case.
        {"1AND2and3", "AND", false, false, false, l({"1", "2", "3"})},
        {"1AND2and3", "and", false, true, false, l({"1AND2", "3"})},
        {"1+a2+A3", "+a", false, false, false, l({"1", "2+A3"})},
        // Each occurrence of the separator ends a piece, scanning from the left.
        {"1     x", "   ", false, false, false, l({"1", "  x"})},
        {"a,\"b,c\",d", ",", true, false, true, l({"a", "b,c", "d"})},
        {"\"x\",\"y,z\",,w", ",", true, false, true, l({"x", "y,z", "", "w"})},
        {"a,\"\",b", ",", false, false, true, l({"a", "b"})},
        {"a,\"\",b", ",", true, false, true, l({"a", "", "b"})},
        {"\"say \"\"hi\"\"\",x", ",", true, false, true, l({"say \"\"hi\"\"", "x"})},
        {"\"a,b,c\",d", ",", true, false, true, l({"a,b,c", "d"})},
        // A quote that never closes leaves the rest joined, its quote kept.
        {"x,\"open,rest", ",", true, false, true, l({"x", "\"open,rest"})},
        {"x,\"last", ",", true, false, true, l({"x", "\"last"})},
    };
    for (const SplitCase &c : cases) {
        TextSplitter breaker;
        breaker.baseString = s(c.text);
        breaker.breakString = s(c.separator);
        breaker.allowEmptyString = c.allowEmpty;
        breaker.caseSensitive = c.caseSensitive;
        breaker.doubleQuoteMode = c.doubleQuotes;
        // Seeded with a stale entry, so the check shows that breakApart replaces the list instead
        // of appending to it.
        breaker.stringList = l({"stale"});
        breaker.breakApart();
        EXPECT_EQ(breaker.stringList, c.expected) << c.text << " at " << c.separator;
        // The view form takes no empty-piece or case switch, so it is compared only on rows that
        // allow empty pieces. There its pieces must match the list form's.
        if (c.allowEmpty) {
            QStringList viewed;
            for (QStringView view : breakApartViews(breaker.baseString, breaker.breakString, c.doubleQuotes))
                viewed.append(view.toString());
            EXPECT_EQ(viewed, c.expected) << c.text << " at " << c.separator << " as views";
        }
    }
}

TEST(BreakApart, JoinsPiecesBack)
{
    TextSplitter breaker;
    breaker.breakString = QStringLiteral(",");
    breaker.stringList = l({"a", "", "b,c"});
    // With allowEmptyString off, the empty piece is skipped on joining, which gives 'a,b,c'. Once
    // it is on, the empty piece keeps its place between two separators.
    breaker.reverseBreakApart();
    EXPECT_EQ(breaker.baseString, QStringLiteral("a,b,c"));
    breaker.allowEmptyString = true;
    breaker.reverseBreakApart();
    EXPECT_EQ(breaker.baseString, QStringLiteral("a,,b,c"));
    breaker.doubleQuoteMode = true;
    breaker.reverseBreakApart();
    // In quote mode every piece is wrapped in quotes, the empty one too, so the comma inside 'b,c'
    // survives a later quoted split.
    EXPECT_EQ(breaker.baseString, QStringLiteral("\"a\",\"\",\"b,c\""));
    breaker.stringList.clear();
    breaker.reverseBreakApart();
    // An empty list joins to a null string.
    EXPECT_EQ(breaker.baseString, QString());
}

TEST(SplitTextLines, EndsLinesAtEveryKindOfBreak)
{
    // CR LF counts as one break, and a lone CR or LF as one each. A trailing break adds no empty
    // last line, but an empty line between two breaks is kept.
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\nb\nc\rd")), l({"a", "b", "c", "d"}));
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\n\r\nb\r\n")), l({"a", "", "b"}));
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r")), l({"a"}));
    EXPECT_TRUE(splitTextLines(QString()).isEmpty());
}

TEST(TextFilters, ReplaceRemoveKeepCollapse)
{
    // The last argument is case sensitivity. When it is off, both 'X' and 'x' are replaced; when
    // it is on, only 'x' is. Matches don't overlap, so 'aaaa' with 'aa' gives two replacements.
    EXPECT_EQ(replaceAllText(s("aXbxc"), s("x"), s("--"), false), s("a--b--c"));
    EXPECT_EQ(replaceAllText(s("aXbxc"), s("x"), s("--"), true), s("aXb--c"));
    EXPECT_EQ(replaceAllText(s("aaaa"), s("aa"), s("b"), true), s("bb"));
    // Ignoring case reaches beyond ASCII: 'þ' also replaces 'Þ'.
    EXPECT_EQ(replaceAllText(s("Þorn þ"), s("þ"), s("th"), false), s("thorn th"));
    EXPECT_EQ(removeAllText(s("Acme () X()"), s("()")), s("Acme  X"));
    // Only the digits and A to F in either case are kept, so the 'x' of '0x' goes as well.
    EXPECT_EQ(keepHexDigits(s("0x88-B5 zg")), s("088B5"));
    // Each run of the given character shrinks to one; other runs, such as '--' here, stay.
    EXPECT_EQ(collapseRepeatedChar(s("  a   b  "), u' '), s(" a b "));
    EXPECT_EQ(collapseRepeatedChar(s("a--b"), u' '), s("a--b"));
    // Non-ASCII characters are dropped, not replaced, so the spaces around them remain.
    EXPECT_EQ(stripNonAscii(s("Soci\u00e9t\u00e9 \u2116 1")), s("Socit  1"));
}

TEST(TextFilters, FoldsLettersAndQuotes)
{
    // Some letters expand: ß becomes 'ss' and lower-case æ becomes 'ae', while capital Æ is kept.
    EXPECT_EQ(foldToAscii(s("Straße")), s("Strasse"));
    EXPECT_EQ(foldToAscii(s("Ægir æble")), s("Ægir aeble"));
    EXPECT_EQ(foldToAscii(s("Société Générale ÀÅçčęıłñøšžµ")), s("Societe Generale AAcceilnoszu"));
    // ì and Ì are not folded, and capital sharp s becomes a single 'B'.
    EXPECT_EQ(foldToAscii(s("ì Ì í Í İ ẞ")), s("ì Ì i I I B"));
    // Cyrillic look-alikes of Latin capitals.
    EXPECT_EQ(foldToAscii(s("\u0421\u0415\u041d\u041a\u041e\u0420")), s("CEHKOP"));
    // Every single quote or accent mark becomes an apostrophe, and every double quote or guillemet
    // becomes a straight double quote.
    EXPECT_EQ(normalizeQuotes(s("`a´ ‘b’ ‚c “d” „e «f»")), s("'a' 'b' 'c \"d\" \"e \"f\""));
}

TEST(MergeIntoList, AddsValuesByTheFlags)
{
    // Each row gives the list, the value, the separator, the appendAlways and allowEmpty flags,
    // and the merged result. A value already in the list, compared without case, is added again
    // only with appendAlways. An empty value needs allowEmpty and is skipped when the list already
    // has an empty piece. With no separator, 'ab' is one piece, so 'b' is new and is joined on
    // directly.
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
        EXPECT_EQ(mergeIntoList(s(c.list), s(c.value), s(c.separator), c.appendAlways, c.allowEmpty), s(c.expected))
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
    // Under Auto, a unit is used only once the size passes 1,024 of the unit below, and the number
    // shown is a whole one, so 1536 bytes shows as '1 KB'. A fixed unit shows any nonzero size as
    // at least 1, so 5 bytes in GB is '1 GB'.
    for (const Case &c : cases)
        EXPECT_EQ(formatByteSize(c.size, c.unit, english), s(c.expected)) << c.size;

    EXPECT_EQ(formatCount(0, english), s("0"));
    EXPECT_EQ(formatCount(999, english), s("999"));
    EXPECT_EQ(formatCount(1234567, english), s("1,234,567"));
    EXPECT_EQ(formatCount(-1234, english), s("-1,234"));
    // Grouping follows the given locale: German groups with dots.
    EXPECT_EQ(formatCount(1234567, QLocale(QLocale::German, QLocale::Germany)), s("1.234.567"));
    // The C locale still groups, as the "#,###" pattern always does.
    EXPECT_EQ(formatCount(1234, QLocale::c()), s("1,234"));

    EXPECT_EQ(percentOf(1, 8), 12); // 12.5: halves go to the even neighbour
    EXPECT_EQ(percentOf(3, 8), 38); // 37.5
    EXPECT_EQ(percentOf(1, 3), 33);
    EXPECT_EQ(percentOf(2, 3), 67);
    EXPECT_EQ(percentOf(50, 50), 100);
    // The first value is 2^62, half of the qint64 maximum, and the expected 50 shows that operands
    // this large give the right percentage.
    EXPECT_EQ(percentOf(Q_INT64_C(4611686018427387904), Q_INT64_C(9223372036854775807)), 50);
}

TEST(WithTrailingSlash, EndsAFolderInOneSlashAndLeavesNoFolderEmpty)
{
    // A slash is added only when one is missing, and an empty path stays empty instead of becoming
    // '/'.
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/data/defs")), u"/data/defs/");
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/data/defs/")), u"/data/defs/");
    EXPECT_EQ(withTrailingSlash(QString()), QString());
}

TEST(ShortDateToIso, ReadsDayOrMonthFirst)
{
    const QString dayFirst = s("dd/MM/yyyy");
    const QString monthFirst = s("MM/dd/yyyy");
    // The format decides only whether the day or the month comes first. Two-digit years 99 and 49
    // land in 1999 and 2049.
    EXPECT_EQ(shortDateToIso(s("4/7/99"), dayFirst), s("1999-07-04"));
    EXPECT_EQ(shortDateToIso(s("4/7/99"), monthFirst), s("1999-04-07"));
    EXPECT_EQ(shortDateToIso(s("4/7/49"), dayFirst), s("2049-07-04"));
    EXPECT_EQ(shortDateToIso(s("24-04-2024"), dayFirst), s("2024-04-24"));
    EXPECT_EQ(shortDateToIso(s("4/7/99"), s("M/d/yyyy")), s("1999-07-04")); // not exactly mm/dd/yyyy
    // Text already in ISO form passes through unchanged, as does text without exactly three parts.
    EXPECT_EQ(shortDateToIso(s("2024-04-24"), monthFirst), s("2024-04-24"));
    EXPECT_EQ(shortDateToIso(s("4/7"), dayFirst), s("4/7"));
    EXPECT_EQ(shortDateToIso(s("1/2/3/4"), dayFirst), s("1/2/3/4"));
}

TEST(FileSHA256, DigestsWholeFilesInBlocks)
{
    TestFolder folder;
    // The expected digest is the SHA-256 of the three bytes written.
    EXPECT_EQ(fileSha256(folder.write(s("abc.txt"), "abc")),
              s("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QByteArray big;
    for (int i = 0; i < 10000; ++i)
        big += char(i * 7);
    // A larger file is compared with a one-shot hash of the same data, so digesting it in blocks
    // must give the same result.
    EXPECT_EQ(fileSha256(folder.write(s("big.bin"), big)),
              QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex()));
    // A file that can't be read gives an empty string.
    EXPECT_EQ(fileSha256(folder.path(s("missing.bin"))), QString());
}

TEST(CompactPathText, KeepsTheFileNameAndShortensTheMiddle)
{
    // Width is measured through a callback; counting characters makes the expected widths exact.
    const auto chars = [](const QString &text) { return int(text.size()); };
    const QString path = s("/srv/registries/ieee/oui/oui.txt");
    EXPECT_EQ(compactPathText(path, 100, EllipsisKind::Path, chars), path);
    // At width 20 the file name '/oui.txt' is kept whole, and the start of the path fills the rest
    // before '...'.
    EXPECT_EQ(compactPathText(path, 20, EllipsisKind::Path, chars), s("/srv/regi.../oui.txt"));
    EXPECT_EQ(compactPathText(s("https://host.example/a/b/c/oui.csv"), 26, EllipsisKind::Path, chars),
              s("https://host.ex.../oui.csv"));
    // End mode only cuts the tail: 7 characters plus '...' make 10.
    EXPECT_EQ(compactPathText(path, 10, EllipsisKind::End, chars), s("/srv/re..."));
    // Too narrow for the file name: its end goes.
    EXPECT_EQ(compactPathText(path, 6, EllipsisKind::Path, chars), s("/ou..."));
    // Every width fits, with 3 as the floor, since '...' alone takes three characters.
    for (int width = 3; width < 40; ++width) {
        EXPECT_LE(chars(compactPathText(path, width, EllipsisKind::Path, chars)), std::max(width, 3));
        EXPECT_LE(chars(compactPathText(path, width, EllipsisKind::End, chars)), std::max(width, 3));
    }
}
