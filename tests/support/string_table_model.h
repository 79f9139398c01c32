/*
 * Serves a fixed grid of texts to list view tests through the table model interface, with captions
 * as the horizontal header and optional widths under ColumnWidthRole. applyRowOrder reorders the
 * rows, setColumns replaces the header, and column reads one column back so tests can check the
 * resulting order.
 */
#pragma once

#include "core/lists/list_model.h"

#include <QStringList>

#include <vector>

// A reorderable table of texts for list view tests: one QStringList per row.
class StringTableModel final : public ReorderableTableModel {
public:
    StringTableModel(QStringList captions, std::vector<QStringList> rows, std::vector<int> widths = {})
        : captions_(std::move(captions)), rows_(std::move(rows)), widths_(std::move(widths))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(captions_.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // A row shorter than the caption list gives empty text for its missing cells, because
        // value returns a default for an out-of-range column.
        return rows_[std::size_t(index.row())].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size())
            return {};
        if (role == Qt::DisplayRole)
            return captions_[section];
        // Widths may be fewer than captions; sections past the end of widths report no width.
        if (role == ColumnWidthRole && std::size_t(section) < widths_.size())
            return widths_[std::size_t(section)];
        return {};
    }
    void applyRowOrder(const std::vector<int> &order) override
    {
        beginReorder();
        std::vector<QStringList> sorted;
        // Each entry of order names the old row that takes that position: order {2, 0, 1} on rows
        // A, B, C gives C, A, B.
        for (int row : order)
            sorted.push_back(rows_[std::size_t(row)]);
        rows_ = std::move(sorted);
        endReorder(order);
    }

    QStringList column(int c) const
    {
        QStringList texts;
        for (const QStringList &row : rows_)
            texts.append(row.value(c));
        return texts;
    }
    // A new column set, announced as the test pane announces one.
    void setColumns(QStringList captions, std::vector<int> widths)
    {
        beginResetModel();
        captions_ = std::move(captions);
        widths_ = std::move(widths);
        endResetModel();
        // An empty caption list would give the range 0 to -1, so no header change is signalled
        // then.
        if (!captions_.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(captions_.size()) - 1);
    }

private:
    QStringList captions_;
    std::vector<QStringList> rows_;
    std::vector<int> widths_;
};
