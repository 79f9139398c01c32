/*
 * Gives the list models read-only, selectable flat rows and a reorder protocol. A subclass calls
 * beginReorder, moves its data, then calls endReorder with the order it used, which remaps
 * persistent indexes before announcing the new layout.
 */
#include "core/lists/list_model.h"

Qt::ItemFlags ReorderableTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ReorderableTableModel::beginReorder()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ReorderableTableModel::endReorder(const std::vector<int> &order)
{
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // newRowOf inverts order (order[newRow] is the old row): order {2,0,1} gives newRowOf
        // {1,2,0}, so an index on old row 2 moves to row 0.
        std::vector<int> newRowOf(order.size());
        for (std::size_t row = 0; row < order.size(); ++row)
            newRowOf[std::size_t(order[row])] = int(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before) {
            const std::size_t old = std::size_t(index.row());
            // A persistent index whose old row lies outside the order becomes invalid rather than
            // pointing at a wrong row.
            after.append(old < newRowOf.size() ? this->index(newRowOf[old], index.column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
