#pragma once

struct ListPopupState;
class QAction;
class QMenu;
class QString;
class QWidget;

// The popup menu of a test list (the main window's pane and the fingerprint dialog's):
// Properties, Find..., Clear, Add/Modify and Delete, named itemPrefix + "PropertiesItem" and so on.
struct TestMenu {
    QMenu *menu = nullptr;
    QAction *properties = nullptr;
    QAction *find = nullptr;
    QAction *clear = nullptr;
    QAction *addModify = nullptr;
    QAction *remove = nullptr;

    static TestMenu create(QWidget *list, const QString &menuName, const char *itemPrefix);
    // The bold default item, the Add/Modify caption and every item's enabling.
    void apply(const ListPopupState &state) const;
};
