#include "core/model/fingerprint_reader.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/clipboard.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"
#include "core/text/text_decoding.h"
#include "core/text/xml_text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OpenXMLFile", text);
}

// The text to parse, as UTF-8 without byte-order mark, in a buffer the document can keep:
// the fingerprints borrow their texts from it after an in-place parse.
struct SourceText {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    QString firstLine; // as readFirstLine reads it, from the raw bytes
    // Where the text starts in the file when it is the file's own bytes (UTF-8), else -1.
    qint64 fileOffset = -1;
    StrayBytes stray;         // of a file that is UTF-8 but for some bytes
    bool xmlForbidden = true; // whether it may hold characters that XML 1.0 forbids
};

SourceText fromUtf8(QByteArrayView utf8)
{
    SourceText source;
    source.size = std::size_t(utf8.size());
    source.data.reset(new char[source.size + 1]);
    std::memcpy(source.data.get(), utf8.data(), source.size);
    source.data[source.size] = '\0';
    return source;
}

// Bytes read from a file: UTF-8 (the common case) is used as it is; anything else is
// decoded by the program's text rule and re-encoded.
SourceText fromRawBytes(std::unique_ptr<char[]> raw, std::size_t size)
{
    const QByteArrayView bytes(raw.get(), qsizetype(size));
    const QString firstLine = firstLineOf(bytes);
    const qsizetype bom = byteOrderMarkLength(bytes);
    SourceText source;
    const Utf8Check check = bom == 0 || bom == 3 ? checkUtf8(bytes.sliced(bom)) : Utf8Check{false, true};
    if (check.valid) {
        if (bom > 0)
            std::memmove(raw.get(), raw.get() + bom, size - std::size_t(bom));
        source.data = std::move(raw);
        source.size = size - std::size_t(bom);
        source.data[source.size] = '\0';
        source.fileOffset = bom;
        source.xmlForbidden = check.xmlForbidden;
    } else {
        StrayBytes stray;
        source = fromUtf8(QByteArrayView(decodeText(bytes, &stray).toUtf8()));
        source.stray = stray;
        source.xmlForbidden = hasXmlForbiddenCharacter(std::string_view(source.data.get(), source.size));
    }
    source.firstLine = firstLine;
    return source;
}

bool readSourceFile(const QString &fileName, SourceText *source, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size > maxOpenFileSize()) {
        *error = tr("The file is too large (%1 bytes; files up to %2 bytes can be opened).")
                     .arg(size)
                     .arg(maxOpenFileSize());
        return false;
    }
    std::unique_ptr<char[]> raw(new char[std::size_t(size) + 1]);
    const qint64 read = size > 0 ? file.read(raw.get(), size) : 0;
    if (read < 0) {
        *error = file.errorString();
        return false;
    }
    *source = fromRawBytes(std::move(raw), std::size_t(read));
    return true;
}

// Line and column (1-based, in characters) of a byte offset into the UTF-8 text that the
// device reads from its current position, streamed so that a huge file costs no memory.
std::pair<qint64, qint64> positionOf(QIODevice &utf8, qint64 offset)
{
    qint64 line = 1;
    qint64 column = 1;
    std::vector<char> chunk(std::size_t(1) << 20);
    while (offset > 0) {
        const qint64 read = utf8.read(chunk.data(), std::min<qint64>(offset, qint64(chunk.size())));
        if (read <= 0)
            break;
        for (qint64 i = 0; i < read; ++i) {
            const auto c = static_cast<unsigned char>(chunk[std::size_t(i)]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column; // a character starts here; continuation bytes do not count
            }
        }
        offset -= read;
    }
    return {line, column};
}

// Whether a character reference in the text names a surrogate or a code point beyond
// U+10FFFF (the only way the parser makes invalid UTF-8 out of valid input), or another
// character that XML 1.0 forbids.
bool hasCharacterReferenceToMend(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < text.size() && text[i] == 'x';
        if (hex)
            ++i;
        char32_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                digit = (c | 0x20) - 'a' + 10;
            if (digit < 0)
                break;
            value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        const bool control = value < 0x20 && value != '\t' && value != '\n' && value != '\r';
        if (control || (value >= 0xD800 && value <= 0xDFFF) || value >= 0xFFFE)
            return true;
    }
    return false;
}

