/*
 * Holds a definition file as key and value rows in memory. initialize reads the file through
 * readReferenceFile and parses it. append keeps rows_, stringList_ and firstRowOfKey_ in step, and
 * persist writes the rows back with the separator. Look-ups by key take one hash probe; look-ups
 * by value or wildcard key, and searches, walk the rows in file order. search runs one PCRE2
 * pattern over UTF-16 text into searchResults_, which every failure leaves empty.
 */
#include "core/refdata/flat_file.h"

#include "core/platform/file_replace.h"
#include "core/refdata/reference_files.h"
#include "core/text/text_decoding.h"
#include "core/text/text_utils.h"

#include <QFileInfo>

// The width must be defined before pcre2.h so that the 16-bit API is selected, matching QString's
// UTF-16 storage.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

namespace {

// A row's value ends at a "#" note, and a value that still holds a tab ends there.
QString valueBeforeNote(const QString &value)
{
    // Without "#" the value is kept whole, tabs included; only a value that has a note is also cut
    // at its first tab.
    if (!value.contains(u'#'))
        return value;
    const QString beforeNote = breakApartText(value, QStringLiteral("#"), false).value(0);
    return breakApartText(beforeNote, QStringLiteral("\t"), false).value(0);
}

// A pathological pattern gives up after this many steps per row instead of hanging.
constexpr uint32_t kMatchLimit = 1'000'000;

QString pcreMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    // The length passed is in code units (256), not bytes. A negative result, for an unknown code
    // or a short buffer, falls back to the bare number.
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    return length < 0 ? QStringLiteral("error %1").arg(code)
                      : QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length);
}

// These deleters let unique_ptr free the compiled pattern, the match data and the context on every
// return path of search.
struct CodeDeleter {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
};

// The rows of a definition file's text, in file order.
QList<FlatFileData> parseRows(const QString &text, const QString &separator)
{
    QList<FlatFileData> rows;
    for (QStringView line : splitTextLineViews(text)) {
        // Empty lines and lines starting with "#" hold no row.
        if (line.isEmpty() || line.front() == u'#')
            continue;
        const QStringList pieces = breakApartText(line, separator, false, false, false);
        if (pieces.isEmpty())
            continue; // only separators: no key
        // The key is the first piece and the value the second, without its note; a line with only
        // a key gets an empty value, and pieces past the second are dropped.
        rows.append({pieces[0], valueBeforeNote(pieces.value(1))});
    }
    return rows;
}

} // namespace

// count_ is not reset here; initialize sets it itself.
void FlatFile::clear()
{
    rows_.clear();
    stringList_.clear();
    searchResults_.clear();
    firstRowOfKey_.clear();
}

void FlatFile::append(FlatFileData row)
{
    // Only a key's first row enters the hash. For rows A, B, A, key A maps to 0, and the second A
    // is reachable only by index and through stringList.
    if (!firstRowOfKey_.contains(row.value))
        firstRowOfKey_.insert(row.value, rows_.size());
    stringList_.append(row.value);
    rows_.append(std::move(row));
}

