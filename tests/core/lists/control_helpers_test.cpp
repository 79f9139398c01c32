/*
 * Checks the free helper functions behind the list windows: the recent-file list update, clipboard
 * copies, column value collection and text search on a table model, check-state helpers, and the
 * event-pumping throttle. The tests pass them a MemoryClipboard, a StringTableModel and the local
 * CheckListModel, so no widgets are needed.
 */
#include "core/lists/control_helpers.h"
#include "support/memory_clipboard.h"
#include "support/string_table_model.h"
#include "support/test_environment.h"

#include <QAbstractListModel>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Empty text gives an empty list because empty parts are skipped; the zero-limit case relies on
// this.
QStringList split(const char *text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// Each string becomes one row of cells split on |. An empty cell between two bars stays as an
// empty string.
std::vector<QStringList> rows(std::initializer_list<const char *> rows)
{
    std::vector<QStringList> result;
    for (const char *row : rows)
        result.push_back(QString::fromUtf8(row).split(u'|'));
    return result;
}

// A check list as the check-list windows show it: a text and a check state per row.
class CheckListModel final : public QAbstractListModel {
public:
    explicit CheckListModel(std::vector<std::pair<QString, Qt::CheckState>> rows) : rows_(std::move(rows)) {}

    // Only top-level rows exist, so any valid parent reports no children, as a flat list model
    // needs.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto &[text, state] = rows_[std::size_t(index.row())];
        if (role == Qt::DisplayRole)
            return text;
        if (role == Qt::CheckStateRole)
            return state;
        return {};
    }
    // Only the check state is editable, so setItemsState can change states while the display text
    // stays fixed. dataChanged names just the one role that changed.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        rows_[std::size_t(index.row())].second = value.value<Qt::CheckState>();
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Adding ItemIsUserCheckable to the default flags makes each row report itself as
        // checkable.
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    }

private:
    std::vector<std::pair<QString, Qt::CheckState>> rows_;
};

} // namespace

TEST(AddRecentFileItem, MovesOrInsertsAtTheTopWithinTheLimit)
{
    struct Case {
        const char *before;
        const char *file;
        int max;
        const char *after;
    };
    // The match ignores case, and the found entry moves to the top. The list is then cut to max,
    // so max 0 leaves it empty even right after the insert. Every case here still returns true.
    const Case cases[] = {
        {"/a /b /c", "/c", 10, "/c /a /b"}, // third moves to the top, no second entry
        {"/a /b /c", "/B", 10, "/B /a /c"}, // same file ignoring case takes the new spelling
        {"/a /b /c", "/d", 3, "/d /a /b"},  // the oldest goes
        {"/a /b /c /e", "/d", 2, "/d /a"},  // a lowered limit cuts the list to it
        {"/a", "/a", 10, "/a"},
        {"", "/a", 0, ""},
    };
    for (const Case &c : cases) {
        QStringList items = split(c.before);
        EXPECT_TRUE(addRecentFileItem(items, QString::fromUtf8(c.file), c.max));
        EXPECT_EQ(items, split(c.after)) << c.before << " + " << c.file;
    }
    // A null file name is rejected: the call returns false and the list is unchanged.
    QStringList items = split("/a");
    EXPECT_FALSE(addRecentFileItem(items, QString(), 10));
    EXPECT_EQ(items, split("/a"));
}

TEST(ClipboardHelpers, LinesAreJoinedWithCrLfAndNoTrailingBreak)
{
    MemoryClipboard clipboard;
    // The empty middle line keeps its break, which gives two CR LF pairs between a and b.
    copyLinesToClipboard(clipboard, {QStringLiteral("a"), QString(), QStringLiteral("b")});
    EXPECT_EQ(clipboard.text(), QStringLiteral("a\r\n\r\nb"));
    // Text copied as one string is stored as given, with its LF not turned into CR LF.
    copyTextToClipboard(clipboard, QStringLiteral("x\ny"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("x\ny"));
}

TEST(ListHelpers, ColumnValuesContainsAndFind)
{
    StringTableModel list({QStringLiteral("Name"), QStringLiteral("OS"), QStringLiteral("Class")},
                          rows({"one|Linux|Ab", "two|linux|", "three||x", "two|Windows|Linux"}));

    QStringList values{QStringLiteral("stale")};
    // With 0 the values come from the OS column. The stale entry is replaced, the empty cell is
    // left out, and linux merges into the first-seen Linux.
    collectColumnValues(list, values, 0);
    EXPECT_EQ(values, (QStringList{QStringLiteral("Linux"), QStringLiteral("Windows")}));

    // The last argument makes the match case-sensitive; row 0 matches LIN only when it is false.
    // Every cell of the row is searched.
    EXPECT_TRUE(listItemContainsText(list, 0, QStringLiteral("LIN"), false));
    EXPECT_FALSE(listItemContainsText(list, 0, QStringLiteral("LIN"), true));
    EXPECT_TRUE(listItemContainsText(list, 0, QStringLiteral("ab"), false)); // a later cell
    EXPECT_FALSE(listItemContainsText(list, 2, QStringLiteral("linux"), false));

    // Here the column number is used directly: 0 is Name, 2 is Class and 3 is out of range. -1
    // searches every column, and the first matching row wins.
    EXPECT_EQ(findListItem(list, QStringLiteral("two"), 0), 1); // the first row of two
    EXPECT_EQ(findListItem(list, QStringLiteral("Linux"), -1), 0);
    EXPECT_EQ(findListItem(list, QStringLiteral("Linux"), 2), 3);
    EXPECT_EQ(findListItem(list, QStringLiteral("linu"), -1), -1); // whole text only
    EXPECT_EQ(findListItem(list, QStringLiteral("one"), 3), -1);   // no such sub-item
}

TEST(CheckListHelpers, CollectCountAndSetStates)
{
    CheckListModel list({{QStringLiteral("a"), Qt::Checked},
                         {QStringLiteral("b"), Qt::Unchecked},
                         {QStringLiteral("c"), Qt::PartiallyChecked}});
    QStringList texts;
    // Each call replaces texts. With false, every row not fully checked is collected, so partially
    // checked c joins b.
    collectCheckedItems(list, texts, true);
    EXPECT_EQ(texts, QStringList{QStringLiteral("a")});
    collectCheckedItems(list, texts, false);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(countItemsInState(list, Qt::PartiallyChecked), 1);

    // The third argument picks the row: 1 sets only b, and -1 sets every row.
    setItemsState(list, Qt::Checked, 1);
    EXPECT_EQ(countItemsInState(list, Qt::Checked), 2);
    setItemsState(list, Qt::Unchecked, -1);
    EXPECT_EQ(countItemsInState(list, Qt::Unchecked), 3);
}

TEST(KeepWindowResponsive, RunsPendingEventsOncePerTick)
{
    QObject receiver;
    int calls = 0;
    auto post = [&] {
        QMetaObject::invokeMethod(
            &receiver, [&] { ++calls; }, Qt::QueuedConnection);
    };
    // keepWindowResponsiveAt takes the last tick by reference and the current tick. At a new tick
    // it runs pending events, stores the tick and returns true. A second call at the same tick
    // returns false and leaves the queued call waiting. The final processEvents drains that call
    // while receiver still exists.
    qint64 last = 0;
    post();
    EXPECT_TRUE(keepWindowResponsiveAt(last, 7));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 7);
    post();
    EXPECT_FALSE(keepWindowResponsiveAt(last, 7));
    EXPECT_EQ(calls, 1);
    QCoreApplication::processEvents();
}
