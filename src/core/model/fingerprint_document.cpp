/*
 * Holds the open fingerprint file and records its changes for undo. Mutators emit row-level or
 * reset signals for the views; while an edit bracket is open each mutator first records a
 * DocumentChange into edit_, using keptRows_ and appendedFrom_ so that a row's earlier state is
 * saved only once. endEdit() pushes the finished DocumentEdit onto history_, and undo() and redo()
 * run it through applyStep(), which afterwards recomputes the modified mark from the clean state,
 * the step's marks and the file on disk.
 */
#include "core/model/fingerprint_document.h"

#include "core/model/document_history.h"
#include "core/text/program_dates.h"
#include "core/text/sort_compare.h"
#include "core/text/xml_text.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <numeric>

QString &DocumentHeader::text(HeaderField field)
{
    // Only the five text fields are reachable here; the category is not a text, and any other
    // value is marked unreachable.
    switch (field) {
    case HeaderField::Created:
        return created;
    case HeaderField::LastUpdated:
        return lastUpdated;
    case HeaderField::Author:
        return author;
    case HeaderField::LastEditedBy:
        return lastEditedBy;
    case HeaderField::LastEditedWith:
        return lastEditedWith;
    }
    Q_UNREACHABLE();
}

DocumentHeader startDocumentHeader(const QDate &today, const QString &author)
{
    DocumentHeader header;
    header.category = Category::DHCP;
    header.created = isoDate(today);
    // Both dates start as the same ISO text of today.
    header.lastUpdated = header.created;
    header.author = author;
    return header;
}

FingerprintDocument::FingerprintDocument(QObject *parent) : QObject(parent) {}

FingerprintDocument::~FingerprintDocument() = default;

void FingerprintDocument::setHeader(const DocumentHeader &header)
{
    if (header_ == header)
        return;
    if (edit_)
        record(headerChange(header_));
    header_ = header;
    // The texts are mended after assignment, so header() can differ from the value passed in.
    for (const HeaderAttribute &attribute : headerAttributes())
        header_.text(attribute.field) = replaceXmlForbiddenCharacters(header_.text(attribute.field));
    emit headerChanged();
}

void FingerprintDocument::setFileName(const QString &fileName)
{
    if (fileName_ == fileName)
        return;
    if (edit_)
        record(fileNameChange(fileName_));
    fileName_ = fileName;
    emit fileNameChanged(fileName_);
}

void FingerprintDocument::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void FingerprintDocument::keepRow(int index)
{
    // A row added by the open edit has no earlier state to keep.
    if (index < 0 || index >= appendedFrom_ || index >= count() ||
        std::find(keptRows_.begin(), keptRows_.end(), index) != keptRows_.end())
        return;
    record(rowChange(index, fingerprints_[std::size_t(index)]));
    keptRows_.push_back(index);
}

void FingerprintDocument::append(Fingerprint fingerprint)
{
    // Appends in a row are one change: its undo takes everything from its first row on.
    if (edit_ && !lastChangeAppended_) {
        recordStructural(appendChange(count()));
        lastChangeAppended_ = true;
        // Set after recordStructural() reset it: with ten rows, rows 10 and up are new and
        // keepRow() skips them.
        appendedFrom_ = count();
    }
    fingerprints_.push_back(std::move(fingerprint));
}

void FingerprintDocument::clearTestDataLists()
{
    if (edit_) {
        // Inside an edit the tests are moved into the recorded change for undo; the loop below
        // then clears the moved-from lists.
        std::vector<TestDataList> tests(fingerprints_.size());
        for (std::size_t row = 0; row < fingerprints_.size(); ++row)
            tests[row] = std::move(fingerprints_[row].tests());
        record(testsChange(std::move(tests)));
    }
    for (Fingerprint &fingerprint : fingerprints_)
        clearTestDataList(&fingerprint.tests());
}

void FingerprintDocument::clearAndFreeTestDataLists()
{
    for (Fingerprint &fingerprint : fingerprints_)
        clearAndFreeTestDataList(&fingerprint.tests());
}

void FingerprintDocument::clearFingerprints()
{
    if (edit_) {
        // The fingerprints and the buffers their texts borrow from move into the change together,
        // so undo restores texts whose buffers are still alive; the tests are not freed here
        // because the change now holds them.
        recordStructural(clearChange(FingerprintStore{std::move(fingerprints_), std::move(textBuffers_)}));
        fingerprints_.clear();
        textBuffers_.clear();
        return;
    }
    // Outside an edit the tests are freed first and the vector's capacity is released.
    clearAndFreeTestDataLists();
    fingerprints_.clear();
    fingerprints_.shrink_to_fit();
    textBuffers_.clear();
}

