/*
 * Normalizes text for the list search, with optional accent folding over Latin-1 and lowercasing
 * of ASCII letters only, and compares a normalized needle against cells. The mapping is one UTF-16
 * unit to one unit, so lengths never change. FindState keeps the row where the next search starts:
 * finish moves it past a hit and resets it after a failed search. FindStepMessage turns a step's
 * outcome into the message shown to the user.
 */
#include "components/find_text.h"

#include <QCoreApplication>

namespace {

// The list search's accent table: Latin-1 letters folded to their base letter, the accent
// and quote characters to an apostrophe. ì, ú, Ì, Ú, ý, ÿ and all others stay.
char16_t FoldAccent(char16_t c)
{
    // Below U+00C0 only the grave accent and U+00B4 (acute accent) change, to an apostrophe.
    if (c < 0x00C0) {
        if (c == u'`' || c == 0x00B4)
            return u'\'';
        return c;
    }
    if (c == 0x2018 || c == 0x2019)
        return u'\'';
    // Above U+00FC nothing folds, so ý, ÿ and all non-Latin-1 characters stay.
    if (c > 0x00FC)
        return c;
    // U+00C0 to U+00C5 all become 'A'. U+00C6 is not in the switch and stays.
    if (c <= 0x00C5)
        return u'A';
    if (c >= 0x00E0 && c <= 0x00E5)
        return u'a';
    switch (c) {
    case 0x00C7:
        return u'C';
    case 0x00E7:
        return u'c';
    case 0x00C8: case 0x00C9: case 0x00CA: case 0x00CB:
        return u'E';
    case 0x00E8: case 0x00E9: case 0x00EA: case 0x00EB:
        return u'e';
    case 0x00CD: case 0x00CE: case 0x00CF:
        return u'I';
    case 0x00ED: case 0x00EE: case 0x00EF:
        return u'i';
    case 0x00D1:
        return u'N';
    case 0x00F1:
        return u'n';
    case 0x00D2: case 0x00D3: case 0x00D4: case 0x00D5: case 0x00D6: case 0x00D8:
        return u'O';
    case 0x00F2: case 0x00F3: case 0x00F4: case 0x00F5: case 0x00F6: case 0x00F8:
        return u'o';
    case 0x00D9: case 0x00DB: case 0x00DC:
        return u'U';
    case 0x00F9: case 0x00FB: case 0x00FC:
        return u'u';
    default:
        return c;
    }
}

char16_t LowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

void NormalizeInto(QStringView text, TFindOptions options, QString &out)
{
    // The output has exactly the input's length, because every unit maps to a single unit;
    // surrogates pass through unchanged.
    out.resize(text.size());
    QChar *data = out.data();
    const bool fold = options.testFlag(foIgnoreAccentedChars);
    const bool lower = !options.testFlag(foCaseSensitive);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (fold)
            c = FoldAccent(c);
        if (lower)
            c = LowerAscii(c);
        data[i] = QChar(c);
    }
}

} // namespace

QString LowerAsciiLetters(QStringView text)
{
    QString out;
    // With empty options nothing folds, and because foCaseSensitive is off, A to Z are lowered.
    NormalizeInto(text, {}, out);
    return out;
}

QString NormalizeFindText(QStringView text, TFindOptions options)
{
    QString out;
    NormalizeInto(text, options, out);
    return out;
}

FindMatcher::FindMatcher(const QString &findText, TFindOptions options)
    : needle_(NormalizeFindText(findText, options)), options_(options)
{
}

bool FindMatcher::matches(QStringView cell) const
{
    // Normalization keeps the length, so a cell shorter than the needle can be rejected before any
    // work is done.
    if (cell.size() < needle_.size())
        return false;
    // buffer_ is overwritten on every call; it is a member, so matches writes through a const
    // method.
    NormalizeInto(cell, options_, buffer_);
    return buffer_.contains(needle_);
}

void FindState::reset()
{
    startPos_ = 0;
    // An oldStartPos_ of -1 marks that no hit has been recorded yet.
    oldStartPos_ = -1;
}

void FindState::refresh(int selectedRow)
{
    // A negative row (nothing selected) starts the search at row 0.
    startPos_ = std::max(selectedRow, 0);
}

void FindState::finish(const Step &step)
{
    switch (step.outcome) {
    case Outcome::Hit:
        // A hit at row 4 makes the next search start at row 5.
        startPos_ = oldStartPos_ = step.row + 1;
        break;
    case Outcome::NotFound:
        // After "not found" the next search starts again from the top.
        reset();
        break;
    case Outcome::NoMoreInstances:
        break; // every further step repeats the message until the start moves
    }
}

QString FindStepMessage(FindState::Outcome outcome, const QString &findText)
{
    switch (outcome) {
    case FindState::Outcome::NotFound:
        return QCoreApplication::translate("TZulListView", "Search string \"%1\" not found.").arg(findText);
    case FindState::Outcome::NoMoreInstances:
        return QCoreApplication::translate("TZulListView", "No more instances of \"%1\" found.").arg(findText);
    case FindState::Outcome::Hit:
        break;
    }
    return {};
}
