/*
 * Saves and restores window placement, column widths, menu captions and check-list items through
 * RegistrySettings, with one save and one restore function per widget kind. Each save reads the
 * widget into a core value and passes it to a RegistrySettings setter. Each restore reads the
 * stored value and applies it only when one is present; otherwise it leaves the widget as it is,
 * or applies a first-time default. Check lists go through checkListEntries and
 * setCheckListEntries, which convert between list items and CheckListEntry values.
 */
#include "gui/widgets/registry_widgets.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QWidget>

void saveWindowPlacement(RegistrySettings &registry, const QString &valuePath, const QWidget &window)
{
    FormPlacement placement;
    if (window.isMinimized())
        placement.state = FormPlacement::State::Minimized;
    else if (window.isMaximized())
        placement.state = FormPlacement::State::Maximized;
    // A maximized or minimized window's geometry() is its current frame, so normalGeometry() is
    // stored instead. That is the size the window returns to. A normal window leaves state at
    // FormPlacement's default.
    const QRect geometry = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    placement.height = geometry.height();
    placement.left = geometry.left();
    placement.top = geometry.top();
    placement.width = geometry.width();
    registry.setFormPlacement(valuePath, placement);
}

void restoreWindowPlacement(const RegistrySettings &registry, const QString &valuePath, QWidget &window,
                            bool centerDefault)
{
    // With no stored placement, valueOr yields the empty default, and the window either stays
    // where it is or is centred.
    const QString text = registry.valueOr(valuePath, QString());
    if (text.isEmpty()) {
        if (centerDefault && window.screen()) {
            // Centres on the window's own screen. For example, a 1920x1080 screen at (0,0) and an
            // 800x600 window give a move to (560, 240).
            const QRect screen = window.screen()->geometry();
            window.move(screen.left() + (screen.width() - window.width()) / 2,
                        screen.top() + (screen.height() - window.height()) / 2);
        }
        return;
    }
    const std::optional<ParsedPlacement> placement = parseFormPlacementText(text);
    // Text that does not parse leaves the window's geometry and state untouched.
    if (!placement)
        return;
    // The bounds are set before the state, so a window maximized afterwards keeps them as its
    // normal size.
    window.setGeometry(placement->left, placement->top, placement->width, placement->height);
    // Without a known state, the window keeps whatever state it already has.
    if (!placement->stateKnown)
        return;
    // Any known state other than maximized, including minimized, clears both bits, so this
    // function never restores a window minimized.
    if (placement->maximized)
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void saveColumnWidths(RegistrySettings &registry, const QString &valuePath, const QHeaderView &header)
{
    QList<int> widths;
    for (int column = 0; column < header.count(); ++column)
        widths.append(header.sectionSize(column));
    registry.setColumnWidths(valuePath, widths);
}

void restoreColumnWidths(const RegistrySettings &registry, const QString &valuePath, QHeaderView &header)
{
    // An empty entry leaves that column's current width. Columns beyond the stored list also keep
    // their widths.
    const QList<std::optional<int>> widths = registry.columnWidths(valuePath);
    // Widths beyond the list's columns are ignored.
    for (int column = 0; column < header.count() && column < widths.size(); ++column) {
        if (widths[column])
            header.resizeSection(column, *widths[column]);
    }
}

void saveMenu(RegistrySettings &registry, const QString &subKey, const QMenu &menu)
{
    QStringList captions;
    // Only non-separator actions give captions, so separators are lost when the menu is restored.
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            captions.append(action->text());
    }
    registry.setMenuEntries(subKey, captions);
}

void restoreMenu(const RegistrySettings &registry, const QString &subKey, QMenu &menu,
                 const std::function<void(QAction *)> &onClick)
{
    const std::optional<QStringList> captions = registry.menuEntries(subKey);
    // An absent key leaves the menu with its current entries. A stored but empty list clears the
    // menu.
    if (!captions)
        return;
    menu.clear();
    for (const QString &caption : *captions) {
        // Restored entries carry only their captions. Each action's trigger calls onClick with
        // that action. Because the menu is the connection's context, the connection ends when the
        // menu is destroyed.
        QAction *action = menu.addAction(caption);
        QObject::connect(action, &QAction::triggered, &menu, [action, onClick] { onClick(action); });
    }
}

QList<CheckListEntry> checkListEntries(const QListWidget &list)
{
    QList<CheckListEntry> entries;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        // Anything other than Unchecked, including PartiallyChecked, is saved as checked.
        entries.append({item->text(), item->checkState() != Qt::Unchecked});
    }
    return entries;
}

void setCheckListEntries(QListWidget &list, const QList<CheckListEntry> &entries)
{
    // Existing items are removed first, so the list holds exactly the given entries in their
    // order. Passing the list to each item's constructor appends the item.
    list.clear();
    for (const CheckListEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.text, &list);
        // The item is made user-checkable so its mark can be toggled, and the mark is set from the
        // entry.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
}

void saveCheckList(RegistrySettings &registry, const QString &subKey, const QListWidget &list)
{
    registry.setCheckListEntries(subKey, checkListEntries(list));
}

void restoreCheckList(const RegistrySettings &registry, const QString &subKey, QListWidget &list,
                      bool checkAllFirstTime)
{
    const std::optional<QList<CheckListEntry>> entries = registry.checkListEntries(subKey);
    // The first-time default applies only to items the list already holds. A later restore
    // replaces them with the stored ones.
    if (!entries) {
        if (checkAllFirstTime) {
            for (int row = 0; row < list.count(); ++row)
                list.item(row)->setCheckState(Qt::Checked);
        }
        return;
    }
    setCheckListEntries(list, *entries);
}
