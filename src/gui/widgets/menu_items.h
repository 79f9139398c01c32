#pragma once

class QAction;
class QMenu;
class QString;

// A menu item with the object name tests and the layout store find it by.
QAction *addMenuItem(QMenu *menu, const QString &text, const char *name);
