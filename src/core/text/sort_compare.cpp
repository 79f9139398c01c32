/*
 * Turns cell texts into sort keys and orders rows by them. SortKeyFactory::make tries each rule
 * once per text (a date and time in the program's format, a plain or locale-formatted number, a
 * dotted quad) and adds a case-insensitive text key; compare takes the first rule that both keys
 * hold. sortOrder samples the column and either sorts rows by their own keys or ranks the distinct
 * texts once and sorts rows by rank.
 */
#include "core/text/sort_compare.h"
#include "core/text/program_dates.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// The program's own date settings: short date "yyyy-mm-dd", time "hh:nn:ss".
constexpr QChar kDateSeparator = u'-';
constexpr QChar kTimeSeparator = u':';

int sign(double value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Splits "a<sep>b<sep>c" into decimal fields; blanks around the whole text are allowed.
bool readFields(QStringView text, QChar separator, int expected, int *fields)
{
    const QList<QStringView> parts = text.trimmed().split(separator);
    if (parts.size() != expected)
        return false;
    for (int i = 0; i < expected; ++i) {
        const QStringView part = parts[i];
        if (part.isEmpty() || part.size() > 4)
            return false;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        fields[i] = part.toInt();
    }
    return true;
}

std::optional<double> readTime(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const int count = int(trimmed.count(kTimeSeparator)) + 1;
    if (count != 2 && count != 3)
        return std::nullopt;
    int f[3] = {0, 0, 0};
    if (!readFields(trimmed, kTimeSeparator, count, f))
        return std::nullopt;
    if (f[0] > 23 || f[1] > 59 || f[2] > 59)
        return std::nullopt;
    // The result is a fraction of a day: "7:30" gives (7*3600 + 30*60) / 86400 = 0.3125.
    return (f[0] * 3600 + f[1] * 60 + f[2]) / 86400.0;
}

double dayNumber(const QDate &date)
{
    // Days count from 1899-12-30, so 2000-01-01 is 36526 and "2000-01-01 12:00" sorts as 36526.5.
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Accepts leading spaces, an optional sign, digits, an optional fraction and an optional exponent,
// with nothing after; ".5", "5." and "1e" are refused.
bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < n && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

} // namespace

std::optional<double> sortDateTimeValue(const QString &text)
{
    // The separator counts pick the form before any parsing: two dashes with one or two colons is
    // date and time (at most 22 characters), two dashes alone a date (at most 10), colons alone a
    // time (at most 11); anything else is no date.
    const int d = int(text.count(kDateSeparator));
    const int t = int(text.count(kTimeSeparator));
    const qsizetype n = text.size();
    std::optional<double> value;
    if ((t == 1 || t == 2) && d == 2 && n <= 22) {
        const QStringView trimmed = QStringView(text).trimmed();
        const qsizetype blank = trimmed.indexOf(u' ');
        // Date and time must be separated by a blank; without one the text counts as neither.
        if (blank < 0)
            return std::nullopt;
        const auto date = parseProgramDate(trimmed.left(blank));
        const auto time = readTime(trimmed.mid(blank + 1));
        if (date && time)
            value = dayNumber(*date) + *time;
    } else if (d == 2 && n <= 10) {
        if (const auto date = parseProgramDate(text))
            value = dayNumber(*date);
    } else if ((t == 1 || t == 2) && n <= 11) {
        value = readTime(text);
    }
    // Day zero (a bare midnight) does not count as a date.
    if (value && *value == 0.0)
        return std::nullopt;
    return value;
}

std::optional<double> sortNumberValue(const QString &text, const QString &groupSeparator, const QString &decimalPoint)
{
    // With a decimal comma and a dot as group separator, "1.234,5" fails the first test, loses the
    // dot, has its comma turned into a dot and is read as 1234.5.
    QString candidate = text;
    if (!isPlainNumber(candidate)) {
        // The second try only helps a text that holds a separator; most texts hold none.
        const auto holdsAny = [&text](const QString &characters) {
            for (QChar c : characters) {
                if (text.contains(c))
                    return true;
            }
            return false;
        };
        if (!holdsAny(groupSeparator) && !holdsAny(decimalPoint))
            return std::nullopt;
        for (QChar c : groupSeparator)
            candidate.remove(c);
        for (QChar c : decimalPoint)
            candidate.replace(c, u'.');
        if (!isPlainNumber(candidate))
            return std::nullopt;
    }
    return std::strtod(candidate.toLatin1().constData(), nullptr);
}

std::optional<quint64> sortQuadValue(const QString &text)
{
    if (text.size() < 7 || text.size() > 15 || text.count(u'.') != 3)
        return std::nullopt;
    quint64 value = 0;
    for (QStringView group : QStringView(text).split(u'.')) {
        if (group.isEmpty())
            return std::nullopt;
        int number = 0;
        for (QChar c : group) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            number = number * 10 + (c.unicode() - u'0');
        }
        if (number > 255)
            return std::nullopt;
        value = value * 1000 + quint64(number);
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

namespace {

// As QString::toCaseFolded, with ASCII text (names, mostly) folded here: much faster.
QString caseFolded(const QString &text)
{
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    // Any non-ASCII character sends the whole text to Qt's full case folding; the fast path below
    // only lowers A to Z.
    if (!std::all_of(text.begin(), text.end(), ascii))
        return text.toCaseFolded();
    const auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const auto first = std::find_if(text.begin(), text.end(), upper);
    // A text with no upper-case letter is returned as it is, and the copy below is lowered only
    // from the first upper-case letter on.
    if (first == text.end())
        return text;
    QString folded = text;
    for (QChar *c = folded.data() + (first - text.begin()), *end = folded.data() + folded.size(); c != end; ++c) {
        if (upper(*c))
            *c = QChar(c->unicode() + (u'a' - u'A'));
    }
    return folded;
}

} // namespace

SortKeyFactory::SortKeyFactory(const QLocale &locale)
    : groupSeparator_(locale.groupSeparator()), decimalPoint_(locale.decimalPoint()), collator_(locale),
      plainText_(locale.language() == QLocale::C)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

SortKey SortKeyFactory::make(const QString &text) const
{
    SortKey key;
    key.dateTime = sortDateTimeValue(text);
    key.number = sortNumberValue(text, groupSeparator_, decimalPoint_);
    key.quad = sortQuadValue(text);
    // Only one of folded and collated is filled, chosen by the factory's locale; compare reads the
    // same one, so both keys must come from the same factory.
    if (plainText_)
        key.folded = caseFolded(text);
    else
        key.collated = collator_.sortKey(text);
    return key;
}

int SortKeyFactory::compare(const SortKey &a, const SortKey &b) const
{
    // A rule decides only when both keys hold its value; otherwise the next is tried, and texts of
    // different kinds end up compared as text.
    if (a.dateTime && b.dateTime)
        return sign(*a.dateTime - *b.dateTime);
    if (a.number && b.number)
        return *a.number < *b.number ? -1 : (*a.number > *b.number ? 1 : 0);
    if (a.quad && b.quad)
        return *a.quad < *b.quad ? -1 : (*a.quad > *b.quad ? 1 : 0);
    const int r = plainText_ ? a.folded.compare(b.folded) : a.collated->compare(*b.collated);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

// Each row keyed and compared on its own: the way for columns of mostly distinct texts.
std::vector<int> orderByRowKeys(const std::vector<QString> &texts, bool ascending, const SortKeyFactory &factory)
{
    std::vector<SortKey> keys;
    keys.reserve(texts.size());
    for (const QString &text : texts)
        keys.push_back(factory.make(text));
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort with a strict less or greater keeps rows that compare equal in their first
    // order, in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int r = factory.compare(keys[std::size_t(a)], keys[std::size_t(b)]);
        return ascending ? r < 0 : r > 0;
    });
    return order;
}

// The distinct texts ranked once, the rows sorted by rank: the way for columns of few
// values (classes, vendors, dates), where most comparisons would compare equal texts.
std::vector<int> orderByDistinctRanks(const std::vector<QString> &texts, bool ascending, const SortKeyFactory &factory)
{
    QHash<QString, int> distinctIndex;
    std::vector<int> distinctOfRow(texts.size());
    std::vector<QString> distinct;
    // Maps each exact text to its first index in distinct, so repeated texts are keyed once.
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const auto found = distinctIndex.constFind(texts[row]);
        if (found != distinctIndex.cend()) {
            distinctOfRow[row] = found.value();
            continue;
        }
        distinctOfRow[row] = int(distinct.size());
        distinctIndex.insert(texts[row], int(distinct.size()));
        distinct.push_back(texts[row]);
    }
    const std::vector<int> distinctOrder = orderByRowKeys(distinct, true, factory);
    // Texts that compare equal ("Same", "same") share a rank.
    std::vector<int> rank(distinct.size());
    for (std::size_t i = 0; i < distinctOrder.size(); ++i) {
        const QString &text = distinct[std::size_t(distinctOrder[i])];
        // Neighbours' keys are rebuilt to test ties; in sorted order texts that compare equal sit
        // together, so each takes the rank of the first of its run: "Same" at 2 and "same" at 3
        // both get 2.
        const bool tied = i > 0 && factory.compare(factory.make(distinct[std::size_t(distinctOrder[i - 1])]),
                                                   factory.make(text)) == 0;
        rank[std::size_t(distinctOrder[i])] = tied ? rank[std::size_t(distinctOrder[i - 1])] : int(i);
    }
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int rankA = rank[std::size_t(distinctOfRow[std::size_t(a)])];
        const int rankB = rank[std::size_t(distinctOfRow[std::size_t(b)])];
        return ascending ? rankA < rankB : rankA > rankB;
    });
    return order;
}

} // namespace

std::vector<int> sortOrder(const std::vector<QString> &texts, bool ascending, const SortKeyFactory &factory)
{
    // A sample decides the way; both sort by the same comparison.
    constexpr std::size_t kSample = 1000;
    QSet<QString> sample;
    const std::size_t sampled = std::min(texts.size(), kSample);
    for (std::size_t row = 0; row < sampled; ++row)
        sample.insert(texts[row]);
    // With 1000 rows sampled, 200 distinct texts (800 < 1000) choose ranks and 300 (1200) do not;
    // fewer than 100 rows always key per row. Both ways give the same order, since tied ranks and
    // stable sorting keep equal rows as they came.
    const bool fewValues = sampled >= 100 && std::size_t(sample.size()) * 4 < sampled;
    return fewValues ? orderByDistinctRanks(texts, ascending, factory) : orderByRowKeys(texts, ascending, factory);
}

int compareSortText(const QString &s1, const QString &s2)
{
    const SortKeyFactory factory;
    return factory.compare(factory.make(s1), factory.make(s2));
}
