/*
 * Normalises texts for the list search and steps through rows. FindMatcher folds its search text
 * once and folds each cell into a reused buffer before a substring test, so both sides pass
 * through the same per-character mapping. FindState::search scans without changing state; finish
 * then moves the positions, and findStepMessage words a step without a hit.
 */
#include "core/text/find_text.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The list search's accent table for U+00C0 to U+00FF, eight characters a group; a dot
// keeps the character (Æ, Ì, Ð, ×, Ú, Ý, Þ, ß and their lower-case kin are not folded).
constexpr char16_t kLatin1Fold[] = u"AAAAAA.C"
                                   u"EEEE.III"
                                   u".NOOOOO."
                                   u"OU.UU..."
                                   u"aaaaaa.c"
                                   u"eeee.iii"
                                   u".nooooo."
                                   u"ou.uu...";
static_assert(std::size(kLatin1Fold) == 64 + 1);

// Latin-1 letters to their base letter; the accent and quote characters to an apostrophe.
char16_t foldAccent(char16_t c)
{
    if (c >= 0x00C0 && c <= 0x00FF) {
        const char16_t folded = kLatin1Fold[c - 0x00C0];
        return folded == u'.' ? c : folded;
    }
    if (c == u'`' || c == 0x00B4 || c == 0x2018 || c == 0x2019)
        return u'\'';
    return c;
}

char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

void normalizeInto(QStringView text, FindOptions options, QString &out)
{
    // Every mapping is one character to one, so the output keeps the input's length and positions
    // line up.
    out.resize(text.size());
    QChar *data = out.data();
    const bool fold = options.testFlag(FindOption::IgnoreAccentedChars);
    const bool lower = !options.testFlag(FindOption::CaseSensitive);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (fold)
            c = foldAccent(c);
        if (lower)
            c = lowerAscii(c);
        data[i] = QChar(c);
    }
}

} // namespace

QString lowerAsciiLetters(QStringView text)
{
    QString out;
    // Empty options mean not case-sensitive and no accent folding, so only A to Z are lowered.
    normalizeInto(text, {}, out);
    return out;
}

QString normalizeFindText(QStringView text, FindOptions options)
{
    QString out;
    normalizeInto(text, options, out);
    return out;
}

FindMatcher::FindMatcher(const QString &findText, FindOptions options)
    : needle_(normalizeFindText(findText, options)), options_(options)
{
}

bool FindMatcher::matches(QStringView cell) const
{
    // Folding never changes length, so a cell shorter than the needle cannot hold it and is
    // skipped without normalising.
    if (cell.size() < needle_.size())
        return false;
    normalizeInto(cell, options_, buffer_);
    return buffer_.contains(needle_);
}

void FindState::reset()
{
    startPos_ = 0;
    oldStartPos_ = -1;
}

void FindState::refresh(int selectedRow)
{
    // Only the start moves; oldStartPos_ stays, so after an earlier hit a fruitless search still
    // reports NoMoreInstances.
    startPos_ = std::max(selectedRow, 0);
}

void FindState::finish(const Step &step)
{
    switch (step.outcome) {
    case Outcome::Hit:
        // A hit at row 4 sets both positions to 5; once oldStartPos_ is no longer -1, a later
        // search without a hit reports NoMoreInstances rather than NotFound.
        startPos_ = oldStartPos_ = step.row + 1;
        break;
    case Outcome::NotFound:
        reset();
        break;
    case Outcome::NoMoreInstances:
        break; // every further step repeats the message until the start moves
    }
}

QString findStepMessage(FindState::Outcome outcome, const QString &findText)
{
    switch (outcome) {
    case FindState::Outcome::NotFound:
        return QCoreApplication::translate("ListView", "Search string \"%1\" not found.").arg(findText);
    case FindState::Outcome::NoMoreInstances:
        return QCoreApplication::translate("ListView", "No more instances of \"%1\" found.").arg(findText);
    case FindState::Outcome::Hit:
        break;
    }
    return {};
}
