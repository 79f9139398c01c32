/*
 * Implements the reversible changes behind undo and redo, and the edit that groups one command's
 * changes. Each change holds only the other side of its state and exchanges it with the document
 * on every apply, so the same call undoes and then redoes. DocumentEdit runs its changes newest
 * first for undo and oldest first for redo. After each apply, followRows carries the sorted list
 * of affected rows across that change, so the list ends up in the document's final numbering.
 * Reorders made outside an edit are folded into a leading or trailing ReorderChange by composing
 * permutations.
 */
#include "core/model/document_history.h"

#include <algorithm>
#include <numeric>

namespace {

// Both inputs must be sorted. When each holds a row once, set_union yields a sorted list with that
// row once.
void addRows(std::vector<int> &rows, const std::vector<int> &added)
{
    std::vector<int> merged;
    merged.reserve(rows.size() + added.size());
    std::set_union(rows.begin(), rows.end(), added.begin(), added.end(), std::back_inserter(merged));
    rows = std::move(merged);
}

// The rows first to end - 1, so (3, 6) gives {3, 4, 5}. An end at or below first gives an empty
// list instead of a negative size.
std::vector<int> rowRange(int first, int end)
{
    std::vector<int> rows(std::size_t(std::max(end - first, 0)));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

// Rows of the list after `removed` (sorted) left it: the others move up, the removed go.
void followRemoval(std::vector<int> &rows, const std::vector<int> &removed)
{
    std::vector<int> kept;
    // `below` counts the removed rows under the current one and only grows, so rows must be sorted
    // for this single pass. For example, rows {1, 3, 5} with removed {2, 3} give {1, 3}: row 3 is
    // dropped and row 5 moves up by two.
    std::size_t below = 0;
    for (int row : rows) {
        while (below < removed.size() && removed[below] < row)
            ++below;
        if (below < removed.size() && removed[below] == row)
            continue;
        kept.push_back(row - int(below));
    }
    rows = std::move(kept);
}

// Rows of the list after fingerprints were inserted at `inserted` (sorted positions in the
// longer list): the others move down past them.
void followInsertion(std::vector<int> &rows, const std::vector<int> &inserted)
{
    // An inserted position p lands before old row r when p <= r + before, which is r's place once
    // the earlier insertions are counted. With rows {0, 2} and inserted {1, 2}, row 0 stays and
    // row 2 becomes 4. Rows must be sorted because `before` carries over from row to row.
    std::size_t before = 0;
    for (int &row : rows) {
        while (before < inserted.size() && inserted[before] <= row + int(before))
            ++before;
        row += int(before);
    }
}

// Holds the other version of one fingerprint and swaps it with the document's row on each apply.
class RowChange : public DocumentChange {
public:
    RowChange(int row, Fingerprint other) : row_(row), other_(std::move(other)) {}
    void apply(FingerprintDocument &document, bool) override
    {
        document.swapFingerprint(row_, other_);
        // After the swap, other_ holds what the row was before this apply. If the two are equal,
        // the swap changed nothing visible and followRows leaves the row out.
        changed_ = !changesNothing(document);
    }
    // A row that was only read during the edit is no row the user needs to see.
    void followRows(std::vector<int> &rows, bool, const FingerprintDocument &) const override
    {
        if (changed_)
            addRows(rows, {row_});
    }
    bool changesNothing(const FingerprintDocument &document) const override { return document.at(row_) == other_; }

private:
    int row_;
    Fingerprint other_;
    bool changed_ = true;
};

class AppendChange : public DocumentChange {
public:
    explicit AppendChange(int first) : first_(first) {}
    // Starts with nothing held. The first apply is an undo, which takes every row from first_ to
    // the end; redo inserts them back at the same rows.
    void apply(FingerprintDocument &document, bool undo) override
    {
        if (undo) {
            taken_ = document.takeFingerprints(rowRange(first_, document.count()));
        } else {
            const int count = int(taken_.size());
            document.insertFingerprints(rowRange(first_, first_ + count), std::move(taken_));
            taken_.clear();
        }
    }
    void followRows(std::vector<int> &rows, bool undo, const FingerprintDocument &document) const override
    {
        // On undo, every carried row from first_ on no longer exists. On redo, the appended range
        // is added using the count after the insertion.
        if (undo)
            rows.erase(std::lower_bound(rows.begin(), rows.end(), first_), rows.end());
        else
            addRows(rows, rowRange(first_, document.count()));
    }

private:
    int first_;
    std::vector<Fingerprint> taken_;
};

// rows_ are ascending positions in the longer list. Undo inserts the held fingerprints there and
// redo takes them out again, refilling removed_.
class RemoveChange : public DocumentChange {
public:
    RemoveChange(std::vector<int> rows, std::vector<Fingerprint> removed)
        : rows_(std::move(rows)), removed_(std::move(removed))
    {
    }
    void apply(FingerprintDocument &document, bool undo) override
    {
        if (undo) {
            document.insertFingerprints(rows_, std::move(removed_));
            removed_.clear();
        } else {
            removed_ = document.takeFingerprints(rows_);
        }
    }
    void followRows(std::vector<int> &rows, bool undo, const FingerprintDocument &) const override
    {
        if (undo) {
            // Existing rows are shifted past the reinserted ones first, so both lists are in the
            // same numbering before addRows merges them.
            followInsertion(rows, rows_);
            addRows(rows, rows_);
        } else {
            followRemoval(rows, rows_);
        }
    }

private:
    std::vector<int> rows_;
    std::vector<Fingerprint> removed_;
};

// order_[newRow] is the old row; undo applies the inverse permutation.
class ReorderChange : public DocumentChange {
public:
    explicit ReorderChange(std::vector<int> order) : order_(std::move(order)) {}
    void apply(FingerprintDocument &document, bool undo) override { document.reorder(undo ? inverse() : order_); }
    void followRows(std::vector<int> &rows, bool undo, const FingerprintDocument &) const override
    {
        // The carried rows are numbered as before this apply. Redo maps each old row to its new
        // row through the inverse, and undo maps each new row back through order_. The sort
        // restores the sorted order the other changes expect.
        const std::vector<int> inverted = undo ? std::vector<int>() : inverse();
        const std::vector<int> &newRowOf = undo ? order_ : inverted;
        for (int &row : rows)
            row = newRowOf[std::size_t(row)];
        std::sort(rows.begin(), rows.end());
    }

    // Then `next`, as one reorder.
    void append(const std::vector<int> &next)
    {
        // Composes the two permutations: next maps a row after both reorders to a row after this
        // one, and order_ maps that row to the original. For example, order_ {1, 0} followed by
        // next {1, 0} gives the identity {0, 1}.
        std::vector<int> combined(next.size());
        for (std::size_t row = 0; row < next.size(); ++row)
            combined[row] = order_[std::size_t(next[row])];
        order_ = std::move(combined);
    }
    // `first`, then this, as one reorder.
    void prepend(const std::vector<int> &first)
    {
        for (int &row : order_)
            row = first[std::size_t(row)];
    }

    std::vector<int> inverse() const
    {
        std::vector<int> inverted(order_.size());
        // For example, order_ {2, 0, 1} gives {1, 2, 0}, because old row 2 now sits at row 0.
        for (std::size_t row = 0; row < order_.size(); ++row)
            inverted[std::size_t(order_[row])] = int(row);
        return inverted;
    }

private:
    std::vector<int> order_;
};

// Holds the whole store while it is out of the document. After an undo every row counts as
// affected, and after a redo no row remains.
class ClearChange : public DocumentChange {
public:
    explicit ClearChange(FingerprintStore removed) : removed_(std::move(removed)) {}
    void apply(FingerprintDocument &document, bool undo) override
    {
        if (undo)
            document.restoreAll(std::move(removed_));
        else
            removed_ = document.takeAll();
    }
    void followRows(std::vector<int> &rows, bool undo, const FingerprintDocument &document) const override
    {
        rows = undo ? rowRange(0, document.count()) : std::vector<int>();
    }

private:
    FingerprintStore removed_;
};

class HeaderChange : public DocumentChange {
public:
    explicit HeaderChange(DocumentHeader other) : other_(std::move(other)) {}
    void apply(FingerprintDocument &document, bool) override
    {
        // The current value is kept aside before the set, so other_ always ends up holding the
        // state that is not in the document.
        DocumentHeader current = document.header();
        document.setHeader(other_);
        other_ = std::move(current);
    }
    bool changesNothing(const FingerprintDocument &document) const override { return document.header() == other_; }

private:
    DocumentHeader other_;
};

class FileNameChange : public DocumentChange {
public:
    explicit FileNameChange(QString other) : other_(std::move(other)) {}
    void apply(FingerprintDocument &document, bool) override
    {
        QString current = document.fileName();
        document.setFileName(other_);
        other_ = std::move(current);
    }
    bool changesNothing(const FingerprintDocument &document) const override { return document.fileName() == other_; }

private:
    QString other_;
};

class TestsChange : public DocumentChange {
public:
    explicit TestsChange(std::vector<TestDataList> other) : other_(std::move(other)) {}
    void apply(FingerprintDocument &document, bool) override { document.swapAllTests(other_); }
    bool changesNothing(const FingerprintDocument &) const override
    {
        return std::all_of(other_.begin(), other_.end(), [](const TestDataList &tests) { return tests.empty(); });
    }

private:
    std::vector<TestDataList> other_;
};

} // namespace

// `before` is the state prior to the change, which the first apply, an undo, swaps back in.
// Callers only see the DocumentChange interface.
std::unique_ptr<DocumentChange> rowChange(int row, Fingerprint before)
{
    return std::make_unique<RowChange>(row, std::move(before));
}

std::unique_ptr<DocumentChange> appendChange(int first)
{
    return std::make_unique<AppendChange>(first);
}

std::unique_ptr<DocumentChange> removeChange(std::vector<int> rows, std::vector<Fingerprint> removed)
{
    return std::make_unique<RemoveChange>(std::move(rows), std::move(removed));
}

std::unique_ptr<DocumentChange> reorderChange(std::vector<int> order)
{
    return std::make_unique<ReorderChange>(std::move(order));
}

std::unique_ptr<DocumentChange> clearChange(FingerprintStore removed)
{
    return std::make_unique<ClearChange>(std::move(removed));
}

std::unique_ptr<DocumentChange> headerChange(DocumentHeader before)
{
    return std::make_unique<HeaderChange>(std::move(before));
}

std::unique_ptr<DocumentChange> fileNameChange(QString before)
{
    return std::make_unique<FileNameChange>(std::move(before));
}

std::unique_ptr<DocumentChange> testsChange(std::vector<TestDataList> before)
{
    return std::make_unique<TestsChange>(std::move(before));
}

DocumentEdit::DocumentEdit(FingerprintDocument &document, QString text, bool modifiedBefore)
    : document_(document), text_(std::move(text)), modifiedBefore_(modifiedBefore)
{
}

void DocumentEdit::undo()
{
    // Clearing first means affectedRows_ describes only this undo. The changes run newest first,
    // and each one carries the rows gathered so far across itself.
    affectedRows_.clear();
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        (*change)->apply(document_, true);
        (*change)->followRows(affectedRows_, true, document_);
    }
}

