/*
 * Presents one fingerprint's tests as rows of a category's column set and keeps those rows in step
 * with the document through its signals. rows_ maps each view row to a test index, so a sort
 * permutes rows_ while the document's test list keeps its order. fingerprint_ follows insertions,
 * removals and reorders of fingerprints. removingRow_ and clearing_ carry state from each about-to
 * signal to its done signal, so every begin call on the model gets its matching end.
 */
#include "core/lists/test_list_model.h"

#include "core/model/document_edits.h"
#include "core/model/fingerprint_document.h"

#include <algorithm>
#include <numeric>
#include <utility>

TestListModel::TestListModel(FingerprintDocument *document, QObject *parent)
    : ReorderableTableModel(parent), document_(document), columns_(initialTestColumns())
{
    connectDocument();
}

void TestListModel::connectDocument()
{
    FingerprintDocument *d = document_;
    connect(d, &FingerprintDocument::aboutToReset, this, [this] { beginResetModel(); });
    connect(d, &FingerprintDocument::resetDone, this, [this] {
        fingerprint_ = -1;
        rows_.clear();
        endResetModel();
    });
    // An insertion at or before the shown fingerprint shifts it by one. Example: showing 3, an
    // insert at 2 makes it 4.
    connect(d, &FingerprintDocument::fingerprintInserted, this, [this](int row) {
        if (fingerprint_ >= row)
            ++fingerprint_;
    });
    connect(d, &FingerprintDocument::fingerprintsAboutToBeRemoved, this, [this](int first, int last) {
        // The pane empties before the removal, so no row is left pointing at a fingerprint that is
        // going away.
        if (fingerprint_ >= first && fingerprint_ <= last)
            clearRows();
    });
    connect(d, &FingerprintDocument::fingerprintsRemoved, this, [this](int first, int last) {
        // Example: removing 1..2 while showing 5 moves it to 3. A fingerprint inside the range was
        // already cleared to -1.
        if (fingerprint_ > last)
            fingerprint_ -= last - first + 1;
    });
    connect(d, &FingerprintDocument::reordered, this, [this](const std::vector<int> &order) {
        if (fingerprint_ < 0)
            return;
        // order[new] is the old index, so the new index is the position of the old one within
        // order. Example: order {2,0,1} while showing 0 gives 1.
        const auto moved = std::find(order.begin(), order.end(), fingerprint_);
        fingerprint_ = int(moved - order.begin());
    });
    connect(d, &FingerprintDocument::testAppended, this, [this](int fingerprint, int test) {
        if (fingerprint != fingerprint_)
            return;
        // A new test always goes at the end of the rows, whatever sort the view has.
        const int row = int(rows_.size());
        beginInsertRows({}, row, row);
        rows_.push_back(test);
        endInsertRows();
    });
    connect(d, &FingerprintDocument::testAboutToBeRemoved, this, [this](int fingerprint, int test) {
        if (fingerprint != fingerprint_)
            return;
        // The row is found now and kept, because rows_ changes only in testRemoved. A value of -1
        // skips both the begin call and the end call.
        removingRow_ = rowOfTest(test);
        if (removingRow_ >= 0)
            beginRemoveRows({}, removingRow_, removingRow_);
    });
    connect(d, &FingerprintDocument::testRemoved, this, [this](int fingerprint, int test) {
        if (fingerprint != fingerprint_)
            return;
        if (removingRow_ >= 0)
            rows_.erase(rows_.begin() + removingRow_);
        // This runs even when the test had no row, and only after the erase.
        dropTestIndex(rows_, test);
        if (removingRow_ >= 0)
            endRemoveRows();
        removingRow_ = -1;
    });
    connect(d, &FingerprintDocument::testsAboutToBeCleared, this, [this](int fingerprint) {
        // clearing_ records whether beginRemoveRows ran, so testsCleared ends only what was begun.
        // An empty pane clears without either call.
        clearing_ = fingerprint == fingerprint_ && !rows_.empty();
        if (clearing_)
            beginRemoveRows({}, 0, int(rows_.size()) - 1);
    });
    connect(d, &FingerprintDocument::testsCleared, this, [this](int fingerprint) {
        if (fingerprint != fingerprint_)
            return;
        rows_.clear();
        if (clearing_)
            endRemoveRows();
        clearing_ = false;
    });
    connect(d, &FingerprintDocument::testChanged, this, [this](int fingerprint, int test) {
        // Only the changed row is reported, across all its columns; a test not shown gives -1 and
        // no signal.
        const int row = fingerprint == fingerprint_ ? rowOfTest(test) : -1;
        if (row >= 0 && !columns_.empty())
            emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    });
}

void TestListModel::clearRows()
{
    beginResetModel();
    fingerprint_ = -1;
    rows_.clear();
    endResetModel();
}

int TestListModel::rowOfTest(int test) const
{
    const auto found = std::find(rows_.begin(), rows_.end(), test);
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

void TestListModel::displayTests(Category category, int fingerprint)
{
    // One reset for columns and rows: views repaint once.
    beginResetModel();
    columns_ = infoOf(category).columns;
    rows_.clear();
    // An index out of range, including -1, shows no rows.
    fingerprint_ = fingerprint >= 0 && fingerprint < document_->count() ? fingerprint : -1;
    if (fingerprint_ >= 0) {
        // Rows start as 0..n-1, in list order.
        rows_.resize(std::as_const(*document_).at(fingerprint_).tests().size());
        std::iota(rows_.begin(), rows_.end(), 0);
    }
    endResetModel();
    // This comes after the reset so views read the new captions and ColumnWidthRole widths.
    if (!columns_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

std::vector<int> TestListModel::testIndexes(const std::vector<int> &rows) const
{
    std::vector<int> indexes;
    indexes.reserve(rows.size());
    for (int row : rows) {
        // Rows outside the model are dropped, so the result can be shorter than the input.
        if (row >= 0 && std::size_t(row) < rows_.size())
            indexes.push_back(rows_[std::size_t(row)]);
    }
    return indexes;
}

int TestListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TestListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int test = rows_[std::size_t(index.row())];
    if (role == RowDataRole)
        return test;
    // RowDataRole is answered even when no fingerprint is set; only DisplayRole reads the
    // document.
    if (role != Qt::DisplayRole || fingerprint_ < 0)
        return {};
    const TestDataList &tests = std::as_const(*document_).at(fingerprint_).tests();
    // A list replaced behind the pane's back reads as empty until the next fill.
    if (test < 0 || std::size_t(test) >= tests.size())
        return QString();
    return tests[std::size_t(test)].value(columns_[std::size_t(index.column())].field);
}

QVariant TestListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || std::size_t(section) >= columns_.size())
        return {};
    // Captions are translated in this model's context.
    if (role == Qt::DisplayRole)
        return tr(columns_[std::size_t(section)].caption);
    if (role == ColumnWidthRole)
        return columns_[std::size_t(section)].width;
    return {};
}

void TestListModel::applyRowOrder(const std::vector<int> &order)
{
    // An order of another length is ignored and the rows stay as they are. The order must be a
    // permutation of 0..n-1.
    if (order.size() != rows_.size())
        return;
    beginReorder();
    std::vector<int> sorted;
    sorted.reserve(rows_.size());
    // Example: rows_ {7,8,9} with order {2,0,1} gives {9,7,8}.
    for (int row : order)
        sorted.push_back(rows_[std::size_t(row)]);
    rows_ = std::move(sorted);
    endReorder(order);
}