void FingerprintDocument::sortBy(FingerprintField column, bool ascending)
{
    std::vector<QString> texts;
    texts.reserve(fingerprints_.size());
    for (const Fingerprint &fingerprint : fingerprints_)
        texts.push_back(fingerprint.value(column));
    // order[newRow] = old row; sortBy() emits nothing itself, so the caller brackets it with a
    // reset.
    std::vector<int> order = sortOrder(texts, ascending);

    std::vector<Fingerprint> sorted;
    sorted.reserve(fingerprints_.size());
    for (int index : order)
        sorted.push_back(std::move(fingerprints_[std::size_t(index)]));
    fingerprints_ = std::move(sorted);
    // An ascending order means nothing moved, e.g. {0,1,2}, and no reorder is recorded.
    if (!std::is_sorted(order.begin(), order.end()))
        recordReorder(std::move(order));
}

void FingerprintDocument::keepTextBuffer(std::unique_ptr<char[]> buffer)
{
    textBuffers_.push_back(std::move(buffer));
}

void FingerprintDocument::beginReset()
{
    emit aboutToReset();
}

void FingerprintDocument::endReset()
{
    emit resetDone();
}

void FingerprintDocument::appendFingerprint(Fingerprint fingerprint)
{
    // The same append grouping as append(), but announced row by row; the new row's number is the
    // old count.
    if (edit_ && !lastChangeAppended_) {
        recordStructural(appendChange(count()));
        lastChangeAppended_ = true;
        appendedFrom_ = count();
    }
    emit fingerprintAboutToBeInserted(count());
    fingerprints_.push_back(std::move(fingerprint));
    emit fingerprintInserted(count() - 1);
}

void FingerprintDocument::removeFingerprints(std::vector<int> rows)
{
    // Sorting, de-duplicating and dropping out-of-range rows give the sorted, distinct, valid list
    // takeFingerprints() needs; e.g. {5,2,2,-1} with four rows becomes {2}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int row) { return row < 0 || row >= count(); }),
               rows.end());
    if (rows.empty())
        return;
    std::vector<Fingerprint> removed = takeFingerprints(rows);
    // Recorded after the removal, with the removed fingerprints in row order, so undo can put them
    // back at the same rows.
    if (edit_)
        recordStructural(removeChange(std::move(rows), std::move(removed)));
}

std::vector<Fingerprint> FingerprintDocument::takeFingerprints(const std::vector<int> &rows)
{
    std::vector<Fingerprint> taken;
    if (rows.empty())
        return taken;
    taken.reserve(rows.size());
    // Contiguous runs, removed from the bottom up so the rows above keep their numbers.
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        // E.g. rows {1,2,3,7} give the runs (1,3) and (7,7).
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    // Each run moves the rows below it once; past a few dozen scattered runs one pass over
    // the whole list and a reset is cheaper than quadratic moves.
    constexpr std::size_t kMaxRunsRemovedSingly = 64;
    if (runs.size() > kMaxRunsRemovedSingly) {
        beginReset();
        std::size_t next = 0;
        std::size_t out = 0;
        for (std::size_t in = 0; in < fingerprints_.size(); ++in) {
            // rows is sorted, so the single cursor next walks it in step with in while survivors
            // are compacted toward the front.
            if (next < rows.size() && std::size_t(rows[next]) == in) {
                taken.push_back(std::move(fingerprints_[in]));
                ++next;
            } else {
                fingerprints_[out++] = std::move(fingerprints_[in]);
            }
        }
        fingerprints_.resize(out);
        endReset();
        return taken;
    }
    // Every fingerprint is moved out top to bottom first, so taken follows the order of rows; the
    // bottom-up erase then removes the moved-from slots.
    for (const auto &[first, last] : runs) {
        for (int row = first; row <= last; ++row)
            taken.push_back(std::move(fingerprints_[std::size_t(row)]));
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        emit fingerprintsAboutToBeRemoved(run->first, run->second);
        fingerprints_.erase(fingerprints_.begin() + run->first, fingerprints_.begin() + run->second + 1);
        emit fingerprintsRemoved(run->first, run->second);
    }
    return taken;
}

