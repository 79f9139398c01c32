#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <vector>

// Roles the report lists read beyond Qt's own.
enum ListRole {
    // The row data: a fingerprint row's document index, a test row's index in its test list.
    RowDataRole = Qt::UserRole,
    // headerData of a column: its default width in pixels.
    ColumnWidthRole = Qt::UserRole + 1,
};

// A model whose rows the list view can put into a new order. order[newRow] is the old row;
// the list view computes the order (each row's sort key once) and the model moves its data.
class ReorderableRows {
public:
    virtual ~ReorderableRows() = default;
    virtual void applyRowOrder(const std::vector<int> &order) = 0;
};

// A model that answers "first row whose cell in this column is exactly this text" faster
// than a scan: the row, -1 when there is none, nullopt when it keeps no index for the column.
class ExactTextLookup {
public:
    virtual ~ExactTextLookup() = default;
    virtual std::optional<int> firstRowWithText(int column, const QString &text) const = 0;
};

// Base of the list models: moves persistent indexes (selection, current row) along when the
// rows are reordered, so a sort keeps what the user had selected.
class ReorderableTableModel : public QAbstractTableModel, public ReorderableRows {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Report rows: selectable, never edited in place, no children.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    void beginReorder();
    void endReorder(const std::vector<int> &order);
};
