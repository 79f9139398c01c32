/*
 * Gathers string helpers: separator splitting with optional double-quoted fields, line splitting,
 * character filters and folds, list merging, number, size and date formatting, SHA-256 hashing of
 * files with OpenSSL, and path shortening. Splitting first cuts the text into views with
 * splitAtSeparator. Only when quotes are present does joinQuotedPieces rejoin quoted fields,
 * copying into QString only where the result must own its text. TextSplitter keeps input,
 * separator, flags and pieces in public fields, and its two methods convert between baseString and
 * stringList. Path shortening takes a measuring callback from the caller.
 */
#include "core/text/text_utils.h"

#include <QFile>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

constexpr QChar kQuote = u'"';

// True for an empty string as well, since all_of holds on an empty range.
bool isLettersOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

bool hasOddQuoteCount(QStringView piece)
{
    return piece.count(kQuote) % 2 == 1;
}

bool isQuoted(QStringView piece)
{
    // A lone quote is not quoted: the first and the last character must both be quotes and be two
    // different characters.
    return piece.size() >= 2 && piece.front() == kQuote && piece.back() == kQuote;
}

QStringView unquoted(QStringView piece)
{
    return isQuoted(piece) ? piece.sliced(1, piece.size() - 2) : piece;
}

// The pieces as views into text; nothing is copied yet.
QList<QStringView> splitAtSeparator(QStringView text, const QString &separator, bool allowEmpty, bool caseSensitive)
{
    QList<QStringView> pieces;
    // With no separator the whole text is one piece; an empty text gives no piece unless empty
    // pieces are allowed.
    if (separator.isEmpty()) {
        if (!text.isEmpty() || allowEmpty)
            pieces.append(text);
        return pieces;
    }
    // Example: "," stays case-sensitive even when caseSensitive is false, while "and" then also
    // matches "AND".
    const Qt::CaseSensitivity cs =
        (!caseSensitive && isLettersOnly(separator)) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    pieces.reserve(8);
    qsizetype start = 0;
    // A single-character separator searched with case uses the QChar overload of indexOf.
    const bool oneChar = separator.size() == 1 && cs == Qt::CaseSensitive;
    for (;;) {
        const qsizetype found = oneChar ? text.indexOf(separator.front(), start) : text.indexOf(separator, start, cs);
        const qsizetype end = found < 0 ? text.size() : found;
        // Example with ",": "a,,b," gives a and b without empty pieces, and a, "", b and "" with
        // them; a trailing separator yields a final empty piece.
        if (end > start || allowEmpty)
            pieces.append(text.sliced(start, end - start));
        if (found < 0)
            break;
        start = found + separator.size();
    }
    return pieces;
}

// Chosen at compile time: the span variant returns the view itself, the QString variant a copy.
template <typename Piece> Piece makePiece(QStringView view)
{
    if constexpr (std::is_same_v<Piece, QStringView>)
        return view;
    else
        return view.toString();
}

// Joins pieces that a quoted field split apart. Builds a new list instead of removing in
// place, so a long line with many quotes stays linear. Piece is QStringView where every
// joined field is a span of the text (no piece dropped, the separator matched exactly),
// which copies nothing; QString otherwise.
template <typename Piece>
QList<Piece> joinQuotedPieces(const QList<QStringView> &pieces, const QString &separator, bool allowEmpty)
{
    QList<Piece> out;
    out.reserve(pieces.size());
    bool joining = false;
    const qsizetype last = pieces.size() - 1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        // An empty quoted field "" is dropped like any empty piece when empty pieces are not kept.
        if (!allowEmpty && piece == QLatin1StringView("\"\""))
            continue;
        // A field opens at a piece with an odd number of quotes that starts with one. The last
        // piece never opens a field and passes through unquoted unchanged. Example with ",": "a,
        // b", c gives a,b and c.
        if (!joining && hasOddQuoteCount(piece) && piece.startsWith(kQuote) && i != last) {
            joining = true;
            out.append(makePiece<Piece>(piece));
            continue;
        }
        if (joining) {
            Piece &joined = out.back();
            if constexpr (std::is_same_v<Piece, QStringView>) {
                // The view grows to the end of the current piece. This equals joining with the
                // separator only because adjacent pieces are separated by exactly the separator
                // text and none was skipped.
                joined = QStringView(joined.data(), piece.data() + piece.size());
            } else {
                joined += separator;
                joined += piece;
            }
            // A closing piece has an odd quote count and ends with a quote; then the outer quotes
            // are removed. A field that never closes keeps its opening quote and runs to the last
            // piece.
            if (hasOddQuoteCount(piece) && piece.endsWith(kQuote)) {
                joining = false;
                joined = makePiece<Piece>(unquoted(joined));
            }
            continue;
        }
        out.append(makePiece<Piece>(unquoted(piece)));
    }
    return out;
}

