#pragma once

#include <QString>

#include <vector>

class FingerprintDocument;

// One fingerprint of the merged document that needs a person: its name there and why.
struct MergeConflict {
    QString name;
    QString reason;
};

struct MergeResult {
    // A category that differs stops the merge before anything is changed.
    bool stopped = false;
    QString stopReason;
    // In the order of the list; a header attribute is named "@ ATTRIBUTE".
    std::vector<MergeConflict> conflicts;

    bool clean() const { return !stopped && conflicts.empty(); }
};

// THEIRS's text appended to the name of their version of a conflicting fingerprint.
inline constexpr QLatin1StringView kTheirsSuffix(" (theirs)");

// Three-way merge of fingerprint documents by name, into ours (whose comment lines stay). A
// null base stands for a file that did not exist: everything was added on both sides.
// - A fingerprint changed, added or deleted on one side only takes that side; changed the
//   same way on both, it is taken once.
// - Changed differently on both sides, it is merged field by field (a field changed on one
//   side takes that side; Last Updated changed on both takes the later date) and its tests
//   as sets (additions and removals of both sides, in OURS's order, then THEIRS's additions).
//   A field changed differently on both sides is a conflict.
// - Deleted on one side and changed on the other is a conflict.
// - A conflict keeps OURS's version under its name and THEIRS's version under the name
//   followed by kTheirsSuffix (numbered when that name is taken); both are listed.
// - Header: last_updated is the later of the two, last_edited_by and last_edited_with follow
//   it when both sides changed them; created and author are merged like fields (a conflict
//   keeps OURS's value and is listed). A category that is not the same in all three stops.
// ours must be in the editor's order, as the reader leaves every file; fingerprints that come
// from THEIRS are put where the editor's sort puts them.
MergeResult mergeDocuments(FingerprintDocument &ours, const FingerprintDocument *base,
                           const FingerprintDocument &theirs);
