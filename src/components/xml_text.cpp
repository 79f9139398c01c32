/*
 * Text helpers for XML files. They escape and unescape the five predefined entities, tell from a
 * file's first line whether it carries an XML declaration, pull out comment lines that start a
 * line, and count the nodes of a parsed pugixml document. Files are read whole into memory, except
 * for the first-line check, which reads in blocks.
 */
#include "components/xml_text.h"

#include "components/text_decoding.h"

#include <QFile>

#include <pugixml.hpp>

#include <array>
#include <vector>

namespace {

struct Entity {
    QLatin1StringView name;
    QLatin1StringView character;
};

// The order matters when escaping: '&' is replaced first, so the "&lt;" produced for '<' is not
// escaped again.
constexpr std::array<Entity, 5> kEntities{{
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
}};

bool ReadWholeFile(const QString &fileName, QByteArray *bytes, QString *error)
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

constexpr QByteArrayView kCommentOpen("<!--");
constexpr QByteArrayView kCommentClose("-->");

} // namespace

QString UnescapeXML(const QString &text, bool keepApostrophe)
{
    QString result = text;
    for (const Entity &entity : kEntities) {
        // With keepApostrophe, the apostrophe and &apos; are both left exactly as they are.
        if (keepApostrophe && entity.character == QLatin1StringView("'"))
            continue;
        // Entity names match regardless of case, so "&AMP;" also becomes "&".
        result.replace(entity.name, entity.character, Qt::CaseInsensitive);
    }
    return result;
}

QString EscapeXML(const QString &text, bool keepApostrophe)
{
    // Unescaping first means text that is already escaped is not escaped twice: "&amp;" stays
    // "&amp;" rather than becoming "&amp;amp;".
    QString result = UnescapeXML(text, keepApostrophe);
    for (const Entity &entity : kEntities) {
        if (keepApostrophe && entity.character == QLatin1StringView("'"))
            continue;
        result.replace(entity.character, entity.name);
    }
    return result;
}

QString FirstLineOf(QByteArrayView bytes)
{
    QString line;
    // Each byte becomes one Latin-1 character and NUL bytes are dropped, so a UTF-16
    // "<\0?\0x\0m\0l\0" still reads as "<?xml".
    for (char c : bytes) {
        if (c == '\r' || c == '\n')
            break;
        if (c != '\0')
            line.append(QChar(char16_t(static_cast<unsigned char>(c))));
    }
    return line;
}

QString ReadFirstLine(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    // Lines of interest are short; read in blocks until a line end turns up.
    QByteArray head;
    while (!file.atEnd()) {
        // Reading stops at the first block that holds a line end; a file without any line end is
        // read to its end.
        const QByteArray block = file.read(4096);
        if (block.isEmpty())
            break;
        head += block;
        if (block.contains('\r') || block.contains('\n'))
            break;
    }
    return FirstLineOf(head);
}

bool IsXMLFile(const QString &fileName, QString *error)
{
    return ReadFirstLine(fileName, error).contains(QLatin1StringView("<?xml"));
}

// Keeps every line that starts with "<!--", together with the following lines up to the one where
// that comment closes. A further comment that opens on the closing line continues the block. A
// block that never closes is dropped whole.
QStringList CommentLinesOf(QByteArrayView utf8)
{
    // Split into lines at CR LF, LF or CR without copying the (possibly huge) text.
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            lines.push_back(utf8.sliced(start, i - start));
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // The text after the last line break is always added, even when it is empty.
    lines.push_back(utf8.sliced(start));

    QStringList kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(kCommentOpen))
            continue;
        std::size_t line = i;
        qsizetype searchFrom = kCommentOpen.size();
        qsizetype lastLineLength = -1; // -1: the block's last line is kept whole
        bool closed = false;
        for (;;) {
            const QByteArrayView current = lines[line];
            // Starting at searchFrom keeps the search off the opening itself, so in "<!-->" the
            // "-->" that overlaps the opening is not taken as a close.
            const qsizetype end = current.indexOf(kCommentClose, searchFrom);
            if (end < 0) {
                if (line + 1 >= lines.size())
                    break; // never closes
                ++line;
                searchFrom = 0;
                continue;
            }
            const qsizetype afterEnd = end + kCommentClose.size();
            qsizetype next = afterEnd;
            while (next < current.size() && (current[next] == ' ' || current[next] == '\t'))
                ++next;
            if (current.sliced(next).startsWith(kCommentOpen)) {
                searchFrom = next + kCommentOpen.size();
                continue; // another comment follows on the same line
            }
            // Trailing markup is cut off: "<!-- a --><root>" is kept as "<!-- a -->". Trailing
            // blanks alone keep the line whole.
            if (next < current.size()) // markup after the comment is no part of it
                lastLineLength = afterEnd;
            closed = true;
            break;
        }
        if (closed) {
            for (std::size_t k = i; k <= line; ++k) {
                const QByteArrayView text =
                    (k == line && lastLineLength >= 0) ? lines[k].first(lastLineLength) : lines[k];
                kept.append(QString::fromUtf8(text));
            }
            // The loop's increment then moves past the block's last line, so a line is never kept
            // twice.
            i = line;
        }
    }
    return kept;
}

void LoadXMLCommentLines(QStringList &lines, const QString &fileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(fileName, &bytes, nullptr))
        return;
    // A file that cannot be read leaves lines unchanged. Otherwise the bytes are decoded to text
    // and turned back into UTF-8 for the scan.
    lines = CommentLinesOf(QByteArrayView(DecodeText(bytes).toUtf8()));
}

int CountXMLNodes(const pugi::xml_document &document)
{
    // Only the descendants of the document element are counted, never the element itself; no
    // element counts 0.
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
        // Climbing up stops at the first ancestor that has a next sibling, or at the root, which
        // ends the walk.
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return count;
}
