/*
 * Drives the editor's two list views on a TCP document of three fingerprints. The tests check that
 * the test pane follows the fingerprint selection, and that deleting or clearing tests and
 * fingerprints updates the document, the status bar and Save. They also check that popup items
 * follow the selection, that Find walks rows and their tests, and that column widths persist under
 * an option. Every test first calls openFile, which writes kFile to the test folder, starts the
 * window on it and looks up both lists by object name. clickRow, selectRows, column and showMenu
 * act on those pointers, so they are only usable after openFile.
 */
#include "core/lists/test_list_model.h"
#include "editor_fixture.h"
#include "gui/widgets/list_view.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The fingerprints are written unsorted (beta, alpha, gamma), so the name-sorted list shows alpha,
// beta, gamma. Only beta has tests: five, with weights 1 to 5 and signatures s1 to s5, which the
// delete test thins to s1, s3, s5. Alpha's comments hold the non-ASCII text that the Find tests
// look for.
const QByteArray kFile = "<TCP created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\"><fingerprints>\n"
                         "<fingerprint name=\"beta\" last_updated=\"2020-05-05\"><tcp_tests>"
                         "<test weight=\"1\" tcpsig=\"s1\"/><test weight=\"2\" tcpsig=\"s2\"/>"
                         "<test weight=\"3\" tcpsig=\"s3\"/><test weight=\"4\" tcpsig=\"s4\"/>"
                         "<test weight=\"5\" tcpsig=\"s5\"/></tcp_tests></fingerprint>\n"
                         "<fingerprint name=\"alpha\" comments=\"Caf\xC3\xA9\"/>\n"
                         "<fingerprint name=\"gamma\"/>\n"
                         "</fingerprints></TCP>\n";
// Exact text of the confirm prompt raised by deleting tests, compared with what
// prompts.texts("confirm") recorded.
const QString kLastUpdatedQuestion = QStringLiteral("Do you want to change the \"Last Updated\" date to today's date?");

class ListsTest : public EditorTest {
protected:
    // Both list pointers stay null until this runs and belong to the window started here, so after
    // a restart the lists must be looked up again, as the width test does.
    void openFile()
    {
        startWindow({folder.write(QStringLiteral("tcp.xml"), kFile)});
        fingerprints = find<ListView>("ZulListView1");
        tests = find<ListView>("ZulListView2");
    }
    void clickRow(ListView *list, int row)
    {
        // Clicks the centre of column 0 of the row through the viewport, as a user would, so the
        // row must be laid out and visible.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void selectRows(ListView *list, std::initializer_list<int> rows)
    {
        // Clearing first makes the selection exactly the given rows. Each select uses Rows so
        // whole rows are taken, and the current index is not moved.
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList column(ListView *list, int column) const
    {
        QStringList texts;
        // Reads the displayed text of one column for every row in model order, so the result
        // reflects the sort the view applied.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts.append(list->model()->index(row, column).data().toString());
        return texts;
    }
    // Emits the menu's aboutToShow directly, so the code that sets item states on showing runs
    // without opening the menu on screen.
    void showMenu(const char *name) { QMetaObject::invokeMethod(find<QMenu>(name), "aboutToShow"); }

    ListView *fingerprints = nullptr;
    ListView *tests = nullptr;
};

} // namespace

TEST_F(ListsTest, TheTestPaneFollowsTheSelection)
{
    openFile();
    // Opening sorts by the first column in ascending order, hence the Up arrow and alpha first,
    // although beta comes first in kFile.
    EXPECT_EQ(fingerprints->sortArrow(0), ListView::SortArrow::Up);
    EXPECT_EQ(column(fingerprints, 0),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // Column 3 of the test pane is the signature column that the delete test reads with
    // column(tests, 3).
    EXPECT_EQ(tests->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("TCP Signature"));

    // Row 1 is beta after sorting, the only fingerprint with tests, so the pane fills with its
    // five.
    clickRow(fingerprints, 1);
    EXPECT_EQ(tests->model()->rowCount(), 5);
    // The status bar ends with the document's fingerprint count and the test count of the
    // fingerprint shown in the pane.
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 3 fingerprint(s) - 5 test(s)")));
    // Arrow keys keep the pane in step.
    fingerprints->setFocus();
    // Down moves to gamma, which has no tests, so the pane must empty without a click.
    QTest::keyClick(fingerprints, Qt::Key_Down);
    EXPECT_EQ(tests->model()->rowCount(), 0);
}

TEST_F(ListsTest, DeletingTestsKeepsTheirIndexesAndAsksOnce)
{
    openFile();
    clickRow(fingerprints, 1);
    // Rows 1 and 3 hold s2 and s4, so removing them must leave s1, s3, s5.
    selectRows(tests, {1, 3});
    // One Yes is queued for the last-updated question; the check below shows that a two-row delete
    // asks it only once.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    find<QAction>("TestDeleteItem")->trigger();

    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kLastUpdatedQuestion});
    EXPECT_EQ(column(tests, 3), (QStringList{QStringLiteral("s1"), QStringLiteral("s3"), QStringLiteral("s5")}));
    // RowDataRole gives each remaining test's position in the fingerprint's list, so after the
    // delete the rows must read 0, 1, 2 rather than the old 0, 2, 4.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(tests->model()->index(row, 0).data(RowDataRole).toInt(), row);
    // Index 1 of the document is beta, so the document holds fingerprints in the sorted order, not
    // in kFile's order.
    const Fingerprint &beta = window->document().at(1);
    EXPECT_EQ(beta.tests().size(), 3u);
    // Answering Yes replaced beta's older LastUpdated value with the current date the editor uses.
    EXPECT_EQ(beta.value(FingerprintField::LastUpdated), QStringLiteral("2026-12-12"));
    EXPECT_TRUE(enabled("SaveAction")); // the file exists on disk
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 3 test(s)")));