void FingerprintDocument::insertFingerprints(const std::vector<int> &rows, std::vector<Fingerprint> fingerprints)
{
    if (rows.size() != fingerprints.size() || rows.empty())
        return;
    if (rows.size() == 1) {
        // A single row is clamped into 0..count() and announced as one insertion instead of a
        // reset.
        const int row = std::clamp(rows.front(), 0, count());
        emit fingerprintAboutToBeInserted(row);
        fingerprints_.insert(fingerprints_.begin() + row, std::move(fingerprints.front()));
        emit fingerprintInserted(row);
        return;
    }
    beginReset();
    std::vector<Fingerprint> merged;
    merged.reserve(fingerprints_.size() + fingerprints.size());
    std::size_t next = 0;
    std::size_t kept = 0;
    while (kept < fingerprints_.size() || next < fingerprints.size()) {
        // The longer list is built front to back: a new fingerprint goes in when its target row
        // equals the merged size or the old rows are used up; e.g. rows {0,2} into [A,B] give
        // [n0,A,n1,B].
        if (next < fingerprints.size() && (std::size_t(rows[next]) == merged.size() || kept == fingerprints_.size()))
            merged.push_back(std::move(fingerprints[next++]));
        else
            merged.push_back(std::move(fingerprints_[kept++]));
    }
    fingerprints_ = std::move(merged);
    endReset();
}

FingerprintStore FingerprintDocument::takeAll()
{
    beginReset();
    // Fingerprints and buffers leave together, so borrowed texts keep their buffers; clear()
    // leaves both members empty.
    FingerprintStore store{std::move(fingerprints_), std::move(textBuffers_)};
    fingerprints_.clear();
    textBuffers_.clear();
    endReset();
    return store;
}

void FingerprintDocument::restoreAll(FingerprintStore store)
{
    beginReset();
    fingerprints_ = std::move(store.fingerprints);
    textBuffers_ = std::move(store.textBuffers);
    endReset();
}

void FingerprintDocument::swapFingerprint(int row, Fingerprint &other)
{
    if (row < 0 || row >= count())
        return;
    // The test pane lets go of the old tests before they change under it.
    emit testsAboutToBeCleared(row);
    // The whole fingerprint is exchanged, so other receives the row's previous texts and tests.
    std::swap(fingerprints_[std::size_t(row)], other);
    emit testsCleared(row);
    emit fingerprintChanged(row);
}

void FingerprintDocument::swapAllTests(std::vector<TestDataList> &tests)
{
    if (tests.size() != fingerprints_.size())
        return;
    beginReset();
    for (std::size_t row = 0; row < tests.size(); ++row)
        std::swap(fingerprints_[row].tests(), tests[row]);
    endReset();
}

void FingerprintDocument::reorder(const std::vector<int> &order)
{
    if (order.size() != fingerprints_.size())
        return;
    std::vector<bool> seen(order.size(), false);
    for (int row : order) {
        // Out-of-range or repeated rows reject the order; with the size already equal to the row
        // count this leaves only permutations.
        if (row < 0 || std::size_t(row) >= order.size() || seen[std::size_t(row)])
            return;
        seen[std::size_t(row)] = true;
    }
    emit aboutToReorder();
    std::vector<Fingerprint> sorted;
    sorted.reserve(fingerprints_.size());
    for (int row : order)
        sorted.push_back(std::move(fingerprints_[std::size_t(row)]));
    fingerprints_ = std::move(sorted);
    if (!std::is_sorted(order.begin(), order.end()))
        recordReorder(order);
    emit reordered(order);
}

void FingerprintDocument::notifyFingerprintChanged(int row)
{
    emit fingerprintChanged(row);
}

void FingerprintDocument::appendTest(int fingerprint, TestData test)
{
    // The non-const at() is used, so inside an edit the row's earlier state is kept before its
    // tests change.
    TestDataList &tests = at(fingerprint).tests();
    tests.push_back(std::move(test));
    emit testAppended(fingerprint, int(tests.size()) - 1);
}

void FingerprintDocument::removeTest(int fingerprint, int test)
{
    TestDataList &tests = at(fingerprint).tests();
    if (test < 0 || std::size_t(test) >= tests.size())
        return;
    emit testAboutToBeRemoved(fingerprint, test);
    tests.erase(tests.begin() + test);
    emit testRemoved(fingerprint, test);
}

