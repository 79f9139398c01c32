#include "core/model/document_diff.h"

#include "core/model/fingerprint_document.h"
#include "core/text/sort_compare.h"

#include <utility>

FingerprintIndex::FingerprintIndex(const std::vector<Fingerprint> &fingerprints)
{
    rows_.reserve(fingerprints.size());
    occurrences_.reserve(fingerprints.size());
    for (std::size_t row = 0; row < fingerprints.size(); ++row) {
        std::vector<int> &rows = rows_[fingerprints[row].utf8(FingerprintField::Name)];
        occurrences_.push_back(int(rows.size()));
        rows.push_back(int(row));
    }
}

int FingerprintIndex::find(std::string_view name, int occurrence) const
{
    const auto found = rows_.find(name);
    if (found == rows_.end() || occurrence >= int(found->second.size()))
        return -1;
    return found->second[std::size_t(occurrence)];
}

namespace {

// Control characters as the writer writes them, everything else as it is.
void appendLineSafe(std::string &out, std::string_view text, bool doubleQuotes)
{
    for (const char c : text) {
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
    std::unordered_map<std::string_view, int> available;
    for (const std::string &text : against)
        ++available[text];
    std::vector<std::string> missing;
    for (const std::string &text : from) {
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
    for (int i = 1; i < kFingerprintFieldCount; ++i) {
        const auto field = FingerprintField(i);
        if (before.utf8(field) != after.utf8(field))
            difference.fields.push_back({field, before.value(field), after.value(field)});
    }
    if (before.tests() != after.tests()) {
        const std::vector<std::string> oldTests = testTexts(before.tests());
        const std::vector<std::string> newTests = testTexts(after.tests());
        difference.testsAdded = testsNotIn(newTests, oldTests);
        difference.testsRemoved = testsNotIn(oldTests, newTests);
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

bool isSaveStamp(HeaderField field)
{
    return field == HeaderField::LastUpdated || field == HeaderField::LastEditedBy ||
           field == HeaderField::LastEditedWith;
}

DocumentDiff diffDocuments(const FingerprintDocument *before, const FingerprintDocument *after,
                           const DiffOptions &options)
{
    DocumentDiff diff;
    if (before && after)
        diff.header = compareHeaders(before->header(), after->header(), options);

    const std::vector<Fingerprint> none;
    const std::vector<Fingerprint> &oldList = before ? before->fingerprints() : none;
    const std::vector<Fingerprint> &newList = after ? after->fingerprints() : none;
    const FingerprintIndex oldIndex(oldList);
    const FingerprintIndex newIndex(newList);

    // Found in the old list's order, then the new names; only these few are sorted, which
    // orders them as sorting every name of both files would.
    std::vector<FingerprintDifference> found;
    for (std::size_t row = 0; row < oldList.size(); ++row) {
        const Fingerprint &old = oldList[row];
        const int match = newIndex.find(old.utf8(FingerprintField::Name), oldIndex.occurrenceOf(int(row)));
        if (match < 0) {
            found.push_back({FingerprintDifference::Kind::Removed, old.name(), {}, {}, {}, false});
        } else if (!(old == newList[std::size_t(match)])) {
            FingerprintDifference difference = compareFingerprints(old, newList[std::size_t(match)]);
            if (!showsNothing(difference))
                found.push_back(std::move(difference));
        }
    }
    for (std::size_t row = 0; row < newList.size(); ++row) {
        const Fingerprint &now = newList[row];
        if (oldIndex.find(now.utf8(FingerprintField::Name), newIndex.occurrenceOf(int(row))) < 0)
            found.push_back({FingerprintDifference::Kind::Added, now.name(), {}, {}, {}, false});
    }

    std::vector<QString> names;
    names.reserve(found.size());
    for (const FingerprintDifference &difference : found)
        names.push_back(difference.name);
    diff.fingerprints.reserve(found.size());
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
        appendShownName(out, utf8View(difference.name.toUtf8()));
        out += '\n';
        for (const FieldChange &change : difference.fields) {
            out.append("    ");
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
