#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

class Clipboard;

// Small helpers over the program's lists, the recent-file list and the clipboard. List rows
// are rows of a model: column 0 is the row caption, column n + 1 its sub-item n.

// Puts the file at the top of the recent-file list: an entry equal to it (ignoring case) is
// moved up and takes the new spelling, a new one is inserted; the list is then cut to
// maxEntries. False (nothing changed) for an empty file name.
bool addRecentFileItem(QStringList &items, const QString &fileName, int maxEntries);

void copyTextToClipboard(Clipboard &clipboard, const QString &text);
// Lines joined by CR LF, none after the last.
void copyLinesToClipboard(Clipboard &clipboard, const QStringList &lines);

// The distinct non-empty texts of sub-item subItemIndex over all rows in row order; texts
// differing only by case count once (the first one seen is kept).
void collectColumnValues(const QAbstractItemModel &list, QStringList &target, int subItemIndex);
// The text occurs in one of the row's cells; without caseSensitive only A to Z fold.
bool listItemContainsText(const QAbstractItemModel &list, int row, const QString &text, bool caseSensitive);
// First row whose cell equals the text exactly: any cell for a column below 0, else that
// column's cell. -1 when none. Uses the model's ExactTextLookup where it has one.
int findListItem(const QAbstractItemModel &list, const QString &text, int column);

// Check lists (Qt::CheckStateRole of column 0). Checked means Qt::Checked only.
void collectCheckedItems(const QAbstractItemModel &list, QStringList &target, bool checked);
int countItemsInState(const QAbstractItemModel &list, Qt::CheckState state);
// One item when index is a row of the list, every item otherwise (callers pass -1).
void setItemsState(QAbstractItemModel &list, Qt::CheckState state, int index);

// Lets the window system see that a long loop is alive: pending paint and timer events run,
// user input does not. At most once per tick of kResponsiveTickMs; lastTick is the caller's.
inline constexpr qint64 kResponsiveTickMs = 16;
void keepWindowResponsive(qint64 &lastTick);
// The same with the tick given; true when events were processed.
bool keepWindowResponsiveAt(qint64 &lastTick, qint64 nowTick);
