#include "core/refdata/registry_converters.h"

#include "core/platform/file_replace.h"
#include "core/platform/internet.h"
#include "core/platform/user_prompts.h"
#include "core/refdata/reference_files.h"
#include "core/text/text_decoding.h"
#include "core/text/text_utils.h"
#include "core/text/xml_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RegistryConverters", text);
}

QString cannotConvert(const QString &input, const char *reason)
{
    return tr("Cannot convert \"%1\".\r%2").arg(input, tr(reason));
}

// The refusals every converter shares, then the input's bytes. Reports and returns nothing
// when the conversion must stop; an unreadable input stops it too, so the previous output
// is never replaced by an empty file.
std::optional<QByteArray> openRegistryInput(const QString &input, UserPrompts &prompts)
{
    const QFileInfo info(input);
    if (!info.isFile()) {
        prompts.error(cannotConvert(input, "The file has been deleted or moved."));
        return std::nullopt;
    }
    // Checked before the first line is sniffed: a huge file without line breaks would
    // otherwise be read whole just to find its first line.
    if (info.size() > kMaxReferenceFileSize) {
        prompts.error(tr("Cannot read \"%1\".").arg(input));
        return std::nullopt;
    }
    if (isHtmlFile(input)) {
        prompts.error(cannotConvert(input, "The file format is HTML-based."));
        return std::nullopt;
    }
    if (isXmlFile(input)) {
        prompts.error(cannotConvert(input, "The file format is XML-based."));
        return std::nullopt;
    }
    QByteArray bytes;
    QString reason;
    if (!readReferenceFile(input, &bytes, &reason)) {
        prompts.error(tr("Cannot read \"%1\".").arg(input));
        return std::nullopt;
    }
    return bytes;
}

