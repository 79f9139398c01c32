#pragma once

#include "core/settings/registry_settings.h"

#include <functional>

class QAction;
class QHeaderView;
class QListWidget;
class QMenu;
class QWidget;

// The layout operations of RegistrySettings that take a widget; the text formats are the
// core's.

// Stores the window's placement; a maximized window keeps its normal size for later.
void saveWindowPlacement(RegistrySettings &registry, const QString &valuePath, const QWidget &window);
// Restores it; without a stored placement, centres the window when centerDefault is set.
void restoreWindowPlacement(const RegistrySettings &registry, const QString &valuePath, QWidget &window,
                            bool centerDefault);

// Column widths of a list, in column order.
void saveColumnWidths(RegistrySettings &registry, const QString &valuePath, const QHeaderView &header);
void restoreColumnWidths(const RegistrySettings &registry, const QString &valuePath, QHeaderView &header);

// The captions of the menu's entries, separators left out.
void saveMenu(RegistrySettings &registry, const QString &subKey, const QMenu &menu);
// Replaces the menu's entries when the key exists; every entry calls onClick.
void restoreMenu(const RegistrySettings &registry, const QString &subKey, QMenu &menu,
                 const std::function<void(QAction *)> &onClick);

// The items of a check list and their marks (a partly checked item counts as checked).
QList<CheckListEntry> checkListEntries(const QListWidget &list);
void setCheckListEntries(QListWidget &list, const QList<CheckListEntry> &entries);

// Items and check marks of a check list.
void saveCheckList(RegistrySettings &registry, const QString &subKey, const QListWidget &list);
// Replaces the items when the key exists; otherwise checks every item when checkAllFirstTime.
void restoreCheckList(const RegistrySettings &registry, const QString &subKey, QListWidget &list,
                      bool checkAllFirstTime);