bool FlatFile::initialize(QString *error)
{
    clear();
    count_ = 0;
    // A missing file is no error: the table is empty, count is 0 and the result is true.
    if (!QFileInfo(fileName).isFile())
        return true;
    QByteArray bytes;
    QString reason;
    // A failed read also leaves the table empty with a count of 0.
    if (!readReferenceFile(fileName, &bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    const QList<FlatFileData> rows = parseRows(decodeText(bytes), separator);
    rows_.reserve(rows.size());
    stringList_.reserve(rows.size());
    firstRowOfKey_.reserve(rows.size());
    for (const FlatFileData &row : rows)
        append(row);
    count_ = int(rows_.size());
    return true;
}

bool FlatFile::persist(QString *error)
{
    // An empty table is never written, so clearing every row never replaces the file with an empty
    // one.
    if (fileName.isEmpty() || rows_.isEmpty())
        return true;
    QString text;
    // Comment lines and "#" notes were dropped on reading, so they are not written back.
    for (const FlatFileData &row : std::as_const(rows_))
        text += row.value + separator + row.valueData + QLatin1StringView("\r\n");
    QString reason;
    if (replaceFile(fileName, text.toUtf8(), Backup::CopyExisting, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

bool FlatFile::addVolatileData(const QString &value, const QString &valueData, bool allowOverride)
{
    if (value.isEmpty())
        return false;
    // An override changes only the first row of the key, found through the hash; later rows with
    // the same key keep their values.
    const int index = indexOfValue(value);
    if (index >= 0) {
        if (!allowOverride)
            return false;
        rows_[index].valueData = valueData;
        return true;
    }
    // A new key goes to the end of the table, and count_ follows the row count even before any
    // initialize.
    append({value, valueData});
    count_ = int(rows_.size());
    return true;
}

QString FlatFile::getValueData(const QString &value) const
{
    const int index = indexOfValue(value);
    return index < 0 ? QString() : rows_[index].valueData;
}

int FlatFile::indexOfValue(const QString &value) const
{
    return int(firstRowOfKey_.value(value, -1));
}

QString FlatFile::getValue(const QString &valueData) const
{
    // The exact pass runs first, so for rows (A, "10.1") and (B, "10") a search for "10" gives B,
    // not A.
    for (const FlatFileData &row : rows_) {
        if (row.valueData == valueData)
            return row.value;
    }
    // An empty valueData with no empty value is contained in every row, so the first row's key is
    // returned.
    for (const FlatFileData &row : rows_) {
        if (row.valueData.contains(valueData))
            return row.value;
    }
    return QString();
}

QString FlatFile::getValueByIndex(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].value : QString();
}

QString FlatFile::getValueDataByIndex(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].valueData : QString();
}

QString FlatFile::getValueDataWildcard(const QString &value) const
{
    for (const FlatFileData &row : rows_) {
        const QString &key = row.value;
        // The lengths must match. Only the key's wildcard characters are wild; a wildcard in value
        // matches only itself, so key "00*1" matches "0051".
        if (key.size() != value.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < key.size() && matches; ++i)
            matches = key[i] == value[i] || key[i] == wildcard;
        if (matches)
            return row.valueData;
    }
    return QString();
}

int FlatFile::searchValue(const QString &value, bool caseSensitive, QString *error)
{
    return search(value, caseSensitive, SearchField::Value, error);
}

int FlatFile::searchValueData(const QString &valueData, bool caseSensitive, QString *error)
{
    return search(valueData, caseSensitive, SearchField::ValueData, error);
}

int FlatFile::search(const QString &pattern, bool caseSensitive, SearchField field, QString *error)
{
    searchResults_.clear();
    // An empty pattern or an empty table gives 0 results without touching *error.
    if (pattern.isEmpty() || rows_.isEmpty())
        return 0;
    // PCRE2_MATCH_INVALID_UTF lets text holding an unpaired surrogate be searched instead of
    // making the match fail.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    const std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()),
                                                                      PCRE2_SIZE(pattern.size()), options, &errorCode,
                                                                      &errorOffset, nullptr));
    if (!code) {
        if (error)
            *error = QStringLiteral("%1 at offset %2").arg(pcreMessage(errorCode)).arg(errorOffset);
        return -1;
    }
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE); // falls back to the interpreter when unavailable
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> matchData(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(pcre2_match_context_create(nullptr));
    if (!matchData || !context) {
        if (error)
            *error = pcreMessage(PCRE2_ERROR_NOMEMORY);
        return -1;
    }
    // The limit applies to each row's match separately.
    pcre2_set_match_limit(context.get(), kMatchLimit);
    for (const FlatFileData &row : std::as_const(rows_)) {
        // Searching keys collects values, and searching values collects keys, in row order with
        // duplicates kept.
        const QString &subject = field == SearchField::Value ? row.value : row.valueData;
        const int result = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.utf16()),
                                       PCRE2_SIZE(subject.size()), 0, 0, matchData.get(), context.get());
        if (result >= 0) {
            searchResults_.append(field == SearchField::Value ? row.valueData : row.value);
        } else if (result != PCRE2_ERROR_NOMATCH) {
            searchResults_.clear();
            if (error)
                *error = pcreMessage(result);
            return -1;
        }
    }
    return int(searchResults_.size());
}
