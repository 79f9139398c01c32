#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace pugi {
class xml_document;
}

// Replaces &amp; &lt; &gt; &quot; (and &apos; unless keepApostrophe), ignoring the case of
// the entity names.
QString unescapeXml(const QString &text, bool keepApostrophe);
// Unescapes first, so escaped text is not escaped twice.
QString escapeXml(const QString &text, bool keepApostrophe);

// The first line of a file as raw byte characters (U+0000-U+00FF) up to the first CR or LF,
// NUL bytes skipped; a byte-order mark stays as its byte characters. Sets *error (and
// returns an empty text) when the file cannot be read.
QString readFirstLine(const QString &fileName, QString *error = nullptr);
QString firstLineOf(QByteArrayView bytes);
bool isXmlFile(const QString &fileName, QString *error = nullptr);

// Replaces lines with the comment lines of the file; leaves them as they were when the file
// cannot be read.
void loadXmlCommentLines(QStringList &lines, const QString &fileName);
// The lines of the UTF-8 text that begin with "<!--". A comment that does not close on its first
// line keeps its following lines up to its end, so it can be written back well-formed; text
// after the comment's end on its last line is not kept, and a comment that never closes is
// dropped.
QStringList commentLinesOf(QByteArrayView utf8);

// The comment lines of commentLinesOf, block by block, with the byte offset of each "<!--"
// that opens one of the block's comments, so a reader can keep only what its parser read.
struct CommentBlock {
    std::vector<std::size_t> starts;
    QStringList lines;
};
std::vector<CommentBlock> commentBlocksOf(QByteArrayView utf8);

// All nodes below the document element, at every depth; 0 for an empty document.
int countXmlNodes(const pugi::xml_document &document);