// Character references may name surrogates or code points beyond U+10FFFF, which the parser
// encodes as invalid UTF-8. Each such sequence becomes U+FFFD in place (it is never shorter
// than three bytes), so what is written back is valid UTF-8 and reads back the same.
void repairUtf8(char *text)
{
    auto *p = reinterpret_cast<unsigned char *>(text);
    // Only lead bytes from 0xED on can start what the parser makes invalid.
    while (*p && *p < 0xED)
        ++p;
    if (!*p)
        return;
    const QByteArrayView rest(reinterpret_cast<const char *>(p));
    if (isValidUtf8(rest))
        return;
    unsigned char *out = p;
    while (*p) {
        std::size_t length = 1;
        while (p[length] && (p[length] & 0xC0) == 0x80 && length < 4)
            ++length;
        if (*p < 0x80 || isValidUtf8(QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(length)))) {
            std::memmove(out, p, length);
            out += length;
        } else if (length >= 3) {
            *out++ = 0xEF, *out++ = 0xBF, *out++ = 0xBD;
        } // shorter invalid bytes are dropped
        p += length;
    }
    *out = '\0';
}

// Index of name in names, trying the hint first: attributes usually stand in table order.
template <typename Names, typename NameOf>
int indexOfName(const char *name, const Names &names, NameOf nameOf, int hint)
{
    const int count = int(std::size(names));
    for (int k = 0; k < count; ++k) {
        const int i = (hint + k) % count;
        if (std::strcmp(name, nameOf(names[std::size_t(i)])) == 0)
            return i;
    }
    return -1;
}

// Where the texts of an in-place parse lie: the source buffer and, when the file is read in
// pieces, the outer document's own buffer: the source with the pieces cut out and a
// placeholder element standing where they were.
struct ParsedText {
    const char *begin = nullptr;
    const char *end = nullptr;
    const char *outerBegin = nullptr;
    const char *outerEnd = nullptr;
    std::size_t cutAt = 0;     // where the placeholder stands, in both buffers
    std::size_t cutLength = 0; // of the placeholder
    std::size_t resumeAt = 0;  // where the source goes on after the pieces

    bool contains(const char *p) const { return (p >= begin && p < end) || (p >= outerBegin && p < outerEnd); }

    // Where a comment the parser read begins ("<!--") in the source: its text starts right after.
    std::optional<std::size_t> commentStart(const pugi::xml_node &node) const
    {
        constexpr std::size_t kOpenLength = 4;
        const char *value = node.value();
        if (value >= begin + kOpenLength && value < end)
            return std::size_t(value - begin) - kOpenLength;
        if (value >= outerBegin + kOpenLength && value < outerEnd) {
            const std::size_t at = std::size_t(value - outerBegin) - kOpenLength;
            if (at < cutAt)
                return at;
            if (at >= cutAt + cutLength)
                return at - cutAt - cutLength + resumeAt;
        }
        return std::nullopt;
    }
};

class NodeVisitor {
public:
    NodeVisitor(FingerprintDocument &document, bool mergeMode, const ParsedText &text, bool repairUtf8,
                const Services &services)
        : document_(document), category_(document.categoryInfo()), mergeMode_(mergeMode), repairUtf8_(repairUtf8),
          text_(text), services_(services), progress_(services.progress)
    {
        if (mergeMode_) {
            for (const Fingerprint &fingerprint : document_.fingerprints())
                names_.insert(fingerprint.utf8(FingerprintField::Name));
        }
    }

    // Every node below root, depth first in document order, without recursion (a hostile
    // file may nest deeper than the call stack allows). Each node is removed from the tree
    // once it is done with, so the parsed tree shrinks while the document grows.
    // An element whose name is placeholderName (by address) stands for the pieces: instead of
    // being visited it calls readPieces, outside any fingerprint. Returns false when that failed
    // or could not be done: the visit stops and its result is not to be used.
    bool visitChildrenOf(pugi::xml_node root, const char *placeholderName = nullptr,
                         const std::function<bool()> &readPieces = {})
    {
        struct Scope {
            pugi::xml_node fingerprint;
            int outer; // the current fingerprint outside this one
        };
        std::vector<Scope> scopes;
        int current = -1;
        pugi::xml_node node = root.first_child();
        while (node) {
            const int outer = current;
            if (placeholderName && node.name() == placeholderName) {
                if (current >= 0 || node.first_child() || !readPieces())
                    return false;
            } else if (visit(node, &current) && node.first_child()) {
                if (current != outer)
                    scopes.push_back({node, outer});
                node = node.first_child();
                continue;
            }
            current = outer; // a fingerprint without children ends right here
            // Leave the node, and every ancestor whose last child it was.
            for (;;) {
                const pugi::xml_node next = node.next_sibling();
                pugi::xml_node parent = node.parent();
                if (removeVisited_)
                    parent.remove_child(node);
                if (next) {
                    node = next;
                    break;
                }
                node = parent;
                if (node == root) {
                    node = pugi::xml_node();
                    break;
                }
                if (!scopes.empty() && scopes.back().fingerprint == node) {
                    current = scopes.back().outer;
                    scopes.pop_back();
                }
            }
        }
        return true;
    }