void FingerprintDocument::clearTests(int fingerprint)
{
    emit testsAboutToBeCleared(fingerprint);
    clearTestDataList(&at(fingerprint).tests());
    emit testsCleared(fingerprint);
}

void FingerprintDocument::notifyTestChanged(int fingerprint, int test)
{
    emit testChanged(fingerprint, test);
}

void FingerprintDocument::record(std::unique_ptr<DocumentChange> change)
{
    // Only called with an edit open; any recorded change ends a run of appends.
    edit_->add(std::move(change));
    lastChangeAppended_ = false;
}

void FingerprintDocument::recordStructural(std::unique_ptr<DocumentChange> change)
{
    record(std::move(change));
    // Rows shifted, so kept indices and appendedFrom_ no longer name the same fingerprints and
    // both start over.
    keptRows_.clear();
    appendedFrom_ = std::numeric_limits<int>::max();
}

void FingerprintDocument::recordReorder(std::vector<int> order)
{
    if (edit_) {
        recordStructural(reorderChange(std::move(order)));
        return;
    }
    // While a step is applied, its own reorder must not be folded into the neighbouring steps.
    if (applyingStep_)
        return;
    // Sorting the list is no step of its own, but the steps on either side name rows in the
    // order they knew: they carry the reorder, so undo and redo still find their rows.
    if (auto *done = dynamic_cast<DocumentEdit *>(history_.undoCommand()))
        done->followByReorder(order);
    if (auto *undone = dynamic_cast<DocumentEdit *>(history_.redoCommand()))
        undone->precedeByReorder(order);
}

void FingerprintDocument::beginEdit(const QString &text)
{
    // Only the outermost call creates the DocumentEdit, with the modified mark from before the
    // edit; inner calls only deepen editDepth_, so the outer text names the step.
    if (editDepth_++ == 0) {
        edit_ = std::make_unique<DocumentEdit>(*this, text, modified_);
        keptRows_.clear();
        appendedFrom_ = std::numeric_limits<int>::max();
        lastChangeAppended_ = false;
    }
}

void FingerprintDocument::setEditText(const QString &text)
{
    if (edit_)
        edit_->setText(text);
}

void FingerprintDocument::endEdit()
{
    // An unmatched endEdit() is ignored, and inner ones only lower the depth.
    if (editDepth_ == 0 || --editDepth_ > 0)
        return;
    // edit_ is emptied before the push, so changes no longer record once the bracket is closed.
    std::unique_ptr<DocumentEdit> edit = std::move(edit_);
    keptRows_.clear();
    // An edit that recorded nothing leaves the history as it was.
    if (edit->changesNothing())
        return;
    // The mark after the edit is stored so that redo can restore it.
    edit->setModifiedAfter(modified_);
    history_.push(std::move(edit));
}

void FingerprintDocument::resetHistory()
{
    // The new history is clean only when the document is unmodified.
    history_.clear(!modified_);
}

void FingerprintDocument::markSaved()
{
    history_.setClean();
}

std::vector<int> FingerprintDocument::undo()
{
    return applyStep(true);
}

std::vector<int> FingerprintDocument::redo()
{
    return applyStep(false);
}

std::vector<int> FingerprintDocument::applyStep(bool undo)
{
    EditCommand *command = undo ? history_.undoCommand() : history_.redoCommand();
    if (isEditing() || !command)
        return {};
    // The flag is set only around the history call, during which the step's changes run.
    applyingStep_ = true;
    undo ? history_.undo() : history_.redo();
    applyingStep_ = false;
    // command is still owned by the history after the call; only a DocumentEdit carries marks and
    // affected rows, so any other step returns no rows.
    const auto *step = dynamic_cast<const DocumentEdit *>(command);
    if (!step)
        return {};
    // A file on disk differs from every state but the saved one; a document without one is
    // marked as the step's own edit left it.
    const bool marked = undo ? step->modifiedBefore() : step->modifiedAfter();
    // E.g. an undo to a state that is not clean marks a file that exists on disk as modified
    // whatever the step says, while reaching the clean state always leaves the document
    // unmodified.
    setModified(!history_.isClean() && (marked || (!fileName_.isEmpty() && QFileInfo(fileName_).isFile())));
    return step->affectedRows();
}

void FingerprintDocument::setCommentLines(const QStringList &lines)
{
    // The lines are stored as xmlCommentLines() mends them, not as they were passed in.
    commentLines_ = xmlCommentLines(lines);
}
