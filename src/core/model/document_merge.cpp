/*
 * Performs a three-way merge of fingerprint lists by name, writing the result into OURS in place.
 * Merger refuses to start when the categories differ. Otherwise it merges the header attribute by
 * attribute, walks OURS's rows pairing each with its base and THEIRS versions by name, then
 * handles THEIRS's unpaired rows. Decisions that change the set of rows (removals, additions and
 * conflict copies) are only collected during the walk and carried out together in finish. Fields
 * are merged with mergeText, and tests with per-text occurrence counts.
 */
#include "core/model/document_merge.h"

#include "core/model/document_diff.h"
#include "core/model/fingerprint_document.h"
#include "core/text/sort_compare.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The value both sides agree on or the one side changed; none when both changed it
// differently.
template <typename Text> std::optional<Text> mergeText(const Text &base, const Text &ours, const Text &theirs)
{
    // For example, base "a", ours "b", theirs "a" gives "b"; base "a", ours "a", theirs "c" gives
    // "c"; base "a", ours "b", theirs "c" gives none.
    if (ours == theirs || base == theirs)
        return ours;
    if (base == ours)
        return theirs;
    return std::nullopt;
}

// Whether THEIRS's date is later than OURS's (a tie is OURS's); none when either is no date
// as the list reads dates.
std::optional<bool> theirsIsLater(const QString &ours, const QString &theirs)
{
    const std::optional<double> oursDate = sortDateTimeValue(ours);
    const std::optional<double> theirsDate = sortDateTimeValue(theirs);
    if (!oursDate || !theirsDate)
        return std::nullopt;
    return *theirsDate > *oursDate;
}

QString shownValue(const QString &value)
{
    std::string shown;
    appendShownValue(shown, utf8View(value.toUtf8()));
    return QString::fromStdString(shown);
}

// How often a test occurs in the merge of three lists that hold it base, ours and theirs
// times: for tests that occur once this is set arithmetic.
int mergedCount(int base, int ours, int theirs)
{
    // Worked cases: base 1, ours 2, theirs 0 reaches the last line, giving 2 + 0 - 1 = 1. Base 0,
    // ours 1, theirs 2 takes the larger, 2. Base 2, ours 1, theirs 0 takes the smaller, 0.
    if (ours == base)
        return theirs;
    if (theirs == base || ours == theirs)
        return ours;
    if (ours > base && theirs > base)
        return std::max(ours, theirs);
    if (ours < base && theirs < base)
        return std::min(ours, theirs);
    return std::max(0, ours + theirs - base);
}

// Tests merged as sets: the tests of OURS in their order, then THEIRS's additions.
TestDataList mergeTests(const TestDataList &base, const TestDataList &ours, const TestDataList &theirs)
{
    const std::array<const TestDataList *, 3> lists{&base, &ours, &theirs};
    std::array<std::vector<std::string>, 3> texts;
    // The map keys are views into texts. Each side's vector is complete before views into it are
    // taken, so the strings stay in place. Equal test texts from different sides share one count
    // triple.
    std::unordered_map<std::string_view, std::array<int, 3>> counts;
    for (std::size_t side = 0; side < lists.size(); ++side) {
        for (const TestData &test : *lists[side])
            texts[side].push_back(testText(test));
        for (const std::string &text : texts[side])
            ++counts[text][side];
    }
    std::unordered_map<std::string_view, int> wanted;
    for (const auto &[text, count] : counts)
        wanted[text] = mergedCount(count[0], count[1], count[2]);

    // Base (side 0) is never emitted. OURS is walked first, then THEIRS, and each test is kept
    // while its wanted count lasts. For example, base {A, B}, ours {B, C}, theirs {A, B, D} gives
    // {B, C, D}.
    TestDataList merged;
    for (std::size_t side = 1; side < lists.size(); ++side) {
        for (std::size_t i = 0; i < texts[side].size(); ++i) {
            int &left = wanted[texts[side][i]];
            if (left > 0) {
                --left;
                merged.push_back((*lists[side])[i]);
            }
        }
    }
    return merged;
}

