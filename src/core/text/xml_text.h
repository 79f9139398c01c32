#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

// Characters XML 1.0 forbids: C0 controls other than tab, line feed and carriage return,
// U+FFFE, U+FFFF and surrogates (in UTF-8: the bytes ED A0-BF xx). Such a character never
// reaches a file the program writes: it becomes U+FFFD where it enters the document.
bool hasXmlForbiddenCharacter(std::string_view utf8);
std::string replaceXmlForbiddenCharacters(std::string_view utf8);
QString replaceXmlForbiddenCharacters(const QString &text);
// How many bytes of XML-forbidden character start at utf8[0]; 0 when it is allowed.
std::size_t xmlForbiddenLength(std::string_view utf8);

// Comment lines (whole comments, as commentLinesOf keeps them) as XML 1.0 allows them: the
// forbidden characters as U+FFFD, and "--" inside a comment, which lenient parsers accept
// and strict ones refuse, as "- -" (a comment that ends in "-" gets a blank before "-->").
QStringList xmlCommentLines(const QStringList &lines);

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

// The comment lines of commentLinesOf, block by block, for a reader that keeps only the
// comments its parser read. A block runs from a line that begins with "<!--" to the first
// "-->" after it (and on through further comments that follow on that line). Every line of
// the block that begins with "<!--" is an opening: a comment opened there ends where the
// block ends, so the lines from the one opening the parser read are kept; text inside CDATA
// that looks like a comment then costs no real comment after it.
struct CommentBlock {
    struct Opening {
        std::size_t start; // byte offset of its "<!--"
        qsizetype line;    // index into lines
    };
    std::vector<Opening> openings;
    std::vector<std::size_t> chained; // the "<!--" of comments that follow on the last line
    QStringList lines;
};
std::vector<CommentBlock> commentBlocksOf(QByteArrayView utf8);

// All nodes below the document element, at every depth; 0 for an empty document.
int countXmlNodes(const pugi::xml_document &document);
