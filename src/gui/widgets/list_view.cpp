/*
 * A flat list control built on a tree view: one level of rows, whole-row extended selection, no
 * editing, and column widths taken from the model's header data. The view computes the sort order,
 * and the model applies it. A header click records the column and direction, and a custom header
 * paints the arrow. The view then reads each row's display text, orders the rows, optionally
 * through a comparison hook, and passes the order to a model that can reorder its own rows. A
 * small modeless find box walks the rows through FindState and an optional find hook.
 */
#include "gui/widgets/list_view.h"

#include "core/lists/list_model.h"
#include "core/platform/user_prompts.h"
#include "core/text/sort_compare.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

// The header draws the sort arrow itself: a 9 x 6 grey triangle at the right end of the
// sorted section, pointing up for ascending, so every style shows the same direction.
class SortArrowHeader final : public QHeaderView {
public:
    explicit SortArrowHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    void setArrow(int section, bool up)
    {
        section_ = section;
        up_ = up;
        // Repaints the header at once so the arrow moves without waiting for another update.
        viewport()->update();
    }
    int arrowSection() const { return section_; }
    bool arrowUp() const { return up_; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        // A section of -1 matches no column, and sections narrower than 20 pixels get no arrow.
        if (logicalIndex != section_ || rect.width() < 20)
            return;
        painter->save();
        painter->setClipRect(rect); // the base leaves an empty clip behind
        // The triangle spans x to x+8 and ends 6 pixels before the right edge. Its five rows are
        // 1, 3, 5, 7 and 9 pixels wide. With up_ the 1-pixel row is at y, so the tip points up.
        // Otherwise the rows run from y+5 up to y+1 and the tip is at the bottom.
        const int x = rect.right() - 9 - 6;
        const int y = rect.center().y() - 3;
        const QColor grey(0xAC, 0xA8, 0x99);
        for (int k = 0; k < 5; ++k) {
            const int row = up_ ? y + k : y + 5 - k;
            painter->fillRect(x + 4 - k, row, 2 * k + 1, 1, grey);
        }
        painter->restore();
    }

private:
    // -1 means no arrow is drawn.
    int section_ = -1;
    bool up_ = true;
};

ListView::ListView(QWidget *parent) : QTreeView(parent), header_(new SortArrowHeader(this))
{
    setHeader(header_);
    header_->setStretchLastSection(false);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setSortIndicatorShown(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);            // sorting is ours: the model reorders its own rows
    header_->setSectionsClickable(true); // after setSortingEnabled, which also sets it
    // Header clicks go to columnClicked, which picks the direction.
    connect(header_, &QHeaderView::sectionClicked, this, &ListView::columnClicked);
}

ListView::~ListView() = default;

void ListView::setModel(QAbstractItemModel *newModel)
{
    // Setting the same model again keeps the arrow and the connection as they are.
    if (newModel == model())
        return;
    // Drops the header link to the previous model, so only the current model's header changes
    // resize columns and clear the arrow.
    disconnect(columnsConnection_);
    QTreeView::setModel(newModel);
    // Only the arrow is cleared here. The remembered sort column and direction are kept, so
    // sortAsIs still uses them with the new model.
    header_->setArrow(-1, true);
    if (!newModel)
        return;
    // A model without columns gives the empty range 0..-1 and nothing is resized.
    applyColumnWidths(0, newModel->columnCount() - 1);
    // A model announces a new column set through headerDataChanged: its widths apply and
    // the arrow of the old columns goes.
    columnsConnection_ = connect(newModel, &QAbstractItemModel::headerDataChanged, this,
                                 [this](Qt::Orientation orientation, int first, int last) {
                                     if (orientation != Qt::Horizontal)
                                         return;
                                     header_->setArrow(-1, true);
                                     applyColumnWidths(first, last);
                                 });
}

void ListView::applyColumnWidths(int first, int last)
{
    // A column without a valid ColumnWidthRole value keeps the width the header already has.
    for (int column = first; column <= last; ++column) {
        const QVariant width = model()->headerData(column, Qt::Horizontal, ColumnWidthRole);
        if (width.isValid())
            header_->resizeSection(column, width.toInt());
    }
}

ListView::SortArrow ListView::sortArrow(int column) const
{
    if (column != header_->arrowSection())
        return SortArrow::None;
    return header_->arrowUp() ? SortArrow::Up : SortArrow::Down;
}

void ListView::columnClicked(int column)
{
    // A different column always starts ascending, and the sorted column flips on each click. For
    // example, with column 2 ascending, a click on 2 sorts it descending and the next click
    // ascending again, while a click on 3 sorts 3 ascending.
    sort(column, column != lastSortIndex_ || !lastSortAscending_);
}