// Merges the fields of ours and theirs into merged; returns the captions of the fields both
// sides changed differently.
QStringList mergeFields(Fingerprint &merged, const Fingerprint &base, const Fingerprint &ours,
                        const Fingerprint &theirs)
{
    QStringList conflicting;
    // Index 0 is skipped, so merged keeps OURS's value there. Because merged starts as OURS, only
    // fields that take another value are written.
    for (int i = 1; i < kFingerprintFieldCount; ++i) {
        const auto field = FingerprintField(i);
        std::optional<std::string_view> value = mergeText(base.utf8(field), ours.utf8(field), theirs.utf8(field));
        // A Last Updated conflict is settled by the later date, and a tie keeps OURS's value. An
        // unreadable date on either side leaves it a conflict.
        if (!value && field == FingerprintField::LastUpdated) {
            if (const auto later = theirsIsLater(ours.value(field), theirs.value(field)))
                value = *later ? theirs.utf8(field) : ours.utf8(field);
        }
        if (!value)
            conflicting.append(QString::fromLatin1(kFingerprintColumns[std::size_t(i)].caption));
        else if (*value != ours.utf8(field))
            merged.setUtf8(field, *value);
    }
    return conflicting;
}

// Merges into ours_ in place. The rows to remove, the fingerprints to add and the conflicts are
// gathered during the walk and applied only in finish, so row numbers stay valid throughout.
class Merger {
public:
    // A null base becomes the empty kNone list and a header carrying OURS's category, so the
    // category check passes and every fingerprint counts as added. baseRows_ and theirsRows_ are
    // declared after base_ and theirs_, so those references are bound before the pairings are
    // built from them.
    Merger(FingerprintDocument &ours, const FingerprintDocument *base, const FingerprintDocument &theirs)
        : ours_(ours), base_(base ? base->fingerprints() : kNone), theirs_(theirs.fingerprints()),
          baseHeader_(base ? base->header() : DocumentHeader{ours.category(), {}, {}, {}, {}, {}}),
          theirsHeader_(theirs.header()), baseRows_(base_), theirsRows_(theirs_)
    {
    }

    MergeResult run()
    {
        MergeResult result;
        const Category category = ours_.category();
        // This check comes before any write, so a stopped merge leaves OURS untouched.
        if (baseHeader_.category != category || theirsHeader_.category != category) {
            result.stopped = true;
            result.stopReason = QStringLiteral("the category differs: base %1, ours %2, theirs %3")
                                    .arg(infoOf(baseHeader_.category).keyText(), infoOf(category).keyText(),
                                         infoOf(theirsHeader_.category).keyText());
            return result;
        }
        mergeHeader(result.conflicts);
        for (int row = 0; row < ours_.count(); ++row)
            mergeOurs(row);
        for (std::size_t row = 0; row < theirs_.size(); ++row)
            mergeTheirsOnly(int(row));
        finish(result.conflicts);
        return result;
    }

private:
    enum class Kind { Fields, AddedFields, DeletedInOurs, DeletedInTheirs };
    struct Conflict {
        Kind kind;
        QString name;
        QStringList fields;
        const Fingerprint *theirs; // their version, kept under another name; may be null
    };

    void mergeHeader(std::vector<MergeConflict> &conflicts)
    {
        DocumentHeader merged = ours_.header();
        // `later` compares the Last Updated values of OURS and THEIRS. When both dates parse, it
        // decides Last Updated even if only one side changed it. Save stamps changed differently
        // follow it, keeping OURS's value on a tie or an unreadable date.
        const std::optional<bool> later = theirsIsLater(merged.lastUpdated, theirsHeader_.lastUpdated);
        for (const HeaderAttribute &attribute : headerAttributes()) {
            const QString &ours = ours_.header().text(attribute.field);
            const QString &theirs = theirsHeader_.text(attribute.field);
            std::optional<QString> value = mergeText(baseHeader_.text(attribute.field), ours, theirs);
            if (attribute.field == HeaderField::LastUpdated && later)
                value = *later ? theirs : ours;
            else if (!value && isSaveStamp(attribute.field))
                value = later.value_or(false) ? theirs : ours;
            // A conflicting attribute keeps OURS's value, since merged began as a copy of OURS's
            // header.
            if (value) {
                merged.text(attribute.field) = *value;
            } else {
                conflicts.push_back({QStringLiteral("@ ") + QString::fromLatin1(attribute.name),
                                     QStringLiteral("changed differently on both sides; ours %1 kept, theirs %2")
                                         .arg(shownValue(ours), shownValue(theirs))});
            }
        }
        ours_.setHeader(merged);
    }

    // Asked first for OURS's fingerprints in order, then for THEIRS's that OURS has not.
    const Fingerprint *baseOf(std::string_view name)
    {
        const int row = baseRows_.pair(name);
        return row < 0 ? nullptr : &base_[std::size_t(row)];
    }