    // Visits the nodes of a piece, stepping the progress once for the whole piece.
    void visitPiece(pugi::xml_document &piece)
    {
        // A piece's tree is small and goes as a whole.
        Progress *const progress = std::exchange(progress_, nullptr);
        removeVisited_ = false;
        visitChildrenOf(piece);
        removeVisited_ = true;
        progress_ = progress;
        if (progress_)
            progress_->step();
    }

    int fingerprintsRead() const { return read_; }
    int duplicatesRefused() const { return duplicates_; }
    // Where each comment the parser read begins ("<!--"), in document order.
    const std::vector<std::size_t> &commentStarts() const { return commentStarts_; }

    void recordComment(const pugi::xml_node &node)
    {
        if (const auto start = text_.commentStart(node))
            commentStarts_.push_back(*start);
    }

private:
    // Returns false when the node's children are to be skipped.
    bool visit(const pugi::xml_node &node, int *current)
    {
        if (progress_)
            progress_->step();
        if (node.type() == pugi::node_comment)
            recordComment(node);
        if (node.type() != pugi::node_element)
            return true;
        const char *name = node.name();
        if (std::strcmp(name, kFingerprintElement) == 0)
            return visitFingerprint(node, current);
        if (*current >= 0 && isEntryElement(name))
            document_.at(*current).tests().push_back(readTest(node));
        return true;
    }

    bool visitFingerprint(const pugi::xml_node &node, int *current)
    {
        const char *name = node.attribute("name").value();
        if (mergeMode_ && names_.count(std::string_view(name))) {
            ++duplicates_;
            services_.prompts->error(tr("Duplicate fingerprint OS (\"%1\").").arg(QString::fromUtf8(name)));
            return false;
        }
        Fingerprint fingerprint;
        std::bitset<kFingerprintFieldCount> seen; // the first of repeated attributes counts
        int hint = 0;
        for (const pugi::xml_attribute &attribute : node.attributes()) {
            const int i = indexOfName(
                attribute.name(), kFingerprintColumns, [](const FingerprintColumn &column) { return column.attribute; },
                hint);
            if (i < 0 || seen[std::size_t(i)])
                continue;
            seen[std::size_t(i)] = true;
            hint = i + 1;
            const char *value = repaired(attribute.value());
            if (mayBorrow(value))
                fingerprint.borrowUtf8(FingerprintField(i), value);
            else
                fingerprint.setUtf8(FingerprintField(i), value);
        }
        // The tests are reserved as they stand in the usual layout (a container of entries), so
        // that a large file's test lists hold no spare room.
        std::size_t entries = 0;
        for (const pugi::xml_node &container : node.children()) {
            for (const pugi::xml_node &entry : container.children())
                entries += entry.type() == pugi::node_element && isEntryElement(entry.name()) ? 1 : 0;
        }
        fingerprint.tests().reserve(entries);
        document_.append(std::move(fingerprint));
        *current = document_.count() - 1;
        if (mergeMode_)
            names_.insert(document_.at(*current).utf8(FingerprintField::Name));
        ++read_;
        return true;
    }

    TestData readTest(const pugi::xml_node &node) const
    {
        TestData test(category_.id);
        std::bitset<kMaxTestSlots> seen;
        int hint = 0;
        int namedRank = -1; // of the named field taken so far: the last in the names' order wins
        const char *namedValue = nullptr;
        for (const pugi::xml_attribute &attribute : node.attributes()) {
            const char *name = attribute.name();
            const int i = indexOfName(
                name, category_.attributes, [](const TestAttribute &known) { return known.name; }, hint);
            if (i >= 0) {
                if (!seen[std::size_t(i)])
                    store(test, category_.attributes[std::size_t(i)].field, attribute.value());
                seen[std::size_t(i)] = true;
                hint = i + 1;
                continue;
            }
            if (!category_.namedField)
                continue;
            const auto &names = category_.namedField->names;
            const int rank = indexOfName(
                name, names, [](const char *known) { return known; }, 0);
            if (rank > namedRank) {
                namedRank = rank;
                namedValue = attribute.value();
            }
        }
        if (namedRank >= 0) {
            test.borrowUtf8(category_.namedField->typeField, category_.namedField->names[std::size_t(namedRank)]);
            store(test, category_.namedField->valueField, namedValue);
        }
        return test;
    }