QStringList toStrings(const QList<QStringView> &views)
{
    QStringList strings;
    strings.reserve(views.size());
    for (QStringView view : views)
        strings.append(view.toString());
    return strings;
}

struct Fold {
    char16_t from;
    char to;
};

// Letters folded one to one, lowercase first and then uppercase; some entries are Cyrillic
// capitals that look like Latin ones, such as 0x0421 to C. Letters that fold to two ASCII letters
// are handled in foldToAscii.
constexpr Fold kFolds[] = {
    {0x00E0, 'a'}, {0x00E1, 'a'}, {0x00E2, 'a'}, {0x00E3, 'a'}, {0x00E4, 'a'}, {0x00E5, 'a'}, //
    {0x00E7, 'c'}, {0x0107, 'c'}, {0x010D, 'c'},                                              //
    {0x00E8, 'e'}, {0x00E9, 'e'}, {0x00EA, 'e'}, {0x00EB, 'e'}, {0x0119, 'e'},                //
    {0x00ED, 'i'}, {0x00EE, 'i'}, {0x00EF, 'i'}, {0x0131, 'i'},                               //
    {0x0142, 'l'}, {0x00F1, 'n'},                                                             //
    {0x00F2, 'o'}, {0x00F3, 'o'}, {0x00F4, 'o'}, {0x00F5, 'o'}, {0x00F6, 'o'}, {0x00F8, 'o'}, //
    {0x015F, 's'}, {0x0161, 's'},                                                             //
    {0x00F9, 'u'}, {0x00FA, 'u'}, {0x00FB, 'u'}, {0x00FC, 'u'}, {0x00B5, 'u'},                //
    {0x017E, 'z'},                                                                            //
    {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'}, {0x00C4, 'A'}, {0x00C5, 'A'}, //
    {0x1E9E, 'B'},                                                                            //
    {0x00C7, 'C'}, {0x0106, 'C'}, {0x010C, 'C'}, {0x0421, 'C'},                               //
    {0x00C8, 'E'}, {0x00C9, 'E'}, {0x00CA, 'E'}, {0x00CB, 'E'}, {0x0118, 'E'}, {0x0415, 'E'}, //
    {0x041D, 'H'},                                                                            //
    {0x00CD, 'I'}, {0x00CE, 'I'}, {0x00CF, 'I'}, {0x0130, 'I'},                               //
    {0x041A, 'K'}, {0x0141, 'L'}, {0x00D1, 'N'},                                              //
    {0x00D2, 'O'}, {0x00D3, 'O'}, {0x00D4, 'O'}, {0x00D5, 'O'}, {0x00D6, 'O'}, {0x00D8, 'O'}, //
    {0x041E, 'O'}, {0x0420, 'P'},                                                             //
    {0x015E, 'S'}, {0x0160, 'S'},                                                             //
    {0x00D9, 'U'}, {0x00DA, 'U'}, {0x00DB, 'U'}, {0x00DC, 'U'},                               //
    {0x00DD, 'Y'}, {0x017D, 'Z'},                                                             //
};

// 0 when the character has no one-letter fold.
char foldChar(char16_t c)
{
    // Linear search over the small table; callers only consult it for characters from 0x80.
    for (const Fold &fold : kFolds) {
        if (fold.from == c)
            return fold.to;
    }
    return 0;
}

// The characters of text for which keep(pointer to the character) holds, copied once.
template <typename Keep> QString keepIf(const QString &text, Keep keep)
{
    // Allocated at full size once and cut to what was written, so a filter costs one allocation;
    // keep gets a pointer so it can look at neighbouring input characters.
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const QChar *end = text.constData() + text.size();
    for (const QChar *c = text.constData(); c != end; ++c) {
        if (keep(c))
            *out++ = *c;
    }
    result.truncate(out - result.constData());
    return result;
}

// Inserts the locale's group separator every three digits ("#,###").
QString groupDigits(quint64 magnitude, bool negative, const QLocale &locale)
{
    // Example: 1234567 has seven digits; a separator goes before index 1 and before index 4, where
    // six and three digits remain, giving 1,234,567.
    const QString digits = QString::number(magnitude);
    const QString separator = locale.groupSeparator();
    QString result;
    if (negative)
        result += locale.negativeSign();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

QString padLeft(const QString &text, qsizetype width)
{
    // Text already at least width long comes back unchanged, never cut.
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

// The longest prefix of text (whole characters) for which fits(prefix) holds; assumes
// that a longer prefix never fits where a shorter one does not.
qsizetype longestFittingPrefix(const QString &text, const std::function<bool(qsizetype)> &fits)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Binary search over lengths: the upper middle makes low = middle always move, and fits is
        // never asked about 0, which is the result when nothing fits. For 10 characters it tries
        // 5, then 8 or 3, and so on.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    // Stepping back from a high surrogate keeps a surrogate pair whole, so the cut never leaves
    // half a character.
    if (low > 0 && text[low - 1].isHighSurrogate())
        --low;
    return low;
}

} // namespace

void TextSplitter::breakApart()
{
    // Case-sensitivity and quote handling come from the fields; stringList is replaced, not
    // appended to.
    stringList = breakApartText(baseString, breakString, allowEmptyString, doubleQuoteMode, caseSensitive);
}

void TextSplitter::reverseBreakApart()
{
    QString joined;
    bool first = true;
    for (const QString &piece : std::as_const(stringList)) {
        // Empty pieces vanish from the joined text unless empty strings are allowed.
        if (piece.isEmpty() && !allowEmptyString)
            continue;
        if (!first)
            joined += breakString;
        first = false;
        // In quote mode every piece is wrapped, whether or not it contains the separator.
        if (doubleQuoteMode)
            joined += kQuote + piece + kQuote;
        else
            joined += piece;
    }
    baseString = joined;
}

QStringList breakApartText(QStringView text, const QString &separator, bool allowEmpty, bool doubleQuoteMode,
                           bool caseSensitive)
{
    const QList<QStringView> views = splitAtSeparator(text, separator, allowEmpty, caseSensitive);
    // Without quote mode, or without any quote in the text, the plain split is the result.
    if (!doubleQuoteMode || !text.contains(kQuote))
        return toStrings(views);
    // Spans are only possible when splitAtSeparator kept every piece and matched the separator
    // exactly, which follows its rule for case; otherwise joined fields are rebuilt as QString
    // around the separator argument.
    const bool spans = allowEmpty && (caseSensitive || !isLettersOnly(separator));
    return spans ? toStrings(joinQuotedPieces<QStringView>(views, separator, allowEmpty))
                 : joinQuotedPieces<QString>(views, separator, allowEmpty);
}

QList<QStringView> breakApartViews(QStringView text, const QString &separator, bool doubleQuoteMode)
{
    // Empty pieces are kept and the separator is matched exactly, so the span join always holds
    // here.
    const QList<QStringView> views = splitAtSeparator(text, separator, true, true);
    if (!doubleQuoteMode || !text.contains(kQuote))
        return views;
    return joinQuotedPieces<QStringView>(views, separator, true);
}

QList<QStringView> splitTextLineViews(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        // A CR directly followed by LF is one break; a lone CR or LF each ends a line. Example:
        // "a\r\n\rb" gives a, an empty line and b.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a non-empty remainder becomes a line, so an empty text gives no lines.
    if (start < size)
        lines.append(text.sliced(start));
    return lines;
}

QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    for (QStringView line : splitTextLineViews(text))
        lines.append(line.toString());
    return lines;
}

