/*
 * Compares two fingerprint documents by name and renders the result as text. FingerprintPairing
 * indexes the new list by name and chains the rows of a repeated name in order, so diffDocuments
 * can pair each old fingerprint with the next unpaired new one of its name. Old fingerprints left
 * unpaired count as removed, and unpaired new ones count as added. Paired fingerprints are first
 * tested with the fast sameFingerprint; only those that differ go through compareFingerprints,
 * which lists changed fields and the tests added or removed by their testText. diffText then
 * writes the header changes and the sorted differences one line at a time.
 */
#include "core/model/document_diff.h"

#include "core/model/fingerprint_document.h"
#include "core/text/sort_compare.h"

#include <algorithm>
#include <cstring>
#include <utility>

FingerprintPairing::FingerprintPairing(const std::vector<Fingerprint> &fingerprints)
    : sameName_(fingerprints.size(), -1), paired_(fingerprints.size(), false)
{
    next_.reserve(fingerprints.size());
    // The last row of each repeated name so far, to chain the next one to it.
    std::unordered_map<std::string_view, int> last;
    for (std::size_t row = 0; row < fingerprints.size(); ++row) {
        // next_ keeps the first row of each name; a later row of that name is not inserted and is
        // chained after the previous one instead.
        const auto [found, inserted] = next_.try_emplace(fingerprints[row].utf8(FingerprintField::Name), int(row));
        if (inserted)
            continue;
        // On the second row of a name, the chain starts from the first row. Example: with rows 0,
        // 2 and 5 named "a", row 2 sets sameName_[0]=2, row 5 sets sameName_[2]=5, and
        // sameName_[5] stays -1.
        const auto [previous, first] = last.try_emplace(found->first, found->second);
        sameName_[std::size_t(previous->second)] = int(row);
        previous->second = int(row);
    }
}

int FingerprintPairing::pair(std::string_view name)
{
    const auto found = next_.find(name);
    if (found == next_.end() || found->second < 0)
        return -1;
    const int row = found->second;
    // Moves on to the next row of the name. For rows 0, 2 and 5 of "a", calls return 0, 2, 5 and
    // then -1.
    found->second = sameName_[std::size_t(row)];
    paired_[std::size_t(row)] = true;
    return row;
}

