/*
 * Serializes a fingerprint document into XML bytes and writes them to disk. FingerprintFileBytes
 * builds the whole file in memory in this order: a fixed byte prefix, the XML declaration, the
 * document's comment lines, a root element named by the category key with header attributes, and
 * then a fingerprints list. AppendFingerprintElement writes each fingerprint in that list and
 * passes its tests to AppendTestElement. Every line is indented four spaces per level and ends in
 * CR LF, and every attribute value goes through AppendEscaped. SaveXMLFile stamps the current date
 * and replaces the file, and only after a successful write does it update the document's header,
 * file name and modified flag.
 */
#include "model/fingerprint_writer.h"

#include "components/clock.h"
#include "components/file_replace.h"
#include "components/progress.h"
#include "components/user_prompts.h"
#include "model/fingerprint_document.h"

#include <QCoreApplication>

#include <string_view>

namespace {

// Every written line ends in CR LF, whatever the platform.
constexpr std::string_view kLineEnd = "\r\n";

void AppendIndent(QByteArray &out, int level)
{
    // Four spaces per level, so level 2 gives eight spaces.
    out.append(QByteArray(level * 4, ' '));
}

// Escapes what a double-quoted attribute value needs, plus line breaks and tabs (which a
// parser would otherwise fold into blanks) and the other control characters.
void AppendEscaped(QByteArray &out, std::string_view text)
{
    // Bytes at or above 0x80 are copied unchanged, so multi-byte UTF-8 sequences pass through
    // whole. The single quote is not escaped because AppendAttribute always wraps values in double
    // quotes.
    for (const char c : text) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default:
            // The unsigned cast limits this branch to values 0 to 31. A tab (9) becomes &#9; and a
            // line feed (10) becomes &#10;, so both survive a reparse. 0x7F is above the range and
            // stays raw.
            if (static_cast<unsigned char>(c) < 0x20) {
                out.append("&#");
                out.append(QByteArray::number(int(c)));
                out.append(';');
            } else {
                out.append(c);
            }
        }
    }
}

void AppendAttribute(QByteArray &out, std::string_view name, std::string_view value)
{
    // The leading blank separates this attribute from the previous text. Only the value is
    // escaped, not the name.
    out.append(' ');
    out.append(name.data(), qsizetype(name.size()));
    out.append("=\"");
    AppendEscaped(out, value);
    out.append('"');
}

// Writes one self-closing test element on its own line. It is named by the category's entry and
// carries the category's attributes in their listed order.
void AppendTestElement(QByteArray &out, const TTestData &test, const CategoryInfo &category, int level)
{
    AppendIndent(out, level);
    out.append('<');
    out.append(category.entry);
    for (const TestAttribute &attribute : category.attributes) {
        const std::string_view value = test.utf8(attribute.field);
        // An empty value is still written as name="" unless that attribute is marked
        // omitWhenEmpty.
        if (!(attribute.omitWhenEmpty && value.empty()))
            AppendAttribute(out, attribute.name, value);
    }
    // With a named field, the attribute's name is read from the test's own type field and its
    // value from the value field, so tests in one category can carry differently named attributes.
    if (category.namedField) {
        // An empty field type has no attribute name to write under: leave it out.
        const std::string_view fieldType = test.utf8(category.namedField->typeField);
        if (!fieldType.empty())
            AppendAttribute(out, fieldType, test.utf8(category.namedField->valueField));
    }
    out.append("/>");
    out.append(kLineEnd.data(), qsizetype(kLineEnd.size()));
}

void AppendLine(QByteArray &out, int level, std::string_view text)
{
    AppendIndent(out, level);
    out.append(text.data(), qsizetype(text.size()));
    out.append(kLineEnd.data(), qsizetype(kLineEnd.size()));
}

std::string Tag(std::string_view open, std::string_view name, std::string_view close)
{
    std::string tag(open);
    tag += name;
    tag += close;
    return tag;
}

} // namespace