    void mergeOurs(int row)
    {
        const Fingerprint &ours = ours_.at(row);
        const std::string_view name = ours.utf8(FingerprintField::Name);
        const Fingerprint *base = baseOf(name);
        const int theirsRow = theirsRows_.pair(name);
        // When THEIRS lacks the fingerprint: if it is unchanged since base, THEIRS deleted it and
        // it goes. If OURS changed it, that is a conflict and OURS's version is kept. Without a
        // base, OURS added it and it stays.
        if (theirsRow < 0) {
            if (base && sameFingerprint(*base, ours))
                removed_.push_back(row);
            else if (base)
                conflicts_.push_back({Kind::DeletedInTheirs, ours.name(), {}, nullptr});
            return;
        }
        const Fingerprint &theirs = theirs_[std::size_t(theirsRow)];
        // Nothing is taken when both sides agree or THEIRS left it as in base. When only THEIRS
        // changed it, THEIRS's version replaces the row.
        if (sameFingerprint(ours, theirs) || (base && sameFingerprint(*base, theirs)))
            return;
        if (base && sameFingerprint(*base, ours)) {
            ours_.at(row) = theirs;
            return;
        }
        mergeBothChanged(row, base, theirs);
    }

    void mergeBothChanged(int row, const Fingerprint *base, const Fingerprint &theirs)
    {
        const Fingerprint &ours = ours_.at(row);
        const Fingerprint empty;
        Fingerprint merged = ours;
        const QStringList conflicting = mergeFields(merged, base ? *base : empty, ours, theirs);
        // Any field conflict keeps OURS's whole fingerprint, with its tests unmerged, and records
        // THEIRS's version for nameConflicts. Without a base, both sides added it.
        if (!conflicting.isEmpty()) {
            conflicts_.push_back({base ? Kind::Fields : Kind::AddedFields, ours.name(), conflicting, &theirs});
            return;
        }
        merged.tests() = mergeTests(base ? base->tests() : empty.tests(), ours.tests(), theirs.tests());
        ours_.at(row) = std::move(merged);
    }

    void mergeTheirsOnly(int row)
    {
        // Rows already paired with an OURS fingerprint were handled by mergeOurs.
        if (theirsRows_.paired(row))
            return;
        const Fingerprint &theirs = theirs_[std::size_t(row)];
        const Fingerprint *base = baseOf(theirs.utf8(FingerprintField::Name));
        // A fingerprint only in THEIRS: with no base, THEIRS added it. A base that differs means
        // OURS deleted it while THEIRS changed it. An unchanged base means OURS deleted it, and
        // nothing happens.
        if (!base)
            added_.push_back(theirs);
        else if (!sameFingerprint(*base, theirs))
            conflicts_.push_back({Kind::DeletedInOurs, theirs.name(), {}, &theirs});
    }

    // The name for their version of a conflict: the name and kTheirsSuffix, numbered when
    // the merged list already holds that name.
    static QString theirsName(const QString &name, std::unordered_set<std::string> &taken)
    {
        QString candidate = name + kTheirsSuffix;
        // For example, when "A (theirs)" is taken, "A" gets "A (theirs 2)". Each result is added
        // to taken, so a later conflict cannot receive it.
        for (int number = 2; taken.count(candidate.toStdString()) > 0; ++number)
            candidate = QStringLiteral("%1 (theirs %2)").arg(name).arg(number);
        taken.insert(candidate.toStdString());
        return candidate;
    }

    static QString reasonOf(const Conflict &conflict)
    {
        switch (conflict.kind) {
        case Kind::Fields:
            return conflict.fields.join(QLatin1StringView(", ")) + QStringLiteral(" changed differently on both sides");
        case Kind::AddedFields:
            return QStringLiteral("added on both sides with different ") +
                   conflict.fields.join(QLatin1StringView(", "));
        case Kind::DeletedInOurs:
            return QStringLiteral("deleted in ours, changed in theirs");
        case Kind::DeletedInTheirs:
            return QStringLiteral("changed in ours, deleted in theirs");
        }
        return {};
    }

    void finish(std::vector<MergeConflict> &lines)
    {
        // The order matters. Removing first keeps the removed names out of the taken set, and
        // nameConflicts appends THEIRS's copies to added_ before insertAdded places them along
        // with the other additions.
        ours_.removeFingerprints(removed_);
        nameConflicts(lines);
        if (!added_.empty())
            insertAdded();
    }