namespace {

// An empty text is stored as null.
bool sameText(const char *a, const char *b)
{
    // a == b holds when both are null (two empty texts); a null text and a non-null one differ.
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

bool sameTest(const TestData &a, const TestData &b)
{
    if (a.category() != b.category())
        return false;
    // Every slot up to kMaxTestSlots is compared, including slots the category does not use.
    for (std::size_t i = 0; i < std::size_t(kMaxTestSlots); ++i) {
        if (!sameText(a.attributeUtf8(i).data(), b.attributeUtf8(i).data()))
            return false;
    }
    return true;
}

// Control characters as the writer writes them, everything else as it is.
void appendLineSafe(std::string &out, std::string_view text, bool doubleQuotes)
{
    for (const char c : text) {
        // The unsigned cast keeps UTF-8 bytes above 0x7F out of this branch; e.g. a newline
        // becomes &#10;.
        if (static_cast<unsigned char>(c) < 0x20) {
            out.append("&#");
            out.append(std::to_string(int(c)));
            out += ';';
        } else {
            out += c;
            if (c == '"' && doubleQuotes)
                out += '"';
        }
    }
}

std::vector<std::string> testTexts(const TestDataList &tests)
{
    std::vector<std::string> texts;
    texts.reserve(tests.size());
    for (const TestData &test : tests)
        texts.push_back(testText(test));
    return texts;
}

// The tests of `from` that `against` does not hold, counting repeated tests.
std::vector<std::string> testsNotIn(const std::vector<std::string> &from, const std::vector<std::string> &against)
{
    // Each text in `against` can be used up once. Example: from {A,A,B} against {A} gives missing
    // {A,B}.
    std::unordered_map<std::string_view, int> available;
    for (const std::string &text : against)
        ++available[text];
    std::vector<std::string> missing;
    for (const std::string &text : from) {
        // operator[] adds an entry of 0 for a text not seen in `against`, so that text counts as
        // missing.
        int &count = available[text];
        if (count > 0)
            --count;
        else
            missing.push_back(text);
    }
    return missing;
}

// Empty fields and no test changes when the two differ in nothing the comparison shows.
FingerprintDifference compareFingerprints(const Fingerprint &before, const Fingerprint &after)
{
    FingerprintDifference difference;
    difference.name = before.name();
    // The loop starts at 1, so field 0 is never listed as a changed field.
    for (int i = 1; i < kFingerprintFieldCount; ++i) {
        const auto field = FingerprintField(i);
        if (before.utf8(field) != after.utf8(field))
            difference.fields.push_back({field, before.value(field), after.value(field)});
    }
    // The test texts are built only when the lists differ.
    if (before.tests() != after.tests()) {
        const std::vector<std::string> oldTests = testTexts(before.tests());
        const std::vector<std::string> newTests = testTexts(after.tests());
        difference.testsAdded = testsNotIn(newTests, oldTests);
        difference.testsRemoved = testsNotIn(oldTests, newTests);
        // The tests count as reordered only when neither side has a test the other lacks but the
        // ordered text lists still differ.
        difference.testsReordered =
            difference.testsAdded.empty() && difference.testsRemoved.empty() && oldTests != newTests;
    }
    return difference;
}

bool showsNothing(const FingerprintDifference &difference)
{
    return difference.fields.empty() && difference.testsAdded.empty() && difference.testsRemoved.empty() &&
           !difference.testsReordered;
}

std::vector<HeaderChange> compareHeaders(const DocumentHeader &before, const DocumentHeader &after,
                                         const DiffOptions &options)
{
    std::vector<HeaderChange> changes;
    if (before.category != after.category)
        changes.push_back(
            {QStringLiteral("category"), infoOf(before.category).keyText(), infoOf(after.category).keyText()});
    for (const HeaderAttribute &attribute : headerAttributes()) {
        // Save stamps change on every save, so they are left out unless asked for.
        if (isSaveStamp(attribute.field) && !options.withStamps)
            continue;
        const QString &old = before.text(attribute.field);
        const QString &now = after.text(attribute.field);
        if (old != now)
            changes.push_back({QString::fromLatin1(attribute.name), old, now});
    }
    return changes;
}

void appendQuoted(std::string &out, const QString &value)
{
    // A QString is shown the same way as a test value, through its UTF-8 bytes.
    appendShownValue(out, utf8View(value.toUtf8()));
}

} // namespace

void appendShownValue(std::string &out, std::string_view value)
{
    out += '"';
    appendLineSafe(out, value, true);
    out += '"';
}

void appendShownName(std::string &out, std::string_view name)
{
    appendLineSafe(out, name, false);
}

std::string testText(const TestData &test)
{
    std::string text;
    forEachWrittenAttribute(test, test.info(), [&text](std::string_view name, std::string_view value) {
        if (!text.empty())
            text += ' ';
        text.append(name);
        text += '=';
        appendShownValue(text, value);
    });
    return text;
}

bool sameFingerprint(const Fingerprint &a, const Fingerprint &b)
{
    for (int i = 0; i < kFingerprintFieldCount; ++i) {
        if (!sameText(a.utf8(FingerprintField(i)).data(), b.utf8(FingerprintField(i)).data()))
            return false;
    }
    return std::equal(a.tests().begin(), a.tests().end(), b.tests().begin(), b.tests().end(), sameTest);
}

bool isSaveStamp(HeaderField field)
{
    return field == HeaderField::LastUpdated || field == HeaderField::LastEditedBy ||
           field == HeaderField::LastEditedWith;
}

DocumentDiff diffDocuments(const FingerprintDocument *before, const FingerprintDocument *after,
                           const DiffOptions &options)
{
    DocumentDiff diff;
    // Headers are compared only when both documents exist.
    if (before && after)
        diff.header = compareHeaders(before->header(), after->header(), options);

    // A null document acts as an empty list, so every fingerprint of the other side is added or
    // removed.
    const std::vector<Fingerprint> none;
    const std::vector<Fingerprint> &oldList = before ? before->fingerprints() : none;
    const std::vector<Fingerprint> &newList = after ? after->fingerprints() : none;
    FingerprintPairing newRows(newList);

    // Found in the old list's order, then the new names; only these few are sorted, which
    // orders them as sorting every name of both files would.
    std::vector<FingerprintDifference> found;
    for (const Fingerprint &old : oldList) {
        // Asking in old-list order pairs the k-th old fingerprint of a name with the k-th new one.
        const int match = newRows.pair(old.utf8(FingerprintField::Name));
        if (match < 0) {
            found.push_back({FingerprintDifference::Kind::Removed, old.name(), {}, {}, {}, false});
        } else if (!sameFingerprint(old, newList[std::size_t(match)])) {
            FingerprintDifference difference = compareFingerprints(old, newList[std::size_t(match)]);
            // Pairs that differ only in ways the comparison does not show are dropped.
            if (!showsNothing(difference))
                found.push_back(std::move(difference));
        }
    }
    // Rows that pair() never gave are the added fingerprints, taken in new-list order.
    for (std::size_t row = 0; row < newList.size(); ++row) {
        if (!newRows.paired(int(row)))
            found.push_back({FingerprintDifference::Kind::Added, newList[row].name(), {}, {}, {}, false});
    }

    std::vector<QString> names;
    names.reserve(found.size());
    for (const FingerprintDifference &difference : found)
        names.push_back(difference.name);
    diff.fingerprints.reserve(found.size());
    // Each difference is moved out once, in the index order that sortOrder returns.
    for (const int index : sortOrder(names, true))
        diff.fingerprints.push_back(std::move(found[std::size_t(index)]));
    return diff;
}

std::string diffText(const DocumentDiff &diff)
{
    std::string out;
    for (const HeaderChange &change : diff.header) {
        out.append("@ ");
        out.append(utf8View(change.attribute.toUtf8()));
        out.append(": ");
        appendQuoted(out, change.before);
        out.append(" -> ");
        appendQuoted(out, change.after);
        out += '\n';
    }
    for (const FingerprintDifference &difference : diff.fingerprints) {
        switch (difference.kind) {
        case FingerprintDifference::Kind::Added:
            out.append("+ ");
            break;
        case FingerprintDifference::Kind::Removed:
            out.append("- ");
            break;
        case FingerprintDifference::Kind::Changed:
            out.append("~ ");
            break;
        }
        // The name is written without quotes, unlike values.
        appendShownName(out, utf8View(difference.name.toUtf8()));
        out += '\n';
        for (const FieldChange &change : difference.fields) {
            out.append("    ");
            // The field's enum value indexes its column caption.
            out.append(kFingerprintColumns[std::size_t(change.field)].caption);
            out.append(": ");
            appendQuoted(out, change.before);
            out.append(" -> ");
            appendQuoted(out, change.after);
            out += '\n';
        }
        for (const std::string &test : difference.testsAdded) {
            out.append("    + ");
            out.append(test);
            out += '\n';
        }
        for (const std::string &test : difference.testsRemoved) {
            out.append("    - ");
            out.append(test);
            out += '\n';
        }
        if (difference.testsReordered)
            out.append("    tests reordered\n");
    }
    return out;
}