// The opening tag carries every fingerprint column in column order, empty ones included, followed
// by the category's container and then the closing tag. Example: at level 2 the fingerprint sits
// at 8 spaces, the container at 12 and each test at 16.
void AppendFingerprintElement(QByteArray &out, const Fingerprint &fingerprint, const CategoryInfo &category,
                              int level)
{
    AppendIndent(out, level);
    out.append("<fingerprint");
    for (int i = 0; i < kFingerprintFieldCount; ++i)
        AppendAttribute(out, kFingerprintColumns[std::size_t(i)].attribute, fingerprint.utf8(FingerprintField(i)));
    out.append('>');
    out.append(kLineEnd.data(), qsizetype(kLineEnd.size()));

    // With no tests the container is written self-closing instead of as an empty open and close
    // pair.
    if (fingerprint.tests().empty()) {
        AppendLine(out, level + 1, Tag("<", category.container, "/>"));
    } else {
        AppendLine(out, level + 1, Tag("<", category.container, ">"));
        for (const TTestData &test : fingerprint.tests())
            AppendTestElement(out, test, category, level + 2);
        AppendLine(out, level + 1, Tag("</", category.container, ">"));
    }
    AppendLine(out, level, "</fingerprint>");
}

// Returns the complete file bytes. lastUpdated is written as given rather than read from the
// header, so the caller decides the stamp.
QByteArray FingerprintFileBytes(const FingerprintDocument &document, const QString &lastUpdated,
                                const SaveSettings &settings)
{
    const DocumentHeader &header = document.header();
    const CategoryInfo &category = document.categoryInfo();

    QByteArray out;
    // The capacity is an estimate of about 1 KB per fingerprint plus 4 KB for the rest; larger
    // output simply grows the buffer.
    out.reserve(qsizetype(document.count()) * 1024 + 4096);
    // This byte prefix is written first, before the XML declaration.
    out.append("\xEF\xBB\xBF");
    AppendLine(out, 0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    // Comment lines are written verbatim at column 0, between the declaration and the root,
    // without escaping.
    for (const QString &comment : document.commentLines())
        AppendLine(out, 0, Utf8View(comment.toUtf8()));

    out.append('<');
    out.append(category.key);
    AppendAttribute(out, "created", Utf8View(header.created.toUtf8()));
    AppendAttribute(out, "last_updated", Utf8View(lastUpdated.toUtf8()));
    AppendAttribute(out, "author", Utf8View(header.author.toUtf8()));
    // last_edited_by comes from the save settings, not from the document, so it names whoever
    // saves now.
    AppendAttribute(out, "last_edited_by", Utf8View(settings.editorAddress.toUtf8()));
    AppendAttribute(out, "last_edited_with", std::string_view(kProgramTitle.data(), std::size_t(kProgramTitle.size())));
    out.append('>');
    out.append(kLineEnd.data(), qsizetype(kLineEnd.size()));

    // An empty document still gets a fingerprints element, written self-closing.
    if (document.isEmpty()) {
        AppendLine(out, 1, "<fingerprints/>");
    } else {
        AppendLine(out, 1, "<fingerprints>");
        for (const Fingerprint &fingerprint : document.fingerprints())
            AppendFingerprintElement(out, fingerprint, category, 2);
        AppendLine(out, 1, "</fingerprints>");
    }
    AppendLine(out, 0, Tag("</", category.key, ">"));
    return out;
}

// Progress reporting is optional: each use of it is guarded, so a save without it shows only the
// error prompt on failure.
bool SaveXMLFile(FingerprintDocument &document, const QString &fileName, const SaveSettings &settings,
                 const Services &services)
{
    if (services.progress) {
        services.progress->setRange(0, document.count());
        services.progress->setStatusText(QCoreApplication::translate("SaveXMLFile", "Saving ") + fileName);
    }
    // The date is read once, so the file's last_updated and the header set below always agree.
    const QString today = IsoDate(services.clock->today());
    const QByteArray bytes = FingerprintFileBytes(document, today, settings);

    QString error;
    // ReplaceFile is asked to keep a copy of the existing file. On failure the document keeps its
    // old header, file name and modified flag, so a later save can simply retry.
    if (!ReplaceFile(fileName, bytes, Backup::CopyExisting, &error)) {
        services.prompts->error(FileWriteErrorMessage(fileName, error));
        if (services.progress)
            services.progress->setStatusText(QString());
        return false;
    }
    // Only after a successful write does the document take the new date and file name and become
    // unmodified.
    DocumentHeader header = document.header();
    header.lastUpdated = today;
    document.setHeader(header);
    document.setFileName(fileName);
    document.setModified(false);
    if (services.progress)
        services.progress->finish();
    return true;
}
