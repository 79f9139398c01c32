/*
 * Serializes a document into its file layout as UTF-8 bytes built in a std::string. The layout is
 * byte-order mark, declaration, preserved comment lines, then a root element named by the category
 * key that carries the header and holds the fingerprints element with each fingerprint and its
 * tests. buildFingerprintFile is the one producer. It hands its buffer to a flush callback
 * whenever the buffer passes about a megabyte, so fingerprintFileBytes gathers every piece in
 * memory while saveXmlFile streams them to a device inside an atomic replace. Only after a
 * successful replace does the document take the date, file name and unmodified state.
 */
#include "core/model/fingerprint_writer.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/clock.h"
#include "core/platform/file_replace.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"
#include "core/text/program_dates.h"
#include "core/text/xml_text.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <string_view>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void appendIndent(std::string &out, int level)
{
    // Four blanks per level, so level 2 writes eight.
    out.append(std::size_t(level) * 4, ' ');
}

// Escapes what a double-quoted attribute value needs, plus line breaks and tabs (which a
// parser would otherwise fold into blanks). Characters XML 1.0 forbids are stopped where they
// enter the document; should a control character come this far, it is written as U+FFFD.
// The bytes written as they are in a double-quoted attribute value.
constexpr auto kPlain = [] {
    // Bytes below 0x20 stay false, so tab, CR, LF and other control bytes reach the escape switch;
    // bytes from 0x80 up are plain, which lets UTF-8 sequences pass unchanged.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 256; ++c)
        plain[std::size_t(c)] = c != '&' && c != '<' && c != '>' && c != '"';
    return plain;
}();

std::size_t plainPrefixLength(std::string_view text)
{
    std::size_t i = 0;
    // Counts the bytes before the first one that needs an escape: "abc&d" gives 3.
    while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])])
        ++i;
    return i;
}

void appendEscaped(std::string &out, std::string_view text)
{
    // Plain bytes are not copied one by one: they gather in the pending run, which is written in
    // one append just before the next entity and once more at the end.
    std::size_t run = 0; // start of the characters not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (kPlain[static_cast<unsigned char>(c)])
            continue;
        const char *entity = nullptr;
        switch (c) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\t':
            entity = "&#9;";
            break;
        case '\n':
            entity = "&#10;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        default:
            // Only control bytes other than tab, LF and CR get here; each becomes the three UTF-8
            // bytes of U+FFFD.
            entity = "\xEF\xBF\xBD";
        }
        out.append(text.data() + run, i - run);
        run = i + 1;
        out.append(entity);
    }
    out.append(text.data() + run, text.size() - run);
}

void appendAttribute(std::string &out, std::string_view name, std::string_view value)
{
    // Most values need no escape: the attribute goes in with one resize.
    const std::size_t plain = plainPrefixLength(value);
    const bool whole = plain == value.size();
    const std::size_t at = out.size();
    // Room for one blank, the name, '=' and the opening quote, the plain prefix, and the closing
    // quote only when nothing needs escaping. The name "name" with value "abc" grows out by
    // 1+4+2+3+1 = 11 bytes for ' name="abc"'. With "a&b" the prefix is "a", and "&b" goes through
    // appendEscaped before the quote is added.
    out.resize(at + 1 + name.size() + 2 + plain + (whole ? 1 : 0));
    char *p = out.data() + at;
    *p++ = ' ';
    p = std::copy_n(name.data(), name.size(), p);
    *p++ = '=';
    *p++ = '"';
    p = std::copy_n(value.data(), plain, p);
    if (whole) {
        *p = '"';
        return;
    }
    // The rest starts at the first byte that needs an escape.
    appendEscaped(out, value.substr(plain));
    out += '"';
}

void appendTestElement(std::string &out, const TestData &test, const CategoryInfo &category, int level)
{
    appendIndent(out, level);
    out += '<';
    out.append(category.entry);
    // The same attributes as the text form, chosen by forEachWrittenAttribute.
    forEachWrittenAttribute(
        test, category, [&out](std::string_view name, std::string_view value) { appendAttribute(out, name, value); });
    out.append("/>");
    out.append(kLineEnd);
}

void appendLine(std::string &out, int level, std::string_view text)
{
    appendIndent(out, level);
    out.append(text);
    out.append(kLineEnd);
}

void appendTagLine(std::string &out, int level, std::string_view open, std::string_view name, std::string_view close)
{
    appendIndent(out, level);
    out.append(open);
    out.append(name);
    out.append(close);
    out.append(kLineEnd);
}

} // namespace

void appendFingerprintElement(std::string &out, const Fingerprint &fingerprint, const CategoryInfo &category, int level)
{
    appendIndent(out, level);
    out += '<';
    out.append(kFingerprintElement);
    for (int i = 0; i < kFingerprintFieldCount; ++i)
        appendAttribute(out, kFingerprintColumns[std::size_t(i)].attribute, fingerprint.utf8(FingerprintField(i)));
    out += '>';
    out.append(kLineEnd);

    // A fingerprint without tests gets a self-closing container line instead of an empty pair.
    if (fingerprint.tests().empty()) {
        appendTagLine(out, level + 1, "<", category.container, "/>");
    } else {
        appendTagLine(out, level + 1, "<", category.container, ">");
        for (const TestData &test : fingerprint.tests())
            appendTestElement(out, test, category, level + 2);
        appendTagLine(out, level + 1, "</", category.container, ">");
    }
    appendTagLine(out, level, "</", kFingerprintElement, ">");
}

