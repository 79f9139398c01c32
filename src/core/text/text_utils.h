#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// Splits a text at a separator into pieces and joins pieces again.
class TextSplitter {
public:
    bool allowEmptyString = false;
    QString breakString;
    QString baseString;
    // Only a separator made of letters is ever searched without regard to case.
    bool caseSensitive = false;
    // Pieces enclosed in double quotes may contain the separator.
    bool doubleQuoteMode = false;
    QStringList stringList;

    // baseString -> stringList.
    void breakApart();
    // stringList -> baseString.
    void reverseBreakApart();
};

// breakApart in one call.
QStringList breakApartText(QStringView text, const QString &separator, bool allowEmpty, bool doubleQuoteMode = false,
                           bool caseSensitive = true);
// breakApartText with empty pieces kept and the separator matched exactly, as views into
// text: nothing is copied, for large files split line by line.
QList<QStringView> breakApartViews(QStringView text, const QString &separator, bool doubleQuoteMode);

// The lines of a text ended by CR LF, LF or CR; a line break at the very end makes no
// extra empty line.
QStringList splitTextLines(const QString &text);
// The same lines as views into text, for large files read once.
QList<QStringView> splitTextLineViews(QStringView text);

// Every occurrence, left to right without overlap.
QString replaceAllText(const QString &text, const QString &search, const QString &replacement, bool caseSensitive);
QString removeAllText(const QString &text, const QString &search);
QString keepHexDigits(const QString &text);
// Runs of the character become one.
QString collapseRepeatedChar(const QString &text, QChar character);
// Accented and look-alike letters become ASCII letters.
QString foldToAscii(const QString &text);
// Typographic quotes become ' and ".
QString normalizeQuotes(const QString &text);
QString stripNonAscii(const QString &text);

// Adds value to the separated list (see the rules in the source); appendAlways keeps
// duplicates, allowEmpty keeps empty values.
QString mergeIntoList(const QString &list, const QString &value, const QString &separator, bool appendAlways,
                      bool allowEmpty);

enum class ByteSizeUnit { Auto, Bytes, KiloBytes, MegaBytes, GigaBytes };

// "1,024 KB": whole units (truncated), thousands separator of the locale.
QString formatByteSize(qint64 size, ByteSizeUnit unit, const QLocale &locale = QLocale());
// The folder with one "/" at its end. An empty folder stays empty: it names no folder, and
// must not turn into the root.
QString withTrailingSlash(const QString &folder);

// "#,###" with the locale's thousands separator; zero is "0".
QString formatCount(qint64 value, const QLocale &locale = QLocale());
// part / total * 100, halves to even; 0 for a total of 0.
int percentOf(qint64 part, qint64 total);

// The user's short-date text of a date ("4/7/99") as "yyyy-mm-dd"; texts that are not three
// pieces or already start with the year come back unchanged. Month first only when the
// system's short date format is exactly "mm/dd/yyyy" (ignoring case).
QString shortDateToIso(const QString &date, const QString &systemShortDateFormat);
QString shortDateToIso(const QString &date);

// The SHA-256 digest of the file as 64 lower-case hex digits; empty when the file does not
// exist or cannot be read (*error then holds the reason when the file exists).
QString fileSha256(const QString &fileName, QString *error = nullptr);

enum class EllipsisKind { Path = 0, End = 1 };

// Shortens a path or URL so that measure(text) fits width, replacing middle components
// (Path) or the end (End) with "...". The caller measures, so this needs no font.
QString compactPathText(const QString &path, int width, EllipsisKind kind,
                        const std::function<int(const QString &)> &measure);
