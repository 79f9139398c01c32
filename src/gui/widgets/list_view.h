#pragma once

#include "core/text/find_text.h"

#include <QTreeView>

class QMenu;

#include <functional>
#include <vector>

class QDialog;
class QLineEdit;
class SortArrowHeader;
class UserPrompts;

// The report list of the program: rows of a model, whole-row multi-selection, no in-place
// editing, header clicks that sort (ascending first, a second click on the same column
// reverses) with an arrow on the sorted column only, and a find box with a forward-only
// search. The model provides the rows; sorting asks it to reorder them (ReorderableRows).
// The list binds no command keys: windows call Find, findNext and findRefresh themselves.
// Home, End, Up, Down, Page Up and Page Down without Shift or Ctrl always leave the row they
// land on selected alone, also where the current row cannot move.
class ListView : public QTreeView {
    Q_OBJECT
public:
    // res starts 0, handled false; a handled result is used as given (negated for a
    // descending sort), otherwise the texts are compared as usual.
    using CustomSortHook = std::function<void(ListView *sender, int columnIndex, const QString &str1,
                                              const QString &str2, int &res, bool &handled)>;
    // res and handled start false; without handled the default test may still set res.
    using CustomFindHook =
        std::function<void(ListView *sender, int row, const QString &findText, bool &res, bool &handled)>;
    enum class SortArrow { None, Up, Down };

    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    void setModel(QAbstractItemModel *model) override;

    void sort(int columnIndex, bool sortAscending);
    // Records a sort the rows already stand in (the reader sorts what it reads) and shows its
    // arrow, without sorting again.
    void showSortedBy(int columnIndex, bool sortAscending);
    // Repeats the last sort; nothing when the list was never sorted.
    void sortAsIs();
    int lastSortIndex() const { return lastSortIndex_; }
    bool lastSortAscending() const { return lastSortAscending_; }
    SortArrow sortArrow(int column) const;

    // Resets the search and shows an empty find box (modeless).
    void find();
    // One search step, when there is a find box with a text.
    void findNext();
    // Resets the search, makes a hidden find box holding the text and runs one step.
    void findText(const QString &text);
    // The next step starts at the selected row (the first row when none is selected).
    void findRefresh();
    FindOptions findOptions() const { return findOptions_; }
    void setFindOptions(FindOptions options) { findOptions_ = options; }
    // The find box of the last Find or FindText, or null.
    QDialog *findDialog() const { return findDialog_; }

    void setOnCustomSort(CustomSortHook hook) { onCustomSort_ = std::move(hook); }
    void setOnCustomFind(CustomFindHook hook) { onCustomFind_ = std::move(hook); }
    // The right-click menu; its owner refreshes it on aboutToShow.
    void setPopupMenu(QMenu *menu);
    // Where the search messages go ("Search Results"); set by the window.
    void setPrompts(UserPrompts *prompts) { prompts_ = prompts; }

    // Selection in row order, counted without walking unselected rows.
    int firstSelectedRow() const;
    std::vector<int> selectedRowsInOrder() const;
    int selectedRowCount() const;

signals:
    // A left click on the list, or a find hit (raised exactly as a click).
    void listClicked();
    void listDoubleClicked();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void columnClicked(int column);
    void sortRows();
    void applyColumnWidths(int first, int last);
    void createFindDialog(const QString &text);
    void searchStep();
    bool matchesRow(int row, const FindMatcher &matcher, const QString &findText);
    void selectFoundRow(int row);

    SortArrowHeader *header_;
    QDialog *findDialog_ = nullptr;
    QLineEdit *findEdit_ = nullptr;
    FindState findState_;
    FindOptions findOptions_ = FindOption::IgnoreAccentedChars;
    int lastSortIndex_ = -1;
    bool lastSortAscending_ = true;
    CustomSortHook onCustomSort_;
    CustomFindHook onCustomFind_;
    UserPrompts *prompts_ = nullptr;
    QMetaObject::Connection columnsConnection_;
};
