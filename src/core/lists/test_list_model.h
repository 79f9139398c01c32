#pragma once

#include "core/lists/list_model.h"
#include "core/model/category.h"

#include <span>
#include <vector>

class FingerprintDocument;

// The test pane: the column set of a category and one row per test of one fingerprint. The
// row data is the test's index in that fingerprint's list; sorting reorders only the rows,
// the test list keeps its order. Before the first fill it shows "Weight" and "Match Type".
class TestListModel final : public ReorderableTableModel {
    Q_OBJECT
public:
    explicit TestListModel(FingerprintDocument *document, QObject *parent = nullptr);

    // The columns of the category and the tests of the fingerprint in list order; -1 shows
    // no rows. The widths of the category table come back on every fill.
    void displayTests(Category category, int fingerprint);

    // The fingerprint whose tests are shown, -1 for none. It follows the document when
    // fingerprints move; the pane empties when its fingerprint goes.
    int fingerprint() const { return fingerprint_; }
    // The row data of the given rows, in the given order.
    std::vector<int> testIndexes(const std::vector<int> &rows) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void applyRowOrder(const std::vector<int> &order) override;

private:
    void connectDocument();
    void clearRows();
    int rowOfTest(int test) const;

    FingerprintDocument *document_;
    std::span<const TestColumn> columns_;
    int fingerprint_ = -1;
    std::vector<int> rows_; // test index per row
    int removingRow_ = -1;
    bool clearing_ = false;
};