    // Puts the added fingerprints where sorting the whole list would put them. OURS is in
    // the editor's order already, so only they are sorted, and each one is placed after the
    // last row that does not sort after it, as the stable sort of the editor does.
    void insertAdded()
    {
        const SortKeyFactory factory;
        std::vector<QString> names;
        names.reserve(added_.size());
        for (const Fingerprint &fingerprint : added_)
            names.push_back(fingerprint.name());
        // References into an unordered_map survive rehashing, so a key returned by keyOf stays
        // valid while later calls insert.
        std::unordered_map<int, SortKey> rowKeys; // the few rows the search looks at
        const auto keyOf = [&](int row) -> const SortKey & {
            auto found = rowKeys.find(row);
            if (found == rowKeys.end())
                found = rowKeys.emplace(row, factory.make(ours_.at(row).name())).first;
            return found->second;
        };

        const int kept = ours_.count();
        std::vector<int> order; // new row -> old row, the added ones after the kept ones
        order.reserve(std::size_t(kept) + added_.size());
        int next = 0;
        for (const int index : sortOrder(names, true, factory)) {
            const SortKey key = factory.make(names[std::size_t(index)]);
            // Binary search for the first kept row that sorts after the key. It starts at next
            // because the added names arrive in sorted order. An equal key goes after the existing
            // row.
            int low = next;
            int high = kept;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (factory.compare(key, keyOf(middle)) < 0)
                    high = middle;
                else
                    low = middle + 1;
            }
            // Worked example: kept {B, D} and added {C, A} give order {3, 0, 2, 1}, that is A, B,
            // C, D, with C at old row 2 and A at old row 3.
            for (; next < low; ++next)
                order.push_back(next);
            order.push_back(kept + index);
        }
        for (; next < kept; ++next)
            order.push_back(next);

        // Appending first gives each added fingerprint the old row kept + index, which are the
        // numbers order refers to.
        ours_.beginReset();
        for (Fingerprint &fingerprint : added_)
            ours_.append(std::move(fingerprint));
        ours_.reorder(order);
        ours_.endReset();
    }

    // Lists the conflicts in the order of the list and adds their versions under their names.
    void nameConflicts(std::vector<MergeConflict> &lines)
    {
        std::unordered_set<std::string> taken;
        // Names are gathered only when some conflict will add a copy under a new name.
        if (std::any_of(conflicts_.begin(), conflicts_.end(), [](const Conflict &c) { return c.theirs; })) {
            for (const Fingerprint &fingerprint : ours_.fingerprints())
                taken.emplace(fingerprint.utf8(FingerprintField::Name));
            for (const Fingerprint &fingerprint : added_)
                taken.emplace(fingerprint.utf8(FingerprintField::Name));
        }
        std::vector<QString> names;
        for (const Conflict &conflict : conflicts_)
            names.push_back(conflict.name);
        // Conflicts are listed sorted by name. A DeletedInOurs conflict has no OURS row, so only
        // its copy is listed; the other kinds list both the kept row and the copy.
        for (const int index : sortOrder(names, true)) {
            const Conflict &conflict = conflicts_[std::size_t(index)];
            const QString reason = reasonOf(conflict);
            if (!conflict.theirs) {
                lines.push_back({conflict.name, reason});
                continue;
            }
            Fingerprint copy = *conflict.theirs;
            const QString copyName = theirsName(conflict.name, taken);
            copy.setValue(FingerprintField::Name, copyName);
            added_.push_back(std::move(copy));
            if (conflict.kind == Kind::DeletedInOurs) {
                lines.push_back({copyName, reason});
            } else {
                lines.push_back({conflict.name, QStringLiteral("%1; their version is \"%2\"").arg(reason, copyName)});
                lines.push_back({copyName, QStringLiteral("their version of \"%1\"").arg(conflict.name)});
            }
        }
    }

    // An empty list that base_ can bind to when there is no base.
    static inline const std::vector<Fingerprint> kNone;

    FingerprintDocument &ours_;
    const std::vector<Fingerprint> &base_;
    const std::vector<Fingerprint> &theirs_;
    const DocumentHeader baseHeader_;
    const DocumentHeader &theirsHeader_;
    FingerprintPairing baseRows_;
    FingerprintPairing theirsRows_;
    std::vector<int> removed_;
    std::vector<Fingerprint> added_;
    std::vector<Conflict> conflicts_;
};

} // namespace

MergeResult mergeDocuments(FingerprintDocument &ours, const FingerprintDocument *base,
                           const FingerprintDocument &theirs)
{
    return Merger(ours, base, theirs).run();
}