    void store(TestData &test, TestField field, const char *value) const
    {
        value = repaired(value);
        if (mayBorrow(value))
            test.borrowUtf8(field, value);
        else
            test.setUtf8(field, value);
    }

    // Values of an in-place parse live in the buffer and are borrowed; anything else is
    // copied. A merge copies everything, so that its buffer can go with the refused rest.
    bool inBuffer(const char *value) const { return !mergeMode_ && inSource(value); }
    bool inSource(const char *value) const { return text_.contains(value); }
    // A value with characters XML 1.0 forbids is copied, and so mended, by the setter.
    bool mayBorrow(const char *value) const
    {
        return inBuffer(value) && !(repairUtf8_ && hasXmlForbiddenCharacter(std::string_view(value)));
    }

    // The buffer is ours (an in-place parse), so the parser's const text may be mended.
    const char *repaired(const char *value) const
    {
        if (repairUtf8_ && inSource(value))
            repairUtf8(const_cast<char *>(value));
        return value;
    }

    FingerprintDocument &document_;
    const CategoryInfo &category_;
    const bool mergeMode_;
    const bool repairUtf8_;
    const ParsedText &text_;
    const Services &services_;
    Progress *progress_;
    bool removeVisited_ = true;
    std::unordered_set<std::string_view> names_;
    std::vector<std::size_t> commentStarts_;
    int read_ = 0;
    int duplicates_ = 0;
};

// A file is read in pieces of about this size, so that the parsed tree of the whole file
// never sits in memory beside the fingerprints built from it.
constexpr std::size_t kPieceSize = std::size_t(1) << 20;
constexpr std::string_view kPlaceholder = "<_/>";

// Where the pieces lie: each starts at a "<fingerprint" tag, the first at the first one, and
// the last ends after the last "</fingerprint>". This is only a guess from the bytes; parsing
// the outer document (with a placeholder where the pieces were) and each piece on its own
// shows whether it holds, and any doubt sends the file to the whole parse.
struct PiecePlan {
    std::vector<std::size_t> starts;
    std::size_t end = 0;
};

std::optional<PiecePlan> planPieces(std::string_view text)
{
    constexpr std::string_view kOpen = "<fingerprint";
    constexpr std::string_view kClose = "</fingerprint>";
    const auto tagFrom = [text, kOpen](std::size_t from) {
        for (std::size_t at = text.find(kOpen, from); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
            const std::size_t next = at + kOpen.size();
            if (next < text.size() && std::string_view(" \t\r\n/>").find(text[next]) != std::string_view::npos)
                return at;
        }
        return std::string_view::npos;
    };
    const std::size_t first = tagFrom(0);
    const std::size_t last = text.rfind(kClose);
    if (first == std::string_view::npos || last == std::string_view::npos || last < first)
        return std::nullopt;
    PiecePlan plan;
    plan.end = last + kClose.size();
    // A piece parsed on its own would take a document type declaration or an XML declaration
    // at its top level, where the whole parse refuses them; no processing instruction, then.
    const std::string_view region = text.substr(first, plan.end - first);
    // Both marks are found from their rare second character.
    const auto contains = [region](char mark, std::string_view what) {
        for (const char *at = region.data(), *end = at + region.size();
             (at = static_cast<const char *>(std::memchr(at, mark, std::size_t(end - at)))) != nullptr; ++at) {
            if (at > region.data() && std::string_view(at - 1, std::size_t(end - at + 1)).starts_with(what))
                return true;
        }
        return false;
    };
    if (contains('!', "<!DOCTYPE") || contains('?', "<?"))
        return std::nullopt;
    for (std::size_t at = first; at < plan.end; at = tagFrom(at + kPieceSize))
        plan.starts.push_back(at);
    return plan;
}

