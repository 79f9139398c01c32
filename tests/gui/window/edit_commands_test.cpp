/*
 * Exercises the editor's Edit menu and its undo history on a TCP file of five fingerprints, one of
 * them holding two tests. Rows are selected and then deleted, added or cleared, and Undo and Redo
 * are fired through shortcuts or their actions. Checks cover what comes back, which rows come back
 * selected and the action texts. They also cover the Save action tracking whether the document
 * matches the file on disk, and the counts in the status bar.
 */
#include "editor_fixture.h"
#include "gui/widgets/list_view.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Five fingerprints in name order; only beta carries tests, two of them, so the test-list checks
// click its row.
const QByteArray kFile = "<TCP created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\"><fingerprints>\n"
                         "<fingerprint name=\"alpha\"/>\n"
                         "<fingerprint name=\"beta\" last_updated=\"2026-12-12\"><tcp_tests>"
                         "<test weight=\"1\" tcpsig=\"s1\"/><test weight=\"2\" tcpsig=\"s2\"/>"
                         "</tcp_tests></fingerprint>\n"
                         "<fingerprint name=\"delta\"/>\n"
                         "<fingerprint name=\"epsilon\" os_name=\"b\"/>\n"
                         "<fingerprint name=\"gamma\" os_name=\"a\"/>\n"
                         "</fingerprints></TCP>\n";

class EditMenuTest : public EditorTest {
protected:
    void openFile()
    {
        startWindow({folder.write(QStringLiteral("tcp.xml"), kFile)});
        // ZulListView1 lists the fingerprints and ZulListView2 the tests of the one shown; focus
        // on the fingerprint list lets key clicks such as Delete act on it.
        fingerprints = find<ListView>("ZulListView1");
        tests = find<ListView>("ZulListView2");
        fingerprints->setFocus();
    }
    void selectRows(ListView *list, std::initializer_list<int> rows)
    {
        // The earlier selection is cleared first and whole rows are then selected through the
        // selection model, so only the given rows end up selected.
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<int> selectedRows() const { return fingerprints->selectedRowsInOrder(); }
    QStringList names() const
    {
        QStringList texts;
        // Reads column 0 of each row in display order, so after a sort the list follows the sorted
        // view.
        for (int row = 0; row < fingerprints->model()->rowCount(); ++row)
            texts.append(fingerprints->model()->index(row, 0).data().toString());
        return texts;
    }
    QString text(const char *action) const { return find<QAction>(action)->text(); }
    // Shortcuts reach the active window only.
    void press(QKeySequence keys)
    {
        QApplication::setActiveWindow(window.get());
        QTest::keySequence(fingerprints, keys);
    }

    ListView *fingerprints = nullptr;
    ListView *tests = nullptr;
};

} // namespace

TEST_F(EditMenuTest, TheEditMenuStandsBetweenFileAndTools)
{
    openFile();
    QStringList menus;
    for (QAction *action : window->menuBar()->actions())
        menus.append(action->text());
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Tools"),
                                  QStringLiteral("&Help")}));
    EXPECT_EQ(find<QMenu>("EditMenu")->actions(), (QList<QAction *>{find("UndoAction"), find("RedoAction")}));
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo"));
    EXPECT_EQ(text("RedoAction"), QStringLiteral("Redo"));
    EXPECT_FALSE(enabled("UndoAction"));
    EXPECT_FALSE(enabled("RedoAction"));
    EXPECT_EQ(find("UndoAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(find("RedoAction")->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
}

TEST_F(EditMenuTest, CtrlZBringsDeletedRowsBackSelectedAndCtrlYDeletesThemAgain)
{
    openFile();
    // Sorted by OS name, descending: undo keeps that order.
    fingerprints->sort(1, false);
    const QStringList sorted = names();
    // Rows 0 and 3 are taken in display order; their names are kept so redo can be checked by
    // name, since the rows shift once they are gone.
    selectRows(fingerprints, {0, 3});
    const QString first = sorted[0];
    const QString fourth = sorted[3];
    QTest::keyClick(fingerprints, Qt::Key_Delete);
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo Delete 2 Fingerprints"));
    EXPECT_TRUE(enabled("UndoAction"));
    EXPECT_FALSE(enabled("RedoAction"));
    EXPECT_TRUE(enabled("SaveAction"));

    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(names(), sorted);
    // Undo puts the rows back at 0 and 3 and selects them again.
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 3}));
    EXPECT_EQ(fingerprints->sortArrow(1), ListView::SortArrow::Down);
    EXPECT_FALSE(enabled("SaveAction")) << "back at the opened file";
    EXPECT_FALSE(enabled("UndoAction"));
    EXPECT_EQ(text("RedoAction"), QStringLiteral("Redo Delete 2 Fingerprints"));
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 5 fingerprint(s) - 0 test(s)"))) << statusText().toStdString();

    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_FALSE(names().contains(first));
    EXPECT_FALSE(names().contains(fourth));
    EXPECT_TRUE(enabled("SaveAction"));
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 3 fingerprint(s) - 0 test(s)"))) << statusText().toStdString();

    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Ctrl+Shift+Z is the second redo shortcut and redoes the deletion just as Ctrl+Y does.
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(names().size(), 3);
}

