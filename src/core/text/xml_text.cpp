/*
 * Prepares text for XML and reads comment lines out of XML files. The
 * replaceXmlForbiddenCharacters overloads swap characters that XML 1.0 forbids for U+FFFD, in
 * UTF-8 and in QString. xmlCommentLines makes hyphens inside comments legal, and escapeXml and
 * unescapeXml handle the five predefined entities. readFirstLine and isXmlFile look only at a
 * file's first line, while loadXmlCommentLines decodes a whole file with decodeText and hands its
 * UTF-8 to commentBlocksOf, which collects comment blocks that begin at a line start.
 * countXmlNodes counts a pugixml document's nodes without recursion.
 */
#include "core/text/xml_text.h"

#include "core/text/text_decoding.h"

#include <QFile>

#include <pugixml.hpp>

#include <array>
#include <string_view>

namespace {

struct Entity {
    QLatin1StringView name;
    QLatin1StringView character;
};

// Order matters: &amp; comes first, so escaping turns & into &amp; before the other entities bring
// ampersands of their own.
constexpr std::array<Entity, 5> kEntities{{
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
}};

// On failure *bytes is left as it was.
bool readWholeFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

// utf8 must not be empty; returns how many bytes the forbidden character at its front takes, or 0
// when the front is allowed.
std::size_t xmlForbiddenLength(std::string_view utf8)
{
    const auto c = static_cast<unsigned char>(utf8[0]);
    if (c < 0x20)
        return (c == '\t' || c == '\n' || c == '\r') ? 0 : 1;
    // Masking with 0xFE accepts both BE and BF as the third byte, that is U+FFFE and U+FFFF.
    if (c == 0xEF && utf8.size() >= 3 && static_cast<unsigned char>(utf8[1]) == 0xBF &&
        (static_cast<unsigned char>(utf8[2]) & 0xFE) == 0xBE)
        return 3; // U+FFFE, U+FFFF
    // ED followed by A0..BF encodes D800..DFFF, a surrogate.
    if (c == 0xED && utf8.size() >= 3 && static_cast<unsigned char>(utf8[1]) >= 0xA0)
        return 3; // a surrogate
    return 0;
}

bool hasXmlForbiddenCharacter(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Only bytes that can start a forbidden character are passed on, so most bytes cost a few
        // comparisons.
        if ((c < 0x20 || c == 0xEF || c == 0xED) && xmlForbiddenLength(utf8.substr(i)) > 0)
            return true;
    }
    return false;
}

std::string replaceXmlForbiddenCharacters(std::string_view utf8)
{
    std::string clean;
    // Extra room for a few replacements, each of which turns a one-byte control into three bytes.
    clean.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t forbidden = xmlForbiddenLength(utf8.substr(i));
        if (forbidden > 0) {
            // EF BF BD is U+FFFD, the replacement character, in UTF-8.
            clean.append("\xEF\xBF\xBD");
            i += forbidden;
        } else {
            clean += utf8[i++];
        }
    }
    return clean;
}

QString replaceXmlForbiddenCharacters(const QString &text)
{
    QString clean;
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A high surrogate followed by a low one is one character outside the BMP and is kept.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (changed)
                clean.append(text.sliced(i, 2));
            ++i;
            continue;
        }
        const bool forbidden =
            (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF || QChar::isSurrogate(u);
        // The copy starts only at the first forbidden unit, with everything before it; text
        // without one is returned as it came.
        if (forbidden && !changed) {
            changed = true;
            clean.reserve(text.size());
            clean.append(text.left(i));
        }
        if (changed)
            clean.append(forbidden ? QChar(QChar::ReplacementCharacter) : QChar(u));
    }
    return changed ? clean : text;
}