QString replaceAllText(const QString &text, const QString &search, const QString &replacement, bool caseSensitive)
{
    // An empty search would match between every two characters, so the text is returned as it is.
    if (search.isEmpty())
        return text;
    QString result = text;
    return result.replace(search, replacement, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString removeAllText(const QString &text, const QString &search)
{
    // Removal ignores case.
    return replaceAllText(text, search, QString(), false);
}

QString keepHexDigits(const QString &text)
{
    return keepIf(text, [](const QChar *c) {
        const char16_t u = c->unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

QString collapseRepeatedChar(const QString &text, QChar character)
{
    const QChar *begin = text.constData();
    // c[-1] reads the input, not the output, and is only read once c == begin is ruled out.
    // Example with '/': "a//b///c" becomes "a/b/c".
    return keepIf(text,
                  [begin, character](const QChar *c) { return c == begin || *c != character || c[-1] != character; });
}

QString foldToAscii(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // ASCII is never looked up; ß and æ, which fold to two letters, are handled after the
        // table.
        const char to = c.unicode() >= 0x80 ? foldChar(c.unicode()) : 0;
        if (to != 0)
            result += QLatin1Char(to);
        else if (c == QChar(0x00DF))
            result += QLatin1StringView("ss");
        else if (c == QChar(0x00E6))
            result += QLatin1StringView("ae");
        else
            result += c;
    }
    return result;
}

QString normalizeQuotes(const QString &text)
{
    const auto quoteOf = [](QChar c) -> char16_t {
        switch (c.unicode()) {
        case 0x0060:
        case 0x00B4:
        case 0x2018:
        case 0x2019:
        case 0x201A:
            return u'\'';
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x00AB:
        case 0x00BB:
            return u'"';
        default:
            return 0;
        }
    };
    // Copies only when there is something to replace.
    if (std::none_of(text.cbegin(), text.cend(), [&quoteOf](QChar c) { return quoteOf(c) != 0; }))
        return text;
    QString result = text;
    for (QChar &c : result) {
        if (const char16_t quote = quoteOf(c))
            c = quote;
    }
    return result;
}

QString stripNonAscii(const QString &text)
{
    // Both halves of a surrogate pair are at least 0xD800, so characters outside the BMP are
    // dropped whole.
    return keepIf(text, [](const QChar *c) { return c->unicode() < 0x80; });
}

QString mergeIntoList(const QString &list, const QString &value, const QString &separator, bool appendAlways,
                      bool allowEmpty)
{
    // For an empty value: without allowEmpty nothing changes; with appendAlways a separator is
    // appended, adding an empty piece; otherwise one is appended only if the list holds no empty
    // piece yet. An empty list splits into one empty piece, so it stays unchanged.
    if (value.isEmpty()) {
        if (!allowEmpty)
            return list;
        if (appendAlways)
            return list + separator;
        const QStringList pieces = breakApartText(list, separator, true);
        const bool hasEmpty = std::any_of(pieces.cbegin(), pieces.cend(), [](const QString &p) { return p.isEmpty(); });
        return hasEmpty ? list : list + separator;
    }
    // Duplicates are looked for without regard to case, among the pieces split with the same
    // separator and empty-piece rule.
    if (!appendAlways) {
        const QStringList pieces = breakApartText(list, separator, allowEmpty);
        if (pieces.contains(value, Qt::CaseInsensitive))
            return list;
    }
    // An empty list gets the value alone, with no leading separator.
    return list.isEmpty() ? value : list + separator + value;
}

QString formatCount(qint64 value, const QLocale &locale)
{
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    // Negating in unsigned arithmetic turns the lowest qint64 into 9223372036854775808 without
    // signed overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    return groupDigits(magnitude, negative, locale);
}

QString formatByteSize(qint64 size, ByteSizeUnit unit, const QLocale &locale)
{
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = kKilo * 1024;
    constexpr qint64 kGiga = kMega * 1024;
    auto format = [&locale](qint64 count, const char *suffix) {
        return formatCount(count, locale) + QLatin1Char(' ') + QLatin1StringView(suffix);
    };
    // A non-zero size below the unit still shows as one unit.
    auto atLeastOne = [&format, size](qint64 divisor, const char *suffix) {
        if (size == 0)
            return format(0, suffix);
        // Examples in KB: 500 gives 1 KB, 1536 gives 1 KB and 0 gives 0 KB.
        return format(size < divisor ? 1 : size / divisor, suffix);
    };
    switch (unit) {
    case ByteSizeUnit::Auto:
        // Strict comparisons: exactly 1024 bytes shows as 1,024 B, and 1536 as 1 KB, the quotient
        // being truncated.
        if (size > kGiga)
            return format(size / kGiga, "GB");
        if (size > kMega)
            return format(size / kMega, "MB");
        if (size > kKilo)
            return format(size / kKilo, "KB");
        return format(size, "B");
    case ByteSizeUnit::Bytes:
        return format(size, "B");
    case ByteSizeUnit::KiloBytes:
        return atLeastOne(kKilo, "KB");
    case ByteSizeUnit::MegaBytes:
        return atLeastOne(kMega, "MB");
    case ByteSizeUnit::GigaBytes:
        return atLeastOne(kGiga, "GB");
    }
    // Only reached for a value outside the enumerators.
    return format(size, "B");
}

int percentOf(qint64 part, qint64 total)
{
    if (total == 0)
        return 0;
    // Exact integer rounding: a double would misjudge halves of large counts.
    __int128 numerator = static_cast<__int128>(part) * 100;
    __int128 denominator = total;
    // Computed in 128 bits so part * 100 stays exact for any qint64; the sign moves off the
    // denominator and then off the numerator, so division and remainder work on non-negative
    // values.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    if (negative)
        numerator = -numerator;
    __int128 quotient = numerator / denominator;
    const __int128 twiceRemainder = (numerator % denominator) * 2;
    // Halves round to the even quotient: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1))
        ++quotient;
    return static_cast<int>(negative ? -quotient : quotient);
}

QString shortDateToIso(const QString &date, const QString &systemShortDateFormat)
{
    QString text = date;
    // Both / and - act as separators; empty pieces are dropped, so "4//7/99" still splits into
    // three.
    text.replace(u'/', u'-');
    QStringList pieces = breakApartText(text, QStringLiteral("-"), false);
    // A four-character first piece means the year comes first, as in 1999-07-04, so the text is
    // left as it is.
    if (pieces.size() != 3 || pieces[0].size() == 4)
        return date;
    pieces[0] = padLeft(pieces[0], 2);
    pieces[1] = padLeft(pieces[1], 2);
    if (pieces[2].size() == 2)
        pieces[2].prepend(pieces[2].toInt() >= 50 ? QLatin1StringView("19") : QLatin1StringView("20"));
    const bool monthFirst = systemShortDateFormat.toLower() == QLatin1StringView("mm/dd/yyyy");
    const QString &day = monthFirst ? pieces[1] : pieces[0];
    const QString &month = monthFirst ? pieces[0] : pieces[1];
    // Example: "4/7/99" gives 1999-07-04 for a day-first format and 1999-04-07 for mm/dd/yyyy.
    return pieces[2] + u'-' + month + u'-' + day;
}

QString shortDateToIso(const QString &date)
{
    return shortDateToIso(date, QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString fileSha256(const QString &fileName, QString *error)
{
    QFile file(fileName);
    // A missing file is not an error: the result is empty and *error is left untouched.
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    // unique_ptr frees the context on every return path.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return QString();
    std::array<char, 4096> block;
    for (;;) {
        // Reads in 4 KB blocks, so memory use does not grow with the file.
        const qint64 read = file.read(block.data(), qint64(block.size()));
        if (read < 0) {
            if (error)
                *error = file.errorString();
            return QString();
        }
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), block.data(), size_t(read));
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        return QString();
    // length is the digest size OpenSSL reports, 32 bytes for SHA-256, which toHex turns into 64
    // lower-case digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest.data()), length).toHex());
}

QString compactPathText(const QString &path, int width, EllipsisKind kind,
                        const std::function<int(const QString &)> &measure)
{
    const QString ellipsis = QStringLiteral("...");
    // A path that already fits is returned unchanged, before any shortened form is measured.
    if (measure(path) <= width)
        return path;
    // URLs shorten at their path components like file paths do.
    const bool slashes = path.contains(u'/');
    QString text = path;
    // Work goes on with one separator character; slashes come back at the end, which also turns
    // any backslash into a slash in a path that had slashes.
    if (slashes)
        text.replace(u'/', u'\\');

    // Keeps the longest prefix that still fits with the ellipsis; when even the ellipsis alone is
    // too wide, the result is just "...".
    auto endElided = [&](const QString &source) {
        const qsizetype keep =
            longestFittingPrefix(source, [&](qsizetype n) { return measure(source.left(n) + ellipsis) <= width; });
        return source.left(keep) + ellipsis;
    };

    QString result;
    const qsizetype lastSeparator = text.lastIndexOf(u'\\');
    if (kind == EllipsisKind::End || lastSeparator < 0) {
        result = endElided(text);
    } else {
        // Keep the file name whole and as much of the folder part as fits before it.
        const QString head = text.left(lastSeparator);
        // tail starts with the separator, so the ellipsis stands directly before it:
        // C:\a\b\file.txt may become C:\a...\file.txt.
        const QString tail = text.mid(lastSeparator);
        // If even the file name does not fit after an ellipsis, the file name itself is cut at its
        // end.
        if (measure(ellipsis + tail) > width) {
            result = endElided(tail);
        } else {
            const qsizetype keep = longestFittingPrefix(
                head, [&](qsizetype n) { return measure(head.left(n) + ellipsis + tail) <= width; });
            result = head.left(keep) + ellipsis + tail;
        }
    }
    if (slashes)
        result.replace(u'\\', u'/');
    return result;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}
