// The text utilities on any text: the first line is a separator, search text or width, the
// rest the text worked on. Where two functions promise the same result, they must agree.
#include "core/text/text_decoding.h"
#include "core/text/text_utils.h"
#include "core/text/xml_text.h"
#include "fuzz_support.h"

#include <QStringDecoder>
#include <QStringView>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Our quick UTF-8 check must agree with Qt's decoder (told to keep a byte-order mark and that the text ends here).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString decodedStrictly = utf8(bytes); // decoding sets the error
    // hasError() is true for invalid input, so the check fails when it equals isValidUtf8().
    fuzzCheck(utf8.hasError() != isValidUtf8(bytes), QStringLiteral("isValidUtf8 and Qt's decoder disagree"));
    const QString decoded = decodeText(bytes);
    commentLinesOf(bytes);
    firstLineOf(bytes);

    const qsizetype lineEnd = decoded.indexOf(u'\n');
    // With no newline, the first three characters become the first line and the whole text is
    // worked on, e.g. "abcdef" gives "abc" and "abcdef". "ab\ncd" gives "ab" and "cd".
    const QString first = lineEnd < 0 ? decoded.left(3) : decoded.left(lineEnd);
    const QString text = lineEnd < 0 ? decoded : decoded.mid(lineEnd + 1);

    const QStringList lines = splitTextLines(text);
    const QList<QStringView> lineViews = splitTextLineViews(text);
    // Lines as strings and as views must match in count and in each line.
    fuzzCheck(lines.size() == lineViews.size(), QStringLiteral("line views and lines differ"));
    for (qsizetype i = 0; i < lines.size(); ++i)
        fuzzCheck(lines[i] == lineViews[i], QStringLiteral("line views and lines differ"));

    // An empty separator skips every call that needs one.
    if (!first.isEmpty()) {
        for (const bool quotes : {false, true}) {
            // Both quote modes are checked; the pieces and views must match one for one.
            const QStringList pieces = breakApartText(text, first, true, quotes, true);
            const QList<QStringView> views = breakApartViews(text, first, quotes);
            fuzzCheck(pieces.size() == views.size(), QStringLiteral("pieces and views differ"));
            for (qsizetype i = 0; i < pieces.size(); ++i)
                fuzzCheck(pieces[i] == views[i], QStringLiteral("pieces and views differ"));
            // The splitter and the calls below are run with no result checked; only a crash or
            // abort would show a problem.
            TextSplitter splitter;
            splitter.breakString = first;
            splitter.baseString = text;
            splitter.doubleQuoteMode = quotes;
            splitter.allowEmptyString = true;
            splitter.breakApart();
            splitter.reverseBreakApart();
        }
        replaceAllText(text, first, QStringLiteral("x"), false);
        removeAllText(text, first);
        mergeIntoList(text, first, QStringLiteral(","), false, false);
        // first.front() exists because first is non-empty here.
        collapseRepeatedChar(text, first.front());
    }
    // Compared with unescaping the raw text rather than the raw text itself, since the input may
    // already hold entities.
    fuzzCheck(unescapeXml(escapeXml(text, false), false) == unescapeXml(text, false),
              QStringLiteral("escaping does not unescape to the same text"));
    keepHexDigits(text);
    foldToAscii(text);
    normalizeQuotes(text);
    stripNonAscii(text);
    shortDateToIso(text, first);
    // A width from 0 to 63 taken from the first line's length, e.g. 70 characters gives 6. The
    // measure callback counts characters as width.
    const int width = int(first.size() % 64);
    compactPathText(text, width, EllipsisKind::Path, [](const QString &shown) { return int(shown.size()); });
    compactPathText(text, width, EllipsisKind::End, [](const QString &shown) { return int(shown.size()); });
    return 0;
}
