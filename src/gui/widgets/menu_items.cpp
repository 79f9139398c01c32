/*
 * Adds an item with the given text to a menu and sets its object name from a Latin-1 string.
 */
#include "gui/widgets/menu_items.h"

#include <QMenu>

QAction *addMenuItem(QMenu *menu, const QString &text, const char *name)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
