#pragma once

#include "core/model/fingerprint.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FingerprintDocument;

// Pairs the fingerprints of another list with these by name (exact, case-sensitive). A file
// may hold several fingerprints of one name: the k-th of them in the other list's order pairs
// with the k-th of that name here.
class FingerprintPairing {
public:
    explicit FingerprintPairing(const std::vector<Fingerprint> &fingerprints);

    // The row here that pairs with the other list's next fingerprint of this name (asked in
    // that list's order), or -1 when none is left.
    int pair(std::string_view name);
    // Whether pair() has given this row.
    bool paired(int row) const { return paired_[std::size_t(row)]; }

private:
    std::unordered_map<std::string_view, int> next_; // the next row of each name still to give
    std::vector<int> sameName_;                      // the row after each row with its name, or -1
    std::vector<bool> paired_;
};

// The same as a == b, faster where most pairs are equal: texts are compared without being
// measured first.
bool sameFingerprint(const Fingerprint &a, const Fingerprint &b);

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