QStringList xmlCommentLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return lines;
    // Joined with line feeds so a comment spanning lines is handled as one; line feeds are never
    // replaced, so splitting again gives the lines back one to one as long as no line held a line
    // feed itself.
    QString text = replaceXmlForbiddenCharacters(lines.join(u'\n'));
    const QLatin1StringView open("<!--");
    const QLatin1StringView close("-->");
    const QLatin1StringView doubleHyphen("--");
    for (qsizetype at = 0, start; (start = text.indexOf(open, at)) >= 0;) {
        const qsizetype contentStart = start + open.size();
        const qsizetype end = text.indexOf(close, contentStart);
        if (end < 0)
            break;
        QString content = text.sliced(contentStart, end - contentStart);
        if (content.contains(doubleHyphen) || content.endsWith(u'-')) {
            // Repeated because replacement does not overlap: "---" first becomes "- --" and only
            // the second pass gives "- - -".
            while (content.contains(doubleHyphen))
                content.replace(doubleHyphen, QLatin1StringView("- -"));
            // Content ending in "-" would form "--->" with the closing mark, so a blank is added.
            if (content.endsWith(u'-'))
                content.append(u' ');
            text.replace(contentStart, end - contentStart, content);
        }
        // The search resumes after the possibly longer content and its "-->".
        at = contentStart + content.size() + close.size();
    }
    return text.split(u'\n');
}

QString unescapeXml(const QString &text, bool keepApostrophe)
{
    QString result = text;
    for (const Entity &entity : kEntities) {
        if (keepApostrophe && entity.character == QLatin1StringView("'"))
            continue;
        // Entity names match in any case, so &AMP; becomes & too.
        result.replace(entity.name, entity.character, Qt::CaseInsensitive);
    }
    return result;
}

QString escapeXml(const QString &text, bool keepApostrophe)
{
    // Unescaping first keeps text that already holds entities from being escaped twice: &lt; stays
    // &lt; rather than becoming &amp;lt;.
    QString result = unescapeXml(text, keepApostrophe);
    for (const Entity &entity : kEntities) {
        if (keepApostrophe && entity.character == QLatin1StringView("'"))
            continue;
        result.replace(entity.character, entity.name);
    }
    return result;
}

QString firstLineOf(QByteArrayView bytes)
{
    QString line;
    for (char c : bytes) {
        if (c == '\r' || c == '\n')
            break;
        // NUL bytes are dropped and every other byte is read as Latin-1, so an ASCII header stored
        // as UTF-16 still reads as its ASCII letters.
        if (c != '\0')
            line.append(QChar(char16_t(static_cast<unsigned char>(c))));
    }
    return line;
}

QString readFirstLine(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    // Lines of interest are short; read in blocks until a line end turns up, and never more
    // than a megabyte of a file that has none.
    constexpr qsizetype kLongestLine = 1 << 20;
    QByteArray head;
    // Stops at the end of the file, after the first block that holds a line end, or once a
    // megabyte is gathered.
    while (!file.atEnd() && head.size() < kLongestLine) {
        const QByteArray block = file.read(4096);
        if (block.isEmpty())
            break;
        head += block;
        if (block.contains('\r') || block.contains('\n'))
            break;
    }
    return firstLineOf(head);
}

bool isXmlFile(const QString &fileName, QString *error)
{
    // The marker may stand anywhere in the first line, after a byte-order mark for instance.
    return readFirstLine(fileName, error).contains(QLatin1StringView("<?xml"));
}