void DocumentEdit::redo()
{
    affectedRows_.clear();
    for (const std::unique_ptr<DocumentChange> &change : changes_) {
        change->apply(document_, false);
        change->followRows(affectedRows_, false, document_);
    }
}

void DocumentEdit::followByReorder(const std::vector<int> &order)
{
    // A reorder that directly follows another is composed into it, so the edit keeps one
    // permutation rather than a chain.
    auto *last = changes_.empty() ? nullptr : dynamic_cast<ReorderChange *>(changes_.back().get());
    if (last)
        last->append(order);
    else
        changes_.push_back(std::make_unique<ReorderChange>(order));
}

void DocumentEdit::precedeByReorder(const std::vector<int> &order)
{
    // Redo finds the list in the new order and first puts it back as the step knew it.
    std::vector<int> back = ReorderChange(order).inverse();
    // ReorderChange is built here only to compute the inverse. That inverse is merged into a
    // leading reorder, or becomes a new first change.
    auto *first = changes_.empty() ? nullptr : dynamic_cast<ReorderChange *>(changes_.front().get());
    if (first)
        first->prepend(back);
    else
        changes_.insert(changes_.begin(), std::make_unique<ReorderChange>(std::move(back)));
}

bool DocumentEdit::changesNothing() const
{
    // Changes that do not override changesNothing return false, so any one of them makes the whole
    // edit count as a change.
    return std::all_of(changes_.begin(), changes_.end(), [this](const std::unique_ptr<DocumentChange> &change) {
        return change->changesNothing(document_);
    });
}