TEST_F(EditMenuTest, UndoOfATestEditShowsItsFingerprintAndTests)
{
    openFile();
    selectRows(fingerprints, {1});
    // Clicking row 1, beta, shows its two tests in the test list.
    QTest::mouseClick(fingerprints->viewport(), Qt::LeftButton, {},
                      fingerprints->visualRect(fingerprints->model()->index(1, 0)).center());
    ASSERT_EQ(tests->model()->rowCount(), 2);
    selectRows(tests, {0});
    QTest::keyClick(tests, Qt::Key_Delete); // beta was last updated today: no question
    EXPECT_EQ(tests->model()->rowCount(), 1);
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo Delete Test"));

    // Another fingerprint is selected meanwhile; undo goes back to beta.
    selectRows(fingerprints, {3});
    trigger("UndoAction");
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(tests->model()->rowCount(), 2);
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 5 fingerprint(s) - 2 test(s)"))) << statusText().toStdString();

    // Clear, then undo it: every row comes back and the first one's tests show.
    trigger("RedoAction");
    // Emitting aboutToShow runs what the popup menu does when it opens before FingerprintClearItem
    // is triggered, as if the user had opened it.
    QMetaObject::invokeMethod(find<QMenu>("PopupMenu1"), "aboutToShow");
    trigger("FingerprintClearItem");
    EXPECT_EQ(names().size(), 0);
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo Clear Fingerprints"));
    trigger("UndoAction");
    EXPECT_EQ(names().size(), 5);
    EXPECT_EQ(selectedRows().size(), 5u);
    // Undoing the clear leaves the redone test deletion on top of the history, so Undo names it
    // again.
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo Delete Test"));
}

TEST_F(EditMenuTest, AnAddedFingerprintGoesWithItsStepAndComesBackSelected)
{
    openFile();
    // Fills in the name in the next dialog that opens and accepts it, so AddAction adds charlie.
    answerNextDialog(
        [](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("FingerprintNameEdit"))->setText(QStringLiteral("charlie"));
        },
        true);
    trigger("AddAction");
    // charlie lands at row 2, between beta and delta in the name order the list shows.
    EXPECT_EQ(names()[2], QStringLiteral("charlie"));
    EXPECT_EQ(text("UndoAction"), QStringLiteral("Undo Add Fingerprint"));

    trigger("UndoAction");
    EXPECT_FALSE(names().contains(QStringLiteral("charlie")));
    EXPECT_TRUE(selectedRows().empty());
    // Undoing the add returns to the opened file, so there is nothing to save.
    EXPECT_FALSE(enabled("SaveAction"));
    trigger("RedoAction");
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    EXPECT_EQ(names()[2], QStringLiteral("charlie"));
    EXPECT_TRUE(enabled("SaveAction"));
}

TEST_F(EditMenuTest, SavingMarksTheStateThatUndoComesBackTo)
{
    openFile();
    selectRows(fingerprints, {2});
    QTest::keyClick(fingerprints, Qt::Key_Delete);
    // Saving makes the state after the deletion the one that matches the file.
    trigger("SaveAction");
    EXPECT_FALSE(enabled("SaveAction"));
    trigger("UndoAction");
    EXPECT_TRUE(enabled("SaveAction")) << "the file holds the edit";
    trigger("RedoAction");
    EXPECT_FALSE(enabled("SaveAction"));

    // Opening the file again starts a new history.
    trigger("UndoAction");
    // Undo left unsaved changes, so opening asks first; No skips saving and the queued path
    // answers the open dialog.
    prompts.queueAnswer(UserPrompts::Answer::No); // do not save
    dialogs.answers.append(folder.path(QStringLiteral("tcp.xml")));
    trigger("OpenAction");
    EXPECT_FALSE(enabled("UndoAction"));
    EXPECT_FALSE(enabled("RedoAction"));
}