std::vector<CommentBlock> commentBlocksOf(QByteArrayView utf8)
{
    // Comments are rare and files large: jump from one "<!--" to the next. Each byte is
    // looked at a bounded number of times, however the openings and ends are arranged.
    const std::string_view text(utf8.data(), std::size_t(utf8.size()));
    constexpr std::string_view kOpen = "<!--";
    constexpr std::string_view kClose = "-->";
    const auto lineEndFrom = [&](std::size_t from) {
        const std::size_t end = text.find_first_of("\r\n", from);
        return end == std::string_view::npos ? text.size() : end;
    };
    const auto nextLineFrom = [&](std::size_t lineEnd) {
        return (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') ? lineEnd + 2
                                                                                                 : lineEnd + 1;
    };

    std::vector<CommentBlock> blocks;
    std::size_t from = 0;
    for (std::size_t start; (start = text.find(kOpen, from)) != std::string_view::npos;) {
        // Only an opening at the start of the text or of a line begins a block; others are stepped
        // over.
        if (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') {
            from = start + kOpen.size();
            continue;
        }
        CommentBlock block;
        // openings records each opening's offset and how many lines the block held when it
        // appeared.
        block.openings.push_back({start, 0});
        std::size_t lineStart = start;
        std::size_t searchFrom = start + kOpen.size();
        std::size_t lineEnd = lineEndFrom(lineStart);
        bool closed = false;
        from = text.size();
        for (;;) {
            // The search is limited to the current line, so a "-->" on a later line is only seen
            // when that line's turn comes.
            const std::size_t end = text.substr(0, lineEnd).find(kClose, searchFrom);
            if (end == std::string_view::npos) {
                block.lines.append(QString::fromUtf8(text.substr(lineStart, lineEnd - lineStart)));
                if (lineEnd >= text.size())
                    break; // never closes
                lineStart = nextLineFrom(lineEnd);
                searchFrom = lineStart;
                lineEnd = lineEndFrom(lineStart);
                // A later line starting with "<!--" is one more opening within the same block.
                if (text.substr(lineStart, lineEnd - lineStart).starts_with(kOpen)) {
                    if (text.substr(lineStart + 2, lineEnd - lineStart - 2).starts_with(kClose)) {
                        // "<!-->" ends the comments open so far and may open one of its own:
                        // the scan goes on from here.
                        block.lines.append(QString::fromUtf8(text.substr(lineStart, kOpen.size() + 1)));
                        closed = true;
                        from = lineStart;
                        break;
                    }
                    block.openings.push_back({lineStart, block.lines.size()});
                    searchFrom = lineStart + kOpen.size();
                }
                continue;
            }
            const std::size_t afterEnd = end + kClose.size();
            std::size_t next = afterEnd;
            while (next < lineEnd && (text[next] == ' ' || text[next] == '\t'))
                ++next;
            // A closing followed on the same line, after blanks, by another opening keeps the
            // block going.
            if (text.substr(next, lineEnd - next).starts_with(kOpen)) {
                block.chained.push_back(next); // another comment follows on the same line
                searchFrom = next + kOpen.size();
                continue;
            }
            // Markup after the comment on its last line is no part of it.
            const std::size_t keptEnd = next < lineEnd ? afterEnd : lineEnd;
            block.lines.append(QString::fromUtf8(text.substr(lineStart, keptEnd - lineStart)));
            closed = true;
            from = lineEnd;
            break;
        }
        // No "-->" follows this one, so none follows any later "<!--" either: stopping here
        // keeps the scan linear however many comments are left open.
        if (!closed)
            break;
        // Example: "<!-- a\n b -->\nx" gives one block with the lines "<!-- a" and " b -->", and
        // the scan resumes at the line end after "-->".
        blocks.push_back(std::move(block));
    }
    return blocks;
}

QStringList commentLinesOf(QByteArrayView utf8)
{
    QStringList kept;
    for (CommentBlock &block : commentBlocksOf(utf8))
        kept += std::move(block.lines);
    return kept;
}

void loadXmlCommentLines(QStringList &lines, const QString &fileName)
{
    QByteArray bytes;
    if (!readWholeFile(fileName, &bytes, nullptr))
        return;
    // Decoding and re-encoding as UTF-8 lets commentBlocksOf work on one encoding whatever the
    // file used; a file that cannot be read leaves lines unchanged.
    lines = commentLinesOf(QByteArrayView(decodeText(bytes).toUtf8()));
}

int countXmlNodes(const pugi::xml_document &document)
{
    const pugi::xml_node root = document.document_element();
    if (!root)
        return 0;
    // Iterative: a hostile file may nest deeper than the call stack allows.
    int count = 0;
    // Pre-order walk: step to a first child, otherwise climb until a node has a next sibling,
    // stopping at the root, which is not counted. Example: <a><b/>t</a> counts b and the text node
    // t, giving 2.
    pugi::xml_node node = root.first_child();
    while (node) {
        ++count;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return count;
}