struct PiecesRead {
    std::unique_ptr<FingerprintDocument> staged = std::make_unique<FingerprintDocument>();
    std::optional<DocumentHeader> header; // from the root's name, as the whole parse sets it
    std::vector<std::size_t> commentStarts;
    std::unique_ptr<char[]> outerText; // the outer document's values are borrowed from it
    int fingerprintsRead = 0;
};

enum class PieceOutcome {
    Read,
    NotInPieces, // the source is as it was: parse it whole
    ReadAgain,   // the pieces were parsed in place: read the source again and parse it whole
};

// Parses the outer document (the source with a placeholder for the pieces), then each piece
// on its own when the visit reaches the placeholder, into a document of its own; the caller
// moves the fingerprints over once everything has been read.
PieceOutcome readInPieces(const FingerprintDocument &document, SourceText &source, const Services &services,
                          PiecesRead *read)
{
    const std::string_view text(source.data.get(), source.size);
    const std::optional<PiecePlan> plan = planPieces(text);
    if (!plan)
        return PieceOutcome::NotInPieces;

    const std::size_t first = plan->starts.front();
    const std::size_t outerSize = first + kPlaceholder.size() + (text.size() - plan->end);
    read->outerText.reset(new char[outerSize + 1]);
    char *outer = read->outerText.get();
    std::memcpy(outer, text.data(), first);
    std::memcpy(outer + first, kPlaceholder.data(), kPlaceholder.size());
    std::memcpy(outer + first + kPlaceholder.size(), text.data() + plan->end, text.size() - plan->end);
    outer[outerSize] = '\0';

    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_comments;
    pugi::xml_document xml;
    if (!xml.load_buffer_inplace(outer, outerSize, kOptions, pugi::encoding_utf8) || !xml.document_element())
        return PieceOutcome::NotInPieces;

    DocumentHeader header = document.header();
    const pugi::xml_node root = xml.document_element();
    if (const auto category = categoryFromKey(std::string_view(root.name()))) {
        header = DocumentHeader();
        header.category = *category;
        for (const HeaderAttribute &attribute : headerAttributes())
            header.text(attribute.field) = QString::fromUtf8(root.attribute(attribute.name).value());
        read->header = header;
    }
    read->staged->setHeader(header);

    const ParsedText parsed{
        source.data.get(), source.data.get() + source.size, outer, outer + outerSize, first, kPlaceholder.size(),
        plan->end};
    for (const pugi::xml_node &node : xml.children()) {
        if (node.type() == pugi::node_comment) {
            if (const auto start = parsed.commentStart(node))
                read->commentStarts.push_back(*start);
        }
    }
    if (services.progress)
        services.progress->setRange(0, countXmlNodes(xml) - 1 + int(plan->starts.size()));

    NodeVisitor visitor(*read->staged, false, parsed, false, services);
    bool piecesParsed = false;
    const auto readPieces = [&] {
        if (piecesParsed)
            return false; // the placeholder is the outer document's, once
        piecesParsed = true;
        for (std::size_t i = 0; i < plan->starts.size(); ++i) {
            const std::size_t start = plan->starts[i];
            const std::size_t end = i + 1 < plan->starts.size() ? plan->starts[i + 1] : plan->end;
            pugi::xml_document piece;
            if (!piece.load_buffer_inplace(source.data.get() + start, end - start, kOptions | pugi::parse_fragment,
                                           pugi::encoding_utf8))
                return false;
            visitor.visitPiece(piece);
        }
        return true;
    };
    const char *placeholderName = outer + first + 1;
    if (!visitor.visitChildrenOf(root, placeholderName, readPieces) || !piecesParsed)
        return piecesParsed ? PieceOutcome::ReadAgain : PieceOutcome::NotInPieces;
    read->commentStarts.insert(read->commentStarts.end(), visitor.commentStarts().begin(),
                               visitor.commentStarts().end());
    read->fingerprintsRead = visitor.fingerprintsRead();
    return PieceOutcome::Read;
}

} // namespace

qint64 maxOpenFileSize()
{
    constexpr qint64 kAtLeast = qint64(1) << 30;
    qint64 physical = 0;
#ifdef Q_OS_UNIX
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        physical = qint64(pages) * qint64(pageSize);
#endif
    return std::max(kAtLeast, physical / 4);
}