// A conversion that yields nothing keeps the existing output: an empty definition file is
// never what the user wanted.
bool writeRows(const QStringList &rows, const QString &input, const QString &output, bool backup, bool byteOrderMark,
               UserPrompts &prompts)
{
    if (rows.isEmpty()) {
        prompts.error(cannotConvert(input, "The file holds no rows."));
        return false;
    }
    // Encoded straight into one buffer: three bytes per UTF-16 code unit at the most.
    qsizetype units = 1;
    for (const QString &row : rows)
        units += row.size() + 2;
    QByteArray bytes(units * 3, Qt::Uninitialized);
    char *out = bytes.data();
    QStringEncoder encoder(QStringEncoder::Utf8);
    if (byteOrderMark)
        out = encoder.appendToBuffer(out, QStringView(u"\uFEFF"));
    for (const QString &row : rows) {
        out = encoder.appendToBuffer(out, row);
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    QString reason;
    if (replaceFile(output, bytes, backup ? Backup::CopyExisting : Backup::None, &reason))
        return true;
    prompts.error(tr("Cannot write \"%1\".").arg(output));
    return false;
}

bool hasNonAscii(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The first eight code units of a row, case-folded, packed so that comparing the numbers
// orders rows as QString::compare without regard to case does; a surrogate ends the packed
// part with the highest values, as a code point beyond U+FFFF sorts after every other.
std::array<quint64, 2> foldedPrefix(const QString &row)
{
    std::array<quint64, 2> prefix{0, 0};
    bool surrogate = false;
    for (qsizetype i = 0; i < 8; ++i) {
        quint64 unit = 0;
        if (surrogate || (i < row.size() && row[i].isSurrogate())) {
            surrogate = true;
            unit = 0xFFFF;
        } else if (i < row.size()) {
            unit = row[i].toCaseFolded().unicode();
        }
        prefix[std::size_t(i / 4)] = (prefix[std::size_t(i / 4)] << 16) | unit;
    }
    return prefix;
}

// Whole rows without regard to case. Rows start with hexadecimal keys, where every collation
// gives the same order, so the case-folded code units are compared: the same result on every
// machine, and no collation keys to build. Equal rows keep their input order.
void sortRows(QStringList &rows)
{
    struct Entry {
        std::array<quint64, 2> prefix;
        qsizetype index;
    };
    std::vector<Entry> order;
    order.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order.push_back({foldedPrefix(rows[i]), i});
    // The packed prefix decides almost every comparison without touching the rows.
    std::stable_sort(order.begin(), order.end(), [&rows](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return QString::compare(rows[a.index], rows[b.index], Qt::CaseInsensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(rows.size());
    for (const Entry &entry : order)
        sorted.append(std::move(rows[entry.index]));
    rows = std::move(sorted);
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

bool isDecimal(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A code of a range bound: decimal digits of at most one byte's value.
std::optional<int> rangeBound(const QString &text)
{
    if (!isDecimal(text) || text.size() > 3)
        return std::nullopt;
    const int value = text.toInt();
    return value <= kMaxRegistryCode ? std::optional<int>(value) : std::nullopt;
}

// Appends one row per code of the range "low-high"; false when the bounds are not codes.
bool appendRange(const QString &range, const QString &name, QStringList &rows)
{
    const qsizetype dash = range.indexOf(u'-');
    const std::optional<int> low = rangeBound(range.left(dash).trimmed());
    const std::optional<int> high = rangeBound(range.mid(dash + 1).trimmed());
    if (!low || !high)
        return false;
    for (int code = *low; code <= *high; ++code)
        rows.append(QString::number(code) + u'\t' + name);
    return true;
}

// The row with its XML entities decoded, apostrophes included.
QString decodeEntities(const QString &row)
{
    return row.contains(u'&') ? unescapeXml(row, false) : row;
}

void tick(const KeepWindowResponsiveHook &keepWindowResponsive)
{
    if (keepWindowResponsive)
        keepWindowResponsive();
}

const QString kTab = QStringLiteral("\t");
const QString kThreeBlanks = QStringLiteral("   ");

enum class LineResult { Next, Stop };

// The DHCP and ICMP registries: tables of one-byte codes read line by line in input order.
// A file that yields far more rows than there are codes is refused, so a hostile list of
// ranges can never fill memory.
bool convertCodeRegistry(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                         const KeepWindowResponsiveHook &keepWindowResponsive,
                         LineResult (*readLine)(const QString &line, QStringList &rows))
{
    const std::optional<QByteArray> bytes = openRegistryInput(input, prompts);
    if (!bytes)
        return false;
    QStringList rows;
    for (const QString &line : splitTextLines(decodeText(*bytes))) {
        tick(keepWindowResponsive);
        if (readLine(line, rows) == LineResult::Stop)
            break;
        if (rows.size() > kMaxCodeRows) {
            prompts.error(cannotConvert(input, "The file holds too many rows."));
            return false;
        }
    }
    return writeRows(rows, input, output, backup, false, prompts);
}

LineResult readDhcpLine(const QString &line, QStringList &rows)
{
    if (line.contains(QLatin1StringView("Sub-registry")) ||
        line.startsWith(QLatin1StringView("DHCP Message Type 53 Values")))
        return LineResult::Stop;
    if (!line.contains(kThreeBlanks))
        return LineResult::Next;
    const QString privateUse = QStringLiteral("Reserved (Private Use)");
    QStringList pieces = breakApartText(line, line.contains(u'\t') ? kTab : kThreeBlanks, false);
    if (pieces.size() == 1 && pieces[0].contains(privateUse))
        pieces.append(privateUse);
    if (pieces.size() < 2)
        return LineResult::Next;
    pieces[0] = withoutLeadingBlanks(pieces[0]);
    if (pieces.size() < 3 && pieces[0].contains(u'-')) {
        // "224-254  Reserved (Private Use)": the name shares the code column.
        const qsizetype blank = pieces[0].indexOf(u' ');
        pieces[1] = blank < 0 ? QString() : pieces[0].mid(blank + 1);
        pieces[0] = blank < 0 ? pieces[0] : pieces[0].left(blank);
    }
    if (pieces[0] == QLatin1StringView("Tag"))
        return LineResult::Next;
    const QString name = withoutLeadingBlanks(pieces[1]);
    if (pieces[0].contains(u'-')) {
        appendRange(pieces[0], name, rows);
        return LineResult::Next;
    }
    const qsizetype tentatively = name.indexOf(QLatin1StringView(" (Tentatively"));
    if (isDecimal(pieces[0]))
        rows.append(pieces[0] + u'\t' + (tentatively < 0 ? name : name.left(tentatively)));
    return LineResult::Next;
}

LineResult readIcmpLine(const QString &line, QStringList &rows)
{
    if (line.startsWith(QLatin1StringView("Code Fields")))
        return LineResult::Stop;
    const bool referenced = line.contains(u'[') && line.contains(u']');
    const bool unassigned = (line.contains(QLatin1StringView("Unassigned")) ||
                             line.contains(QLatin1StringView("Alternate Host Address"))) &&
                            !line.contains(u'*');
    if (!referenced && !unassigned)
        return LineResult::Next;
    // The type column is six characters wide: "44-252" is followed by one blank, "20-29" by two.
    QString separator = line.contains(u'\t') ? kTab : kThreeBlanks;
    const qsizetype dash = line.indexOf(u'-');
    if (dash >= 0) {
        const QString afterDash = line.mid(dash + 1);
        const qsizetype blank = afterDash.indexOf(u' ');
        const qsizetype length = blank < 0 ? afterDash.size() : blank;
        if (length == 3)
            separator = QStringLiteral(" ");
        else if (length == 2)
            separator = QStringLiteral("  ");
    }
    const QStringList pieces = breakApartText(line, separator, false);
    if (pieces.size() < 2)
        return LineResult::Next;
    const QString type = withoutLeadingBlanks(pieces[0]);
    if (type.contains(u'-')) {
        // Bounds that are not codes are skipped rather than expanded into garbage.
        appendRange(type, withoutTrailingBlanks(pieces[1]), rows);
        return LineResult::Next;
    }
    QString name = withoutLeadingBlanks(pieces[1]);
    const qsizetype bracket = name.indexOf(u'[');
    if (bracket >= 0)
        name.truncate(bracket);
    name = withoutTrailingBlanks(name);
    // The registry continues this name on its next line.
    if (name == QLatin1StringView("ICMP messages utilized by experimental"))
        name += QLatin1StringView(" mobility protocols such as Seamoby");
    rows.append(type + u'\t' + name);
    return LineResult::Next;
}

} // namespace

bool convertDhcpParametersFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                               const KeepWindowResponsiveHook &keepWindowResponsive)
{
    return convertCodeRegistry(input, output, backup, prompts, keepWindowResponsive, readDhcpLine);
}

bool convertIcmpParametersFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                               const KeepWindowResponsiveHook &keepWindowResponsive)
{
    return convertCodeRegistry(input, output, backup, prompts, keepWindowResponsive, readIcmpLine);
}

bool convertOuiFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                    const KeepWindowResponsiveHook &keepWindowResponsive)
{
    const std::optional<QByteArray> bytes = openRegistryInput(input, prompts);
    if (!bytes)
        return false;
    // The registry is UTF-8; older copies in a Windows code page are read as such.
    const bool utf8 = isValidUtf8(*bytes);
    const QString text =
        utf8 ? QString::fromUtf8(QByteArrayView(*bytes).sliced(byteOrderMarkLength(*bytes) == 3 ? 3 : 0))
             : decodeText(*bytes);
    const QString hex = QStringLiteral("(hex)");
    QStringList rows;
    for (QStringView entry : splitTextLineViews(text)) {
        tick(keepWindowResponsive);
        if (!entry.contains(hex))
            continue;
        QString line = entry.toString();
        line.remove(u'\t');
        const qsizetype at = line.indexOf(hex);
        QString key = withoutTrailingBlanks(line.left(at));
        key.remove(u'-');
        const QString name = cleanRegistryText(line.mid(at + hex.size()), kAllCleanOptions);
        rows.append(decodeEntities(key + u'\t' + name));
    }
    sortRows(rows);
    // Written in the encoding it was read in: UTF-8, marked as such unless the input was
    // an unmarked code-page file.
    const bool marked = utf8 || byteOrderMarkLength(*bytes) > 0;
    return writeRows(rows, input, output, backup, marked, prompts);
}

bool convertRegistryCsvFile(const QString &input, const QString &output, bool backup, UserPrompts &prompts,
                            const KeepWindowResponsiveHook &keepWindowResponsive)
{
    const std::optional<QByteArray> bytes = openRegistryInput(input, prompts);
    if (!bytes)
        return false;
    QString text;
    if (isValidUtf8(*bytes))
        text = QString::fromUtf8(QByteArrayView(*bytes).sliced(byteOrderMarkLength(*bytes) == 3 ? 3 : 0));
    const QList<QStringView> lines = splitTextLineViews(text);
    if (!lines.value(0).startsWith(QLatin1StringView("Registry,Assignment,Organization Name,Organization Address"))) {
        prompts.error(cannotConvert(input, "The CSV header is incorrect."));
        return false;
    }
    const QString comma = QStringLiteral(",");
    QString registry;
    bool invalidReported = false;
    QStringList rows;
    CleanOptions options = kAllCleanOptions;
    bool hexKeys = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        tick(keepWindowResponsive);
        const QList<QStringView> pieces = breakApartViews(lines[i], comma, true);
        if (pieces.size() < 4)
            continue;
        if (registry.isEmpty()) {
            if (!isKnownRegistry(pieces[0].toString())) {
                // Once is enough: a file of unknown rows would otherwise raise a box per line.
                if (!invalidReported)
                    prompts.error(tr("Registry \"%1\" is invalid.").arg(pieces[0]));
                invalidReported = true;
                continue;
            }
            registry = pieces[0].toString();
            static const QStringList kFoldedRegistries = {QStringLiteral("MA-L"), QStringLiteral("MA-M"),
                                                          QStringLiteral("MA-S"), QStringLiteral("IAB"),
                                                          QStringLiteral("OpID")};
            if (!kFoldedRegistries.contains(registry))
                options &= ~CleanOptions(CleanOption::FoldLetters);
            hexKeys = registry == QLatin1StringView("Ethertype") || registry == QLatin1StringView("EtherType");
        }
        if (pieces[0] != registry || pieces[1].startsWith(u' '))
            continue;
        QString key = pieces[1].toString().toUpper();
        if (hexKeys)
            key = keepHexDigits(key);
        rows.append(decodeEntities(key + u'\t' + cleanRegistryText(pieces[2].toString(), options)));
    }
    sortRows(rows);
    return writeRows(rows, input, output, backup, false, prompts);
}

QString cleanRegistryText(const QString &text, CleanOptions options)
{
    QString result = text;
    if (result.contains(u'\t'))
        result.replace(u'\t', u' ');
    QStringView trimmed = result;
    while (!trimmed.isEmpty() && trimmed.front() == u' ')
        trimmed = trimmed.sliced(1);
    while (!trimmed.isEmpty() && trimmed.back() == u' ')
        trimmed.chop(1);
    while (!trimmed.isEmpty() && trimmed.back() == QChar(0x2002))
        trimmed.chop(1);
    result = trimmed.toString();
    // Most names are ASCII already; only the quote folding and removals below concern them.
    const bool nonAscii = hasNonAscii(result);
    if (nonAscii && (options & CleanOption::FoldLetters))
        result = foldToAscii(result);
    if (options & CleanOption::FoldQuotes)
        result = normalizeQuotes(result);
    if (nonAscii && (options & CleanOption::PlainAscii)) {
        for (QChar &c : result) {
            switch (c.unicode()) {
            case 0x2013:
                c = u'-';
                break;
            case 0x00A0:
            case 0x2002:
            case 0x3000:
                c = u' ';
                break;
            case 0xFF0C:
                c = u',';
                break;
            case 0xFF08:
                c = u'(';
                break;
            case 0xFF09:
                c = u')';
                break;
            default:
                break;
            }
        }
        result = replaceAllText(result, QStringLiteral("\u00FE"), QStringLiteral("th"), false);
        result = replaceAllText(result, QStringLiteral("\u2116"), QStringLiteral("No."), false);
        result = replaceAllText(result, QStringLiteral("\u2014"), QStringLiteral("--"), false);
        result = stripNonAscii(result);
    }
    if (options & CleanOption::PlainAscii) {
        result.remove(u'"');
        result.remove(u'?');
    }
    if (result.contains(QLatin1StringView("()")))
        result = removeAllText(result, QStringLiteral("()"));
    if ((options & CleanOption::SingleBlanks) && result.contains(QLatin1StringView("  ")))
        result = collapseRepeatedChar(result, u' ');
    if (result.size() > 2 && result.front() == u'(' && result.indexOf(u')') == result.size() - 1)
        result = result.mid(1, result.size() - 2);
    return withoutTrailingBlanks(result);
}

bool isKnownRegistry(const QString &name)
{
    static const QStringList kRegistries = {
        QStringLiteral("CID"),  QStringLiteral("Ethertype"), QStringLiteral("EtherType"),
        QStringLiteral("IAB"),  QStringLiteral("MA-M"),      QStringLiteral("MAN_ID"),
        QStringLiteral("OpID"), QStringLiteral("MA-L"),      QStringLiteral("MA-S")};
    return kRegistries.contains(name);
}
