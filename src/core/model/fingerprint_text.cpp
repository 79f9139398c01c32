/*
 * Builds the text form of one fingerprint as a list of QString lines and reuses it. The lines are
 * the element start with every field attribute, the category's container, and one self-closing
 * entry per test. The export file wraps them in a fingerprints element with CR LF ends, and the
 * mail body joins them with CR LF. Values pass through escapeXml and then have control characters
 * turned into numeric references, so a value never spans two lines. isValidFingerprint only
 * searches the text for words and parses nothing.
 */
#include "core/model/fingerprint_text.h"

#include "core/model/category.h"
#include "core/model/fingerprint.h"
#include "core/platform/file_replace.h"
#include "core/text/xml_text.h"

#include <QLatin1StringView>

#include <algorithm>

namespace {

// Joins the lines of both the export file and the mail body.
const QLatin1StringView kCrLf("\r\n");

// escapeXml, and control characters as character references: a line break inside a value
// would split the text form and a parser folds it into a blank.
QString escapedValue(std::string_view utf8)
{
    QString value = escapeXml(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), false);
    // Walks backwards so that widening one character into a reference leaves the indices still to
    // visit in place: the tab (9) in "a\tb" makes it "a&#9;b".
    for (qsizetype i = value.size() - 1; i >= 0; --i) {
        const char16_t c = value[i].unicode();
        if (c < 0x20)
            value.replace(i, 1, QStringLiteral("&#%1;").arg(int(c)));
    }
    return value;
}

void appendAttribute(QString &line, std::string_view name, std::string_view value)
{
    line += u' ';
    line += QString::fromUtf8(name.data(), qsizetype(name.size()));
    line += QLatin1StringView("=\"");
    line += escapedValue(value);
    line += u'"';
}

QString testLine(const TestData &test, const CategoryInfo &category)
{
    // Twelve blanks: tests sit three levels deep when the fingerprint element is one level under
    // the fragment's wrapper.
    QString line = QStringLiteral("            <") + QLatin1StringView(category.entry);
    // forEachWrittenAttribute chooses which attributes of the test are written, and in what order.
    forEachWrittenAttribute(
        test, category, [&line](std::string_view name, std::string_view value) { appendAttribute(line, name, value); });
    return line + QLatin1StringView("/>");
}

} // namespace

QStringList fingerprintAsLines(const Fingerprint &fingerprint, const CategoryInfo &category)
{
    QString start = QStringLiteral("    <") + QLatin1StringView(kFingerprintElement);
    // Every field is written in column order, including empty ones.
    for (int i = 0; i < kFingerprintFieldCount; ++i)
        appendAttribute(start, kFingerprintColumns[std::size_t(i)].attribute, fingerprint.utf8(FingerprintField(i)));
    start += u'>';

    const QLatin1StringView container(category.container);
    // The container always gets an opening and a closing line here, even with no tests.
    QStringList lines{start, QStringLiteral("        <") + container + u'>'};
    for (const TestData &test : fingerprint.tests())
        lines.append(testLine(test, category));
    lines.append(QStringLiteral("        </") + container + u'>');
    lines.append(QStringLiteral("    </") + QLatin1StringView(kFingerprintElement) + u'>');
    return lines;
}

bool isValidFingerprint(const QString &text)
{
    // A plain substring search, so "<fingerprint" also matches inside "<fingerprints".
    const auto holds = [&text](const char *word) { return text.contains(QLatin1StringView(word)); };
    return holds("<fingerprint") && holds("</fingerprint>") &&
           std::all_of(kFingerprintColumns.begin(), kFingerprintColumns.end(),
                       [&holds](const FingerprintColumn &column) { return holds(column.attribute); });
}

QString fingerprintExportFileName(const CategoryInfo &category, const QString &name)
{
    QString cleaned = name;
    // Drops each character a file name cannot hold, so the name "a/b:c" gives "abc".
    cleaned.removeIf([](QChar c) { return QStringView(u"\\/:*?\"<>|").contains(c); });
    return category.keyText() + QStringLiteral(" Fingerprint - ") + cleaned + QStringLiteral(".xml");
}

QByteArray fingerprintExportBytes(const Fingerprint &fingerprint, const CategoryInfo &category)
{
    QStringList lines = fingerprintAsLines(fingerprint, category);
    // The wrapper goes first so the file's first line marks it as a fragment when it is opened
    // again.
    lines.prepend(QStringLiteral("<fingerprints>"));
    lines.append(QStringLiteral("</fingerprints>"));
    // A final CR LF follows the closing tag; toUtf8 adds no byte-order mark.
    return (lines.join(kCrLf) + kCrLf).toUtf8();
}

bool exportFingerprintToFile(const Fingerprint &fingerprint, const CategoryInfo &category, const QString &fileName,
                             QString *error)
{
    return replaceFile(fileName, fingerprintExportBytes(fingerprint, category), Backup::None, error);
}

MailMessage fingerprintMail(const Fingerprint &fingerprint, const CategoryInfo &category, const QString &to)
{
    MailMessage message;
    message.to = to;
    message.subject = category.keyText() + QStringLiteral(" Fingerprint - ") + fingerprint.name();
    // The body has no wrapper and no final line end.
    message.body = fingerprintAsLines(fingerprint, category).join(kCrLf);
    return message;
}
