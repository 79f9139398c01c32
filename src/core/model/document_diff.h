#pragma once

#include "core/model/fingerprint.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FingerprintDocument;

// Finds a document's fingerprints by name (exact, case-sensitive). A file may hold several
// fingerprints of one name: the k-th of them in list order pairs with the k-th of that name
// in another document.
class FingerprintIndex {
public:
    explicit FingerprintIndex(const std::vector<Fingerprint> &fingerprints);

    // The row of the occurrence-th fingerprint named name (0 = first), or -1.
    int find(std::string_view name, int occurrence) const;
    // How many fingerprints before this row share its name.
    int occurrenceOf(int row) const { return occurrences_[std::size_t(row)]; }

private:
    std::unordered_map<std::string_view, std::vector<int>> rows_;
    std::vector<int> occurrences_;
};

// A value as the comparison shows it: in double quotes, a double quote inside doubled, and
// control characters as the writer writes them (&#10;), so that one value stays on one line.
void appendShownValue(std::string &out, std::string_view value);
// A name as the comparison shows it: as it is, but control characters as in a value.
void appendShownName(std::string &out, std::string_view name);
// A test as it is written in the file: its attributes as name="value" pairs, in writing
// order, separated by one blank; values shown as appendShownValue() does. Two tests are the
// same test when these texts are equal.
std::string testText(const TestData &test);

struct FieldChange {
    FingerprintField field;
    QString before;
    QString after;
};

struct FingerprintDifference {
    enum class Kind { Added, Removed, Changed };
    Kind kind = Kind::Changed;
    QString name;
    std::vector<FieldChange> fields;       // in column order
    std::vector<std::string> testsAdded;   // testText(), in the new list's order
    std::vector<std::string> testsRemoved; // testText(), in the old list's order
    bool testsReordered = false;           // the same tests in another order
};

struct HeaderChange {
    QString attribute; // "category" for the root element, else the attribute's name
    QString before;
    QString after;
};

struct DocumentDiff {
    std::vector<HeaderChange> header;
    std::vector<FingerprintDifference> fingerprints; // in the order the editor sorts the list

    bool isEmpty() const { return header.empty() && fingerprints.empty(); }
};

// The header attributes every save rewrites: last_updated, last_edited_by, last_edited_with.
bool isSaveStamp(HeaderField field);

// The stamps are left out unless withStamps is set.
struct DiffOptions {
    bool withStamps = false;
};

// Compares two documents by fingerprint name. A null document stands for an absent file:
// every fingerprint of the other one is added (or removed) and no header is compared.
DocumentDiff diffDocuments(const FingerprintDocument *before, const FingerprintDocument *after,
                           const DiffOptions &options = {});

// The differences as lines ending in LF:
//   @ ATTRIBUTE: "old" -> "new"
//   + NAME / - NAME / ~ NAME, then four-space indented FIELD: "old" -> "new", + TEST, - TEST
//   and "tests reordered" lines.
std::string diffText(const DocumentDiff &diff);