namespace {

// Builds the file in pieces; flush(out) takes each piece (about a megabyte) and returns false
// to stop on a write error. The progress (may be null) steps once per fingerprint.
bool buildFingerprintFile(const FingerprintDocument &document, const QString &lastUpdated, const SaveSettings &settings,
                          Progress *progress, const std::function<bool(std::string &)> &flush)
{
    // The size is checked only after a whole fingerprint, so the reserve leaves room above the
    // threshold for the fingerprint that crosses it.
    constexpr std::size_t kPieceSize = 1 << 20;
    const CategoryInfo &category = document.categoryInfo();

    std::string out;
    out.reserve(kPieceSize + 64 * 1024);
    // The UTF-8 byte-order mark.
    out.append("\xEF\xBB\xBF");
    appendLine(out, 0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    // Each preserved comment line is written as it stands at level 0, between the declaration and
    // the root element.
    for (const QString &comment : document.commentLines())
        appendLine(out, 0, utf8View(comment.toUtf8()));

    out += '<';
    out.append(category.key);
    // A copy: the document's own header is not touched here, so a failed save leaves it as it was.
    DocumentHeader saved = document.header();
    saved.lastUpdated = lastUpdated;
    saved.lastEditedBy = settings.editorAddress;
    saved.lastEditedWith = kProgramTitle;
    for (const HeaderAttribute &attribute : headerAttributes()) {
        // The editor's address comes from the options, not through the document.
        const QString value = replaceXmlForbiddenCharacters(saved.text(attribute.field));
        appendAttribute(out, attribute.name, utf8View(value.toUtf8()));
    }
    out += '>';
    out.append(kLineEnd);

    // An empty document writes a self-closing fingerprints element.
    if (document.isEmpty()) {
        appendTagLine(out, 1, "<", kFingerprintsElement, "/>");
    } else {
        appendTagLine(out, 1, "<", kFingerprintsElement, ">");
        for (const Fingerprint &fingerprint : document.fingerprints()) {
            appendFingerprintElement(out, fingerprint, category, 2);
            if (progress)
                progress->step();
            // The callback must empty out, and both callers here clear it. A false return stops
            // the build before the closing tags.
            if (out.size() >= kPieceSize && !flush(out))
                return false;
        }
        appendTagLine(out, 1, "</", kFingerprintsElement, ">");
    }
    appendTagLine(out, 0, "</", category.key, ">");
    // The last flush writes the tail, however small, and its result is the build's result.
    return flush(out);
}

} // namespace

QByteArray fingerprintFileBytes(const FingerprintDocument &document, const QString &lastUpdated,
                                const SaveSettings &settings)
{
    QByteArray whole;
    // This callback never fails, so the build's result is not needed.
    buildFingerprintFile(document, lastUpdated, settings, nullptr, [&whole](std::string &piece) {
        whole.append(piece.data(), qsizetype(piece.size()));
        piece.clear();
        return true;
    });
    return whole;
}

bool saveXmlFile(FingerprintDocument &document, const QString &fileName, const SaveSettings &settings,
                 const Services &services)
{
    // The range is the fingerprint count because the build steps once per fingerprint.
    if (services.progress) {
        services.progress->setRange(0, document.count());
        services.progress->setStatusText(QCoreApplication::translate("SaveXMLFile", "Saving ") + fileName);
    }
    // Taken once, so the date written into the file and the one stamped into the header afterwards
    // agree.
    const QString today = isoDate(services.clock->today());
    const auto write = [&](QIODevice &device) {
        return buildFingerprintFile(document, today, settings, services.progress, [&device](std::string &piece) {
            const bool written = writeAll(device, QByteArrayView(piece.data(), qsizetype(piece.size())));
            piece.clear(); // keeps the capacity for the next piece
            return written;
        });
    };
    QString error;
    // replaceFileWith hands write a device and asks for a copy of the existing file as backup; a
    // false from write or from the replace itself lands here.
    if (!replaceFileWith(fileName, write, Backup::CopyExisting, &error)) {
        services.prompts->error(fileWriteErrorMessage(fileName, error));
        if (services.progress)
            services.progress->setStatusText(QString());
        return false;
    }
    // Only last_updated is copied back; the editor fields in the file came from the settings and
    // the program title.
    DocumentHeader header = document.header();
    header.lastUpdated = today;
    document.setHeader(header);
    document.setFileName(fileName);
    document.setModified(false);
    // The document is marked unmodified and saved only once the replace has succeeded.
    document.markSaved();
    if (services.progress)
        services.progress->finish();
    return true;
}
