/*
 * Implements the list, recent-file, clipboard and busy-loop helpers over a QAbstractItemModel.
 * Every cell is read through its Qt::DisplayRole text, and check states are read from and written
 * to column 0's Qt::CheckStateRole. findListItem asks the model for a faster exact lookup before
 * it scans.
 */
#include "core/lists/control_helpers.h"

#include "core/lists/list_model.h"
#include "core/platform/clipboard.h"
#include "core/text/find_text.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace {

QString cellText(const QAbstractItemModel &list, int row, int column)
{
    return list.data(list.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

bool addRecentFileItem(QStringList &items, const QString &fileName, int maxEntries)
{
    if (fileName.isEmpty())
        return false;
    // The comparison ignores case, so "C:/A.fp" matches an entry "c:/a.fp".
    const auto found = std::find_if(items.begin(), items.end(), [&](const QString &item) {
        return item.compare(fileName, Qt::CaseInsensitive) == 0;
    });
    if (found != items.end())
        items.erase(found);
    // The new spelling wins: on a case-sensitive file system the old entry may name another file.
    items.prepend(fileName);
    // A negative maxEntries counts as 0, which empties the list right after the insert while still
    // returning true.
    while (items.size() > std::max(maxEntries, 0))
        items.removeLast();
    return true;
}

void copyTextToClipboard(Clipboard &clipboard, const QString &text)
{
    clipboard.setText(text);
}

void copyLinesToClipboard(Clipboard &clipboard, const QStringList &lines)
{
    clipboard.setText(lines.join(QStringLiteral("\r\n")));
}

void collectColumnValues(const QAbstractItemModel &list, QStringList &target, int subItemIndex)
{
    target.clear();
    QSet<QString> seen;
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row) {
        // The model column is subItemIndex + 1 because column 0 holds the row caption.
        const QString text = cellText(list, row, subItemIndex + 1);
        if (text.isEmpty())
            continue;
        // Case-folded keys let "Abc" and "ABC" count once; the text seen first is the one kept.
        const QString key = text.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            target.append(text);
        }
    }
}

bool listItemContainsText(const QAbstractItemModel &list, int row, const QString &text, bool caseSensitive)
{
    // The needle is lowered once; each cell is lowered as it is read, only A to Z.
    const QString needle = caseSensitive ? text : lowerAsciiLetters(text);
    const int columns = list.columnCount();
    for (int column = 0; column < columns; ++column) {
        const QString cell = cellText(list, row, column);
        if ((caseSensitive ? cell : lowerAsciiLetters(cell)).contains(needle))
            return true;
    }
    return false;
}

int findListItem(const QAbstractItemModel &list, const QString &text, int column)
{
    const int columns = list.columnCount();
    // A column past the last one can match nothing, so -1 is returned without any scan.
    if (column >= columns)
        return -1; // no row has that sub-item
    if (column >= 0) {
        // When the lookup finds nothing, the full scan below still runs, so a lookup miss never
        // alone decides the result.
        if (const auto *lookup = dynamic_cast<const ExactTextLookup *>(&list)) {
            if (const std::optional<int> row = lookup->firstRowWithText(column, text))
                return *row;
        }
    }
    // A negative column scans every column of each row, for example columns 0 to 3 of a
    // four-column model.
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? columns - 1 : column;
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row) {
        for (int c = first; c <= last; ++c) {
            if (cellText(list, row, c) == text)
                return row;
        }
    }
    return -1;
}

void collectCheckedItems(const QAbstractItemModel &list, QStringList &target, bool checked)
{
    target.clear();
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = list.index(row, 0);
        // Qt::PartiallyChecked counts as unchecked.
        if ((index.data(Qt::CheckStateRole).toInt() == Qt::Checked) == checked)
            target.append(index.data(Qt::DisplayRole).toString());
    }
}

int countItemsInState(const QAbstractItemModel &list, Qt::CheckState state)
{
    int count = 0;
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (list.index(row, 0).data(Qt::CheckStateRole).toInt() == state)
            ++count;
    }
    return count;
}

void setItemsState(QAbstractItemModel &list, Qt::CheckState state, int index)
{
    const int rows = list.rowCount();
    // An index outside the rows, including -1, sets every row.
    if (index >= 0 && index < rows) {
        list.setData(list.index(index, 0), state, Qt::CheckStateRole);
        return;
    }
    for (int row = 0; row < rows; ++row)
        list.setData(list.index(row, 0), state, Qt::CheckStateRole);
}

bool keepWindowResponsiveAt(qint64 &lastTick, qint64 nowTick)
{
    // Events are processed at most once per tick; a repeated tick value does nothing and returns
    // false.
    if (nowTick == lastTick)
        return false;
    lastTick = nowTick;
    // Paint and timer events run while user input stays queued, so a click cannot start a second
    // action in the middle of the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void keepWindowResponsive(qint64 &lastTick)
{
    using namespace std::chrono;
    const qint64 ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Ticks are 16 ms wide: at 1000 ms the tick is 62 and at 1008 ms it is 63, so the second call
    // processes events.
    keepWindowResponsiveAt(lastTick, ms / kResponsiveTickMs);
}