void ListView::sort(int columnIndex, bool sortAscending)
{
    if (!model() || model()->columnCount() == 0)
        return;
    // The column and arrow are recorded first, because sortRows reads lastSortIndex_ and
    // lastSortAscending_.
    showSortedBy(columnIndex, sortAscending);
    sortRows();
}

void ListView::showSortedBy(int columnIndex, bool sortAscending)
{
    // Records the column and direction and shows the arrow, but moves no row.
    if (!model() || model()->columnCount() == 0)
        return;
    lastSortIndex_ = columnIndex;
    lastSortAscending_ = sortAscending;
    header_->setArrow(columnIndex, sortAscending);
}

void ListView::sortAsIs()
{
    // Does nothing until a column has been sorted or shown as sorted once.
    if (lastSortIndex_ != -1)
        sort(lastSortIndex_, lastSortAscending_);
}

void ListView::sortRows()
{
    // Only a model implementing ReorderableRows is reordered. For any other model the rows stay as
    // they are, even though the arrow already shows the requested order.
    auto *rows = dynamic_cast<ReorderableRows *>(model());
    if (!rows)
        return;
    const int count = model()->rowCount();
    const int column = lastSortIndex_;
    const SortKeyFactory factory;
    std::vector<QString> texts(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        texts[std::size_t(row)] = model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    if (!onCustomSort_) {
        const std::vector<int> order = sortOrder(texts, lastSortAscending_, factory);
        // The model is asked to reorder only when the order is not already ascending.
        if (!std::is_sorted(order.begin(), order.end()))
            rows->applyRowOrder(order);
        return;
    }
    // With the hook every pair is asked; each row's key is still made only once.
    std::vector<SortKey> keys;
    keys.reserve(std::size_t(count));
    for (const QString &text : texts)
        keys.push_back(factory.make(text));
    const int direction = lastSortAscending_ ? 1 : -1;
    auto compare = [&](int a, int b) {
        // When the hook leaves a pair unhandled, that pair falls back to the key comparison.
        if (onCustomSort_) {
            int res = 0;
            bool handled = false;
            onCustomSort_(this, column, texts[std::size_t(a)], texts[std::size_t(b)], res, handled);
            if (handled)
                return res * direction;
        }
        return factory.compare(keys[std::size_t(a)], keys[std::size_t(b)]) * direction;
    };
    std::vector<int> order(static_cast<std::size_t>(count));
    // Starts from the identity order 0..count-1, which the sort rearranges by comparing rows.
    std::iota(order.begin(), order.end(), 0);
    // Stable, and safe with a hook whose answers are not a consistent order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    // For a permutation, sorted means identity. For example, {0,1,2} leaves the model untouched,
    // while {2,0,1} is applied.
    if (!std::is_sorted(order.begin(), order.end()))
        rows->applyRowOrder(order);
}

int ListView::firstSelectedRow() const
{
    if (!selectionModel())
        return -1;
    int first = -1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        // Takes the smallest top over all selection ranges, or -1 when nothing is selected. Ranges
        // 5..7 and 2..3 give 2.
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

std::vector<int> ListView::selectedRowsInOrder() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Ranges can overlap and come in any order, which is why the rows are sorted and duplicates
    // removed. Ranges 3..5 and 1..3 give 1, 2, 3, 4, 5, with 3 listed once.
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ListView::selectedRowCount() const
{
    // Counts distinct rows, so a row in two overlapping ranges counts once.
    return int(selectedRowsInOrder().size());
}

void ListView::find()
{
    // Every new search starts from a fresh FindState.
    findState_.reset();
    createFindDialog(QString());
    // The box appears modeless and in front; searching starts only when Find Next is pressed.
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void ListView::findText(const QString &text)
{
    findState_.reset();
    // The first step runs at once. With empty text, findNext does nothing and the new box stays
    // hidden.
    createFindDialog(text);
    findNext();
}

void ListView::findNext()
{
    // Before any find() or findText() there is no box, and this does nothing.
    if (findDialog_ && !findEdit_->text().isEmpty())
        searchStep();
}

void ListView::findRefresh()
{
    findState_.refresh(firstSelectedRow());
}

void ListView::createFindDialog(const QString &text)
{
    // Later, not now: the old box may be the one whose Find Next button led here (a click
    // handler that opens a new search).
    if (findDialog_) {
        findDialog_->hide();
        findDialog_->deleteLater();
    }
    // Only the text and the two buttons: no case, whole-word or direction choices.
    findDialog_ = new QDialog(this);
    findDialog_->setObjectName(QStringLiteral("FindDialog"));
    findDialog_->setWindowTitle(tr("Find"));
    findDialog_->setModal(false);
    auto *label = new QLabel(tr("Fi&nd what:"), findDialog_);
    findEdit_ = new QLineEdit(text, findDialog_);
    findEdit_->setObjectName(QStringLiteral("FindTextEdit"));
    findEdit_->setMinimumWidth(220);
    label->setBuddy(findEdit_);
    auto *findNext = new QPushButton(tr("&Find Next"), findDialog_);
    findNext->setObjectName(QStringLiteral("FindNextButton"));
    findNext->setDefault(true);
    // Find Next starts enabled only when a text was given; afterwards it follows the edit's text.
    findNext->setEnabled(!text.isEmpty());
    auto *cancel = new QPushButton(tr("Cancel"), findDialog_);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(findEdit_);
    auto *fields = new QVBoxLayout;
    fields->addLayout(row);
    fields->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(findDialog_);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // As large as its contents: a dialog's default size left an empty band under the buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(findEdit_, &QLineEdit::textChanged, findNext,
            [findNext](const QString &current) { findNext->setEnabled(!current.isEmpty()); });
    connect(findNext, &QPushButton::clicked, this, &ListView::findNext);
    // Cancel only closes the box. The box stays alive until the next search replaces it, or until
    // the view goes.
    connect(cancel, &QPushButton::clicked, findDialog_, &QDialog::close);
}

bool ListView::matchesRow(int row, const FindMatcher &matcher, const QString &findText)
{
    bool res = false;
    bool handled = false;
    if (onCustomFind_)
        onCustomFind_(this, row, findText, res, handled);
    // A hook that sets res counts as a match even without setting handled. Setting handled with
    // res false means no match, and the columns are not searched.
    if (handled || res)
        return res; // the default test never clears what the hook found
    const int columns = model()->columnCount();
    // Otherwise a row matches when the display text of any of its columns satisfies the matcher.
    for (int column = 0; column < columns; ++column) {
        if (matcher.matches(model()->data(model()->index(row, column), Qt::DisplayRole).toString()))
            return true;
    }
    return false;
}

void ListView::searchStep()
{
    const QString findText = findEdit_->text();
    // The matcher is built once per step and reused for every row tested.
    const FindMatcher matcher(findText, findOptions_);
    const int rows = model() ? model()->rowCount() : 0;
    // Without a model, zero rows are searched.
    const FindState::Step step = findState_.search(rows, [&](int row) { return matchesRow(row, matcher, findText); });
    // The box closes whatever the outcome.
    findDialog_->close();
    // On a hit the row is selected and listClicked is emitted, as for a click, before the state
    // records the step. On any other outcome the state records the step first, and then the
    // message is shown, if prompts are set.
    if (step.outcome == FindState::Outcome::Hit) {
        selectFoundRow(step.row);
        emit listClicked();
        findState_.finish(step);
    } else {
        findState_.finish(step);
        if (prompts_)
            prompts_->searchResults(findStepMessage(step.outcome, findText));
    }
    // Focus returns to the list after every step.
    setFocus();
}

void ListView::selectFoundRow(int row)
{
    const QModelIndex index = model()->index(row, 0);
    // Makes the row current and the only selected row, across the whole row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A row already partly in view stays where it is.
    const QRect rect = visualRect(index);
    // Scrolls only when the row is wholly outside the viewport: an invalid rectangle, one ending
    // above the top, or one starting at or below the bottom.
    if (!rect.isValid() || rect.bottom() < 0 || rect.top() >= viewport()->height())
        scrollTo(index, QAbstractItemView::EnsureVisible);
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // Emitted after the base has handled the release, so listeners see the selection as the base
    // left it.
    if (event->button() == Qt::LeftButton)
        emit listClicked();
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Emitted after the base's own double-click handling, for the left button only.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    QTreeView::keyPressEvent(event);
    // Only navigation keys are corrected here; all other keys are left to the base.
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return;
    }
    // Shift and Ctrl moves extend or keep the selection, so they are left as the base made them.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // The base selects only when the current row moves: Home on the first row, or Up there,
    // would leave a current but unselected row (after opening a file or a click on empty space).
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel())
        return;
    const QItemSelection selection = selectionModel()->selection();
    // Checks whether there is exactly one selection range and it covers only the current row.
    const bool alone = selection.size() == 1 && selection.front().top() == current.row() &&
                       selection.front().bottom() == current.row();
    if (!alone)
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeView::keyReleaseEvent(event);
    // Every key release is reported with its modifiers after the base has handled it.
    emit keyReleased(event->key(), event->modifiers());
}

void ListView::setPopupMenu(QMenu *menu)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates and is mapped to the screen. Using the menu as
    // the context ends the connection when the menu is destroyed.
    connect(this, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(viewport()->mapToGlobal(at)); });
}
