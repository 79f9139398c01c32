/*
 * Checks that window placement, header column widths, menu entries and check-list items written
 * through RegistrySettings come back on restore. Each test saves from one widget and restores into
 * a fresh one. It also writes values by hand to show how a restore treats short, non-numeric,
 * extra or absent data.
 */
#include "core/settings/registry_store.h"
#include "gui/widgets/registry_widgets.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Program key handed to RegistrySettings together with the store; the tests then pass only the
// paths under it.
const QString kProgram = QStringLiteral("Software\\Orvane\\Tessaly");

class RegistryWidgetsTest : public ::testing::Test {
protected:
    // Values live only in memory, so each test starts with nothing stored.
    InMemoryRegistryStore store;
    // Declared after store because members are initialised in declaration order and registry is
    // built from store.
    RegistrySettings registry{store, kProgram};
};

TEST_F(RegistryWidgetsTest, PlacementComesBackAndAFirstRunCentres)
{
    const QString path = QStringLiteral("FormInfo\\Main Window");
    QWidget window;
    window.resize(400, 300);
    // Nothing is stored for this path yet, so with the last argument true the window is centred:
    // for a 400-wide window x is the screen's left plus half of the width left over.
    restoreWindowPlacement(registry, path, window, true);
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.x(), screen.left() + (screen.width() - 400) / 2);

    window.setGeometry(120, 80, 500, 350);
    saveWindowPlacement(registry, path, window);
    // The stored text orders the pieces as height, left, top, width, then the state: geometry
    // (120, 80, 500, 350) becomes 350, 120, 80, 500, wsNormal.
    EXPECT_EQ(registry.valueOr(path, QString()), QStringLiteral("350, 120, 80, 500, wsNormal"));

    QWidget next;
    next.resize(200, 100);
    restoreWindowPlacement(registry, path, next, true);
    EXPECT_EQ(next.geometry(), QRect(120, 80, 500, 350));

    registry.setValue(path, QStringLiteral("1, 2, 3, 4"));
    QWidget untouched;
    untouched.setGeometry(10, 20, 200, 100);
    restoreWindowPlacement(registry, path, untouched, true); // four pieces: not centred either
    EXPECT_EQ(untouched.geometry(), QRect(10, 20, 200, 100));

    // With five pieces whose state is wsMaximized, the window is maximised even with centring
    // turned off.
    registry.setValue(path, QStringLiteral("350, 120, 80, 500, wsMaximized"));
    restoreWindowPlacement(registry, path, untouched, false);
    EXPECT_TRUE(untouched.windowState() & Qt::WindowMaximized);
}

TEST_F(RegistryWidgetsTest, ColumnWidthsApplyToTheColumnsThereAre)
{
    QStandardItemModel model(0, 3);
    QTreeView view;
    view.setModel(&model);
    QHeaderView &header = *view.header();
    header.setStretchLastSection(false);
    header.resizeSection(0, 250);
    header.resizeSection(1, 200);
    header.resizeSection(2, 150);
    saveColumnWidths(registry, QStringLiteral("ListViewInfo\\Main Window"), header);
    EXPECT_EQ(registry.valueOr(QStringLiteral("ListViewInfo\\Main Window"), QString()),
              QStringLiteral("250, 200, 150"));

    // x is not a number, so column 1 keeps its 200; 90 and 70 apply, and the fourth and fifth
    // widths have no column and are dropped.
    registry.setValue(QStringLiteral("ListViewInfo\\Main Window"), QStringLiteral("90, x, 70, 60, 50"));
    restoreColumnWidths(registry, QStringLiteral("ListViewInfo\\Main Window"), header);
    EXPECT_EQ(header.sectionSize(0), 90);
    EXPECT_EQ(header.sectionSize(1), 200);
    EXPECT_EQ(header.sectionSize(2), 70);
}

TEST_F(RegistryWidgetsTest, MenuEntriesComeBackWithTheirHandler)
{
    QMenu menu;
    menu.addAction(QStringLiteral("/a.xml"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("/b.xml"));
    saveMenu(registry, QStringLiteral("History Lists\\Open"), menu);

    QMenu restored;
    restored.addAction(QStringLiteral("stale"));
    QStringList clicked;
    restoreMenu(registry, QStringLiteral("History Lists\\Open"), restored,
                [&](QAction *action) { clicked.append(action->text()); });
    // The stale entry is gone and the separator does not come back, leaving only the two file
    // entries.
    ASSERT_EQ(restored.actions().size(), 2);
    restored.actions()[1]->trigger();
    EXPECT_EQ(clicked, QStringList{QStringLiteral("/b.xml")});

    QMenu keep;
    keep.addAction(QStringLiteral("x"));
    // No value under this path, so the menu keeps its own entry.
    restoreMenu(registry, QStringLiteral("History Lists\\None"), keep, [](QAction *) {});
    EXPECT_EQ(keep.actions().size(), 1);
}

TEST_F(RegistryWidgetsTest, CheckListKeepsItemsAndMarks)
{
    QListWidget list;
    for (const char *text : {"Linux", "Windows"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(text), &list);
        item->setCheckState(Qt::Unchecked);
    }
    // Nothing is stored for OS Classes yet, so every item is checked, as the last argument true
    // asks.
    restoreCheckList(registry, QStringLiteral("OS Classes"), list, true);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);

    list.item(1)->setCheckState(Qt::Unchecked);
    saveCheckList(registry, QStringLiteral("OS Classes"), list);
    QListWidget restored;
    new QListWidgetItem(QStringLiteral("stale"), &restored);
    // The saved list replaces the stale item, bringing back both texts and their marks.
    restoreCheckList(registry, QStringLiteral("OS Classes"), restored, true);
    ASSERT_EQ(restored.count(), 2);
    EXPECT_EQ(restored.item(0)->text(), QStringLiteral("Linux"));
    EXPECT_EQ(restored.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(restored.item(1)->checkState(), Qt::Unchecked);
}

} // namespace
