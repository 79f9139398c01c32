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

constexpr std::array<Entity, 5> kEntities{{
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
}};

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

QString unescapeXml(const QString &text, bool keepApostrophe)
{
    QString result = text;
    for (const Entity &entity : kEntities) {
        if (keepApostrophe && entity.character == QLatin1StringView("'"))
            continue;
        result.replace(entity.name, entity.character, Qt::CaseInsensitive);
    }
    return result;
}

QString escapeXml(const QString &text, bool keepApostrophe)
{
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
    return readFirstLine(fileName, error).contains(QLatin1StringView("<?xml"));
}

std::vector<CommentBlock> commentBlocksOf(QByteArrayView utf8)
{
    // Comments are rare and files large: jump from one "<!--" to the next.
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
        if (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') {
            from = start + kOpen.size();
            continue;
        }
        CommentBlock block;
        block.starts.push_back(start);
        std::size_t lineStart = start;
        std::size_t searchFrom = start + kOpen.size();
        std::size_t lineEnd = lineEndFrom(lineStart);
        bool closed = false;
        for (;;) {
            const std::size_t end = text.substr(0, lineEnd).find(kClose, searchFrom);
            if (end == std::string_view::npos) {
                block.lines.append(QString::fromUtf8(text.substr(lineStart, lineEnd - lineStart)));
                if (lineEnd >= text.size())
                    break; // never closes
                lineStart = nextLineFrom(lineEnd);
                searchFrom = lineStart;
                lineEnd = lineEndFrom(lineStart);
                continue;
            }
            const std::size_t afterEnd = end + kClose.size();
            std::size_t next = afterEnd;
            while (next < lineEnd && (text[next] == ' ' || text[next] == '\t'))
                ++next;
            if (text.substr(next, lineEnd - next).starts_with(kOpen)) {
                block.starts.push_back(next); // another comment follows on the same line
                searchFrom = next + kOpen.size();
                continue;
            }
            // Markup after the comment on its last line is no part of it.
            const std::size_t keptEnd = next < lineEnd ? afterEnd : lineEnd;
            block.lines.append(QString::fromUtf8(text.substr(lineStart, keptEnd - lineStart)));
            closed = true;
            break;
        }
        // No "-->" follows this one, so none follows any later "<!--" either: stopping here
        // keeps the scan linear however many comments are left open.
        if (!closed)
            break;
        blocks.push_back(std::move(block));
        from = lineEnd;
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
    lines = commentLinesOf(QByteArrayView(decodeText(bytes).toUtf8()));
}

int countXmlNodes(const pugi::xml_document &document)
{
    const pugi::xml_node root = document.document_element();
    if (!root)
        return 0;
    // Iterative: a hostile file may nest deeper than the call stack allows.
    int count = 0;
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