QByteArray wrapClipboardFragment(const QString &clipboardText)
{
    QStringList lines = clipboardText.split(QLatin1StringView("\r\n"));
    for (QString &line : lines) {
        const qsizetype start = line.indexOf(QLatin1StringView("<mailto:"));
        if (start < 0)
            continue;
        const qsizetype end = line.indexOf(u'>', start);
        if (end >= 0)
            line.remove(start, end - start + 1);
    }
    lines.prepend(QStringLiteral("<fingerprints>"));
    lines.append(QStringLiteral("</fingerprints>"));
    return lines.join(QLatin1StringView("\r\n")).toUtf8();
}

OpenResult openXmlFile(FingerprintDocument &document, const QString &fileName, const Services &services)
{
    OpenResult result;
    const bool fromClipboard = fileName == kClipboardSentinel;
    if (!fromClipboard && !QFileInfo(fileName).isFile())
        return result;

    result.status = OpenResult::Status::Failed;
    SourceText source;
    if (fromClipboard) {
        if (!services.clipboard || !services.clipboard->hasText()) {
            services.prompts->error(tr("The clipboard content can't be imported."));
            return result;
        }
        const QByteArray wrapped = wrapClipboardFragment(services.clipboard->text());
        source = fromUtf8(wrapped);
        source.firstLine = firstLineOf(wrapped);
    } else {
        QString error;
        if (!readSourceFile(fileName, &source, &error)) {
            services.prompts->error(tr("Can't open the file \"%1\".\r%2").arg(fileName, error));
            return result;
        }
    }
    const qint64 fileOffset = source.fileOffset;
    const StrayBytes stray = source.stray;
    const bool mergeMode = fromClipboard || source.firstLine.startsWith(QLatin1StringView("<fingerprints>"));
    // The comment scan must see the text before the in-place parse rewrites it.
    const bool repairUtf8 =
        source.xmlForbidden || hasCharacterReferenceToMend(std::string_view(source.data.get(), source.size));
    std::vector<CommentBlock> commentBlocks;
    if (!mergeMode)
        commentBlocks = commentBlocksOf(QByteArrayView(source.data.get(), qsizetype(source.size)));

    if (services.progress) {
        services.progress->setStatusText(fromClipboard ? tr("Importing clipboard content") : tr("Opening ") + fileName);
    }
    // A merge is read whole: it checks names against what it has read so far.
    std::optional<PiecesRead> pieces;
    if (!mergeMode && !repairUtf8) {
        pieces.emplace();
        const PieceOutcome outcome = readInPieces(document, source, services, &*pieces);
        if (outcome != PieceOutcome::Read)
            pieces.reset();
        QString error;
        if (outcome == PieceOutcome::ReadAgain && !readSourceFile(fileName, &source, &error)) {
            services.prompts->error(tr("Can't open the file \"%1\".\r%2").arg(fileName, error));
            if (services.progress)
                services.progress->setStatusText(QString());
            return result;
        }
    }
    pugi::xml_document xml;
    const unsigned parseOptions = mergeMode ? pugi::parse_default : pugi::parse_default | pugi::parse_comments;
    const pugi::xml_parse_result parsed =
        pieces ? pugi::xml_parse_result()
               : xml.load_buffer_inplace(source.data.get(), source.size, parseOptions, pugi::encoding_utf8);
    if (!pieces && (!parsed || !xml.document_element())) {
        const qint64 errorOffset = std::clamp<qint64>(parsed.offset, 0, qint64(source.size));
        source = SourceText(); // its memory back before the error is placed
        xml.reset();
        // The in-place parse has rewritten the text: the error is placed in the original,
        // streamed from the file when it is the file's bytes.
        std::pair<qint64, qint64> position{1, 1};
        QFile file(fileName);
        QByteArray pristine;
        if (fromClipboard)
            pristine = wrapClipboardFragment(services.clipboard->text());
        else if (fileOffset < 0 && file.open(QIODevice::ReadOnly))
            pristine = decodeText(file.readAll()).toUtf8(); // legacy encodings: small files in practice
        if (fileOffset >= 0 && file.open(QIODevice::ReadOnly) && file.seek(fileOffset)) {
            position = positionOf(file, errorOffset);
        } else {
            QBuffer buffer(&pristine);
            buffer.open(QIODevice::ReadOnly);
            position = positionOf(buffer, errorOffset);
        }
        const auto [line, column] = position;
        const QString place = fromClipboard ? tr("the clipboard content") : QStringLiteral("\"%1\"").arg(fileName);
        services.prompts->error(tr("Can't read %1.\r%2 at line %3, column %4.")
                                    .arg(place, QString::fromUtf8(parsed.description()))
                                    .arg(line)
                                    .arg(column));
        if (services.progress)
            services.progress->setStatusText(QString());
        return result;
    }

    // Comment lines are kept only where the parser read those comments: not inside CDATA,
    // nor after a NUL that ended the parse, so that what is written back reads back.
    const ParsedText parsedText{source.data.get(), source.data.get() + source.size};
    std::vector<std::size_t> commentStarts;
    if (pieces) {
        commentStarts = std::move(pieces->commentStarts);
    } else {
        for (const pugi::xml_node &node : xml.children()) {
            const auto start = node.type() == pugi::node_comment ? parsedText.commentStart(node) : std::nullopt;
            if (start)
                commentStarts.push_back(*start);
        }
    }

    // A merge is one undo step; a replaced document starts a new history.
    std::optional<EditScope> edit;
    if (mergeMode) {
        edit.emplace(document, fromClipboard ? tr("Paste Fingerprint From Clipboard")
                                             : tr("Merge %1").arg(QFileInfo(fileName).fileName()));
    }
    document.beginReset();
    if (!fromClipboard)
        document.setFileName(fileName);
    if (!mergeMode)
        document.clearFingerprints();

    int fingerprintsRead = 0;
    int duplicatesRefused = 0;
    if (pieces) {
        if (pieces->header)
            document.setHeader(*pieces->header);
        FingerprintStore staged = pieces->staged->takeAll();
        for (Fingerprint &fingerprint : staged.fingerprints)
            document.append(std::move(fingerprint));
        fingerprintsRead = pieces->fingerprintsRead;
    } else {
        if (services.progress)
            services.progress->setRange(0, countXmlNodes(xml));
        const pugi::xml_node root = xml.document_element();
        if (const auto category = categoryFromKey(std::string_view(root.name()))) {
            DocumentHeader header;
            header.category = *category;
            for (const HeaderAttribute &attribute : headerAttributes())
                header.text(attribute.field) = QString::fromUtf8(root.attribute(attribute.name).value());
            document.setHeader(header);
        }
        NodeVisitor visitor(document, mergeMode, parsedText, repairUtf8, services);
        visitor.visitChildrenOf(root);
        xml.reset(); // the tree's memory is given back before sorting
        commentStarts.insert(commentStarts.end(), visitor.commentStarts().begin(), visitor.commentStarts().end());
        fingerprintsRead = visitor.fingerprintsRead();
        duplicatesRefused = visitor.duplicatesRefused();
    }
    if (!mergeMode) {
        std::sort(commentStarts.begin(), commentStarts.end());
        QStringList commentLines;
        const auto wasRead = [&](std::size_t start) {
            return std::binary_search(commentStarts.begin(), commentStarts.end(), start);
        };
        for (CommentBlock &block : commentBlocks) {
            // At most one opening of a block is a comment: the others are inside it or CDATA.
            const auto opening =
                std::find_if(block.openings.begin(), block.openings.end(),
                             [&](const CommentBlock::Opening &candidate) { return wasRead(candidate.start); });
            if (opening != block.openings.end() && std::all_of(block.chained.begin(), block.chained.end(), wasRead))
                commentLines += block.lines.sliced(opening->line);
        }
        document.setCommentLines(commentLines);
        document.keepTextBuffer(std::move(source.data)); // the fingerprints borrow from it
        if (pieces)
            document.keepTextBuffer(std::move(pieces->outerText));
    }
    pieces.reset();
    document.sortBy(FingerprintField::Name, true);
    document.endReset();
    document.setModified(mergeMode);
    edit.reset();
    if (!mergeMode)
        document.resetHistory();
    if (services.progress)
        services.progress->finish();

    // Saving writes these bytes back as the characters they were read as: the user hears of it.
    if (stray.count > 0) {
        services.prompts->information(tr("\"%1\" is not all UTF-8: bytes that are not were read as Windows-1252 "
                                         "characters (%2 of them, the first on line %3).")
                                          .arg(fileName)
                                          .arg(stray.count)
                                          .arg(stray.firstLine));
    }
    result.status = OpenResult::Status::Opened;
    result.merged = mergeMode;
    result.fingerprintsRead = fingerprintsRead;
    result.duplicatesRefused = duplicatesRefused;
    return result;
}
