/*
 * Builds a test list's popup menu of five items in three groups divided by separators, and later
 * applies a ListPopupState to it. The state sets the default item, the Add/Modify caption and each
 * item's enabling. apply dereferences the pointers that create stores, so create must run first.
 */
#include "gui/widgets/test_menu.h"

#include "core/lists/list_commands.h"
#include "gui/widgets/menu_items.h"

#include <QMenu>

TestMenu TestMenu::create(QWidget *list, const QString &menuName, const char *itemPrefix)
{
    // Each object name is itemPrefix followed by the item's suffix. For example, the prefix "Test"
    // gives "TestFindItem".
    const auto item = [itemPrefix](QMenu *menu, const QString &text, const char *name) {
        return addMenuItem(menu, text, (QByteArray(itemPrefix) + name).constData());
    };
    TestMenu items;
    // The menu is parented to the list, so it is deleted along with the list.
    items.menu = new QMenu(list);
    items.menu->setObjectName(menuName);
    items.properties = item(items.menu, QMenu::tr("Properties"), "PropertiesItem");
    items.menu->addSeparator();
    items.find = item(items.menu, QMenu::tr("Find..."), "FindItem");
    items.clear = item(items.menu, QMenu::tr("Clear"), "ClearItem");
    items.menu->addSeparator();
    items.addModify = item(items.menu, QMenu::tr("Add"), "AddModifyItem");
    items.remove = item(items.menu, QMenu::tr("Delete"), "DeleteItem");
    return items;
}

void TestMenu::apply(const ListPopupState &state) const
{
    // Any defaultItem other than Properties makes Add/Modify the bold default.
    menu->setDefaultAction(state.defaultItem == ListAction::Properties ? properties : addModify);
    properties->setEnabled(state.propertiesEnabled);
    addModify->setText(state.addModifyCaption);
    addModify->setEnabled(state.addModifyEnabled);
    find->setEnabled(state.findEnabled);
    clear->setEnabled(state.clearEnabled);
    remove->setEnabled(state.deleteEnabled);
}
