/*
 * Implements the two-list picker. Entries move between an available list and a selected list by
 * the arrow buttons, double-clicks or drag and drop. After every move, the line edit is rebuilt by
 * passing the selected texts, in list order, to the fieldOf function given at construction. Drops
 * are handled by a local list subclass that forwards them to callbacks set in the constructor, so
 * the lists never move items by themselves. load replaces both lists and the field text without
 * rebuilding it, and field() returns whatever the line edit holds, typed text included.
 */
#include "gui/dialogs/list_picker.h"

#include "gui/widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A list that hands every drop to the picker instead of moving items itself.
class PickerListWidget final : public QListWidget {
public:
    // Receives the dragged list, that list's current row, and the row under the drop point, or -1
    // when the drop lands below the last entry.
    std::function<void(QListWidget *source, int from, int to)> onDrop;

protected:
    void dropEvent(QDropEvent *event) override
    {
        auto *source = qobject_cast<QListWidget *>(event->source());
        const QListWidgetItem *target = itemAt(event->position().toPoint());
        // A drop from a widget that is not a list widget does nothing, but it is still accepted
        // below.
        if (source && onDrop)
            onDrop(source, source->currentRow(), target ? row(target) : -1);
        // A copy action: the source must not delete the dragged item on its own.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
};

PickerListWidget *pickerList(const QString &name, QWidget *parent)
{
    auto *list = new PickerListWidget;
    list->setParent(parent);
    list->setObjectName(name);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    // Drags default to copying, the same action dropEvent reports, so the dragged item is only
    // ever moved by onDrop.
    list->setDefaultDropAction(Qt::CopyAction);
    return list;
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

} // namespace

ListPicker::ListPicker(const QString &caption, const QString &name, const QString &what,
                       std::function<QString(const QStringList &)> fieldOf, QWidget *parent)
    : QDialog(parent), fieldOf_(std::move(fieldOf))
{
    setObjectName(name + QStringLiteral("Picker"));
    setWindowTitle(caption);
    field_ = new QLineEdit(this);
    field_->setObjectName(name + QStringLiteral("ListEdit"));
    auto *available = pickerList(QStringLiteral("Available") + name + QStringLiteral("ListBox"), this);
    auto *selected = pickerList(QStringLiteral("Selected") + name + QStringLiteral("ListBox"), this);
    available_ = available;
    selected_ = selected;
    auto *right = new QToolButton(this);
    right->setObjectName(QStringLiteral("RightSpeedButton"));
    right->setArrowType(Qt::RightArrow);
    auto *left = new QToolButton(this);
    left->setObjectName(QStringLiteral("LeftSpeedButton"));
    left->setArrowType(Qt::LeftArrow);
    connect(right, &QToolButton::clicked, this, &ListPicker::moveRight);
    connect(left, &QToolButton::clicked, this, &ListPicker::moveLeft);
    // A double-click moves the list's current entry, the same entry the arrow button would move.
    connect(available_, &QListWidget::itemDoubleClicked, this, &ListPicker::moveRight);
    connect(selected_, &QListWidget::itemDoubleClicked, this, &ListPicker::moveLeft);
    // On the available list, only drops from the selected list count; the drop position is ignored
    // because moved entries are appended.
    available->onDrop = [this](QListWidget *source, int, int) {
        if (source == selected_)
            moveLeft();
    };
    // On the selected list, a drop from the available list appends the entry, and a drop within
    // the list reorders it. For example, dragging row 3 onto row 0 makes it the first entry.
    selected->onDrop = [this](QListWidget *source, int from, int to) {
        if (source == available_)
            moveRight();
        else if (source == selected_)
            reorder(from, to);
    };

    auto *fieldLabel = new QLabel(tr("%1 list :").arg(what), this);
    fieldLabel->setBuddy(field_);
    auto *availableLabel = new QLabel(tr("Available %1 :").arg(what), this);
    availableLabel->setBuddy(available_);
    auto *selectedLabel = new QLabel(tr("Selected %1 :").arg(what), this);
    selectedLabel->setBuddy(selected_);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(right);
    arrows->addWidget(left);
    arrows->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(fieldLabel, 0, 0, 1, 3);
    grid->addWidget(field_, 1, 0, 1, 3);
    grid->addWidget(availableLabel, 2, 0);
    grid->addWidget(selectedLabel, 2, 2);
    grid->addWidget(available_, 3, 0);
    grid->addLayout(arrows, 3, 1);
    grid->addWidget(selected_, 3, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(addOkCancelButtons(this).box);
    resize(620, 420);
}

void ListPicker::load(const PickerLists &lists, const QString &field)
{
    available_->clear();
    available_->addItems(lists.available);
    selected_->clear();
    selected_->addItems(lists.selected);
    field_->setText(field);
    available_->setFocus();
}

QString ListPicker::field() const
{
    return field_->text();
}

void ListPicker::moveRight()
{
    // takeItem returns null when no row is current (-1), so nothing moves and the field is not
    // rebuilt.
    if (QListWidgetItem *item = available_->takeItem(available_->currentRow())) {
        // Moved entries always go to the end of the other list, whichever arrow or gesture moved
        // them.
        selected_->addItem(item);
        rebuildField();
    }
}

void ListPicker::moveLeft()
{
    if (QListWidgetItem *item = selected_->takeItem(selected_->currentRow())) {
        available_->addItem(item);
        rebuildField();
    }
}

void ListPicker::reorder(int from, int to)
{
    // A drop that is not on an entry (below the last one) leaves the order as it is.
    if (from < 0 || to < 0 || from >= selected_->count() || to >= selected_->count())
        return;
    QListWidgetItem *item = selected_->takeItem(from);
    // Trace with A,B,C,D and from 0, to 2: taking A leaves B,C,D, and inserting at 2 gives
    // B,C,A,D, so A takes C's place and C shifts down.
    selected_->insertItem(to, item);
    // The moved entry stays current, so an arrow click right after the drop acts on it.
    selected_->setCurrentItem(item);
    rebuildField();
}

void ListPicker::rebuildField()
{
    // The field is replaced entirely, so anything typed into it since the last move is lost.
    field_->setText(fieldOf_(texts(selected_)));
}