    // Today already: no question; Clear leaves the fingerprint with no tests.
    find<QAction>("TestClearItem")->trigger();
    // Still one confirm text: the date already matches, so Clear raises no second question.
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")).size(), 1);
    EXPECT_TRUE(beta.tests().empty());
}

TEST_F(ListsTest, DeletingWithoutAFileOnDiskLeavesTheMark)
{
    openFile();
    // With the file gone from disk, Save stays disabled after the delete, unlike the previous test
    // where the file exists.
    QFile::remove(window->document().fileName());
    // Rows 0 and 2 are alpha and gamma; Delete on the focused list removes both and leaves beta.
    selectRows(fingerprints, {0, 2});
    fingerprints->setFocus();
    QTest::keyClick(fingerprints, Qt::Key_Delete);
    EXPECT_EQ(column(fingerprints, 0), QStringList{QStringLiteral("beta")});
    EXPECT_FALSE(enabled("SaveAction"));

    find<QAction>("FingerprintClearItem")->trigger();
    EXPECT_EQ(fingerprints->model()->rowCount(), 0);
    // Clear empties the list, so both counts read zero.
    EXPECT_TRUE(statusText().endsWith(QStringLiteral(" - 0 fingerprint(s) - 0 test(s)")));
    // Keys do nothing on an empty list.
    QTest::keyClick(fingerprints, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(fingerprints->findDialog(), nullptr);
}

TEST_F(ListsTest, PopupItemsFollowTheSelection)
{
    openFile();
    // With nothing selected, Delete is off but Find is on, and the add/modify item reads Add.
    showMenu("PopupMenu1");
    EXPECT_FALSE(find<QAction>("FingerprintDeleteItem")->isEnabled());
    EXPECT_TRUE(find<QAction>("FingerprintFindItem")->isEnabled());
    EXPECT_EQ(find<QAction>("FingerprintAddModifyItem")->text(), QStringLiteral("Add"));

    // Selecting gamma must turn Delete on and relabel the item Modify. showMenu runs again because
    // item states are only set on showing.
    selectRows(fingerprints, {2});
    showMenu("PopupMenu1");
    EXPECT_TRUE(find<QAction>("FingerprintDeleteItem")->isEnabled());
    EXPECT_EQ(find<QAction>("FingerprintAddModifyItem")->text(), QStringLiteral("Modify"));
    // "Handle double-clicks as properties display" is on by default: Properties is bold.
    EXPECT_EQ(find<QMenu>("PopupMenu1")->defaultAction(), find<QAction>("FingerprintPropertiesItem"));

    // The test pane holds no rows here, so Find and Delete in its menu are both off.
    showMenu("PopupMenu2");
    EXPECT_FALSE(find<QAction>("TestFindItem")->isEnabled());
    EXPECT_FALSE(find<QAction>("TestDeleteItem")->isEnabled());
}

TEST_F(ListsTest, FindStepsThroughTheRowsWithItsMessages)
{
    openFile();
    fingerprints->setFocus();
    // Find acts on the focused list, hence setFocus before FindAction is triggered.
    trigger("FindAction");
    QDialog *box = fingerprints->findDialog();
    ASSERT_NE(box, nullptr);
    box->findChild<QLineEdit *>(QStringLiteral("FindTextEdit"))->setText(QStringLiteral("cafe"));
    box->findChild<QPushButton *>(QStringLiteral("FindNextButton"))->click();
    EXPECT_EQ(fingerprints->firstSelectedRow(), 0); // "Café" in the comments, accents folded
    // Landing on alpha empties the pane, since alpha has no tests.
    EXPECT_EQ(tests->model()->rowCount(), 0);

    // F3 repeats the search past the current row. Alpha is the only match, so each of the two
    // presses records the same no-more-instances message.
    QTest::keyClick(fingerprints, Qt::Key_F3);
    QTest::keyClick(fingerprints, Qt::Key_F3);
    EXPECT_EQ(prompts.texts(QStringLiteral("searchResults")),
              (QStringList{QStringLiteral("No more instances of \"cafe\" found."),
                           QStringLiteral("No more instances of \"cafe\" found.")}));
}

// A fingerprint is found by its tests' values too, case folded for A to Z only.
TEST_F(ListsTest, FindReachesTheTestsOfAFingerprint)
{
    openFile();
    // The input is in upper case, with an accented capital letter, and still lands on alpha.
    fingerprints->findText(QStringLiteral("CAFÉ"));
    EXPECT_EQ(fingerprints->firstSelectedRow(), 0); // alpha, by its own cell
    // S3 exists only as one of beta's TCP signatures, so the search looks into each fingerprint's
    // tests. The pane then shows beta's five tests.
    fingerprints->findText(QStringLiteral("S3"));
    EXPECT_EQ(fingerprints->firstSelectedRow(), 1); // beta, by a TCP signature
    EXPECT_EQ(tests->model()->rowCount(), 5);
    // "gamma s" matches no cell and no test, so the selection stays on beta.
    fingerprints->findText(QStringLiteral("gamma s"));
    EXPECT_EQ(fingerprints->firstSelectedRow(), 1); // no hit leaves the selection
}

TEST_F(ListsTest, ColumnWidthsAreKeptWhenTheOptionSaysSo)
{
    // The option is written before openFile, so the window finds it set when it starts.
    RegistrySettings settings(registry, programRegistryKey());
    settings.setValue(QStringLiteral("Options\\RememberColumnsSize"), true);
    openFile();
    // The value 321 differs from the default of 200 asserted below, so the restore is visible.
    fingerprints->header()->resizeSection(1, 321);
    // Closing with the option on stores the widths under ListViewInfo, which the next line checks.
    window->close();
    EXPECT_TRUE(settings.keyExists(QStringLiteral("ListViewInfo")));
    restartWindow();
    EXPECT_EQ(find<ListView>("ZulListView1")->header()->sectionSize(1), 321);

    // With the option off, the restart removes the stored key and column 1 falls back to its
    // default of 200.
    settings.setValue(QStringLiteral("Options\\RememberColumnsSize"), false);
    restartWindow();
    EXPECT_FALSE(settings.keyExists(QStringLiteral("ListViewInfo")));
    EXPECT_EQ(find<ListView>("ZulListView1")->header()->sectionSize(1), 200);
}
