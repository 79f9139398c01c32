/*
 * Checks how keys act on the two list views. Return behaves as a double-click whose result depends
 * on an option, on the focused list and on the selection. Navigation keys leave exactly the row
 * they land on selected, with the test pane showing that row's tests. start writes the
 * double-click option to the program's registry settings before starting a window on a document,
 * so each case calls it before touching the list pointers. selectFingerprint sets the selection
 * and loads the pane, and dialogOpenedBy reports which modal dialog an action raised.
 */
#include "core/lists/test_list_model.h"
#include "core/settings/registry_settings.h"
#include "editor_fixture.h"
#include "gui/widgets/list_view.h"

#include <QKeySequence>
#include <QTest>

namespace {

// Sorted by name: alpha (no tests), beta (two tests), gamma (no tests).
const QByteArray kFile = "<TCP created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\"><fingerprints>\n"
                         "<fingerprint name=\"beta\"><tcp_tests>"
                         "<test weight=\"1\" tcpsig=\"s1\"/><test weight=\"2\" tcpsig=\"s2\"/>"
                         "</tcp_tests></fingerprint>\n"
                         "<fingerprint name=\"alpha\"/>\n"
                         "<fingerprint name=\"gamma\"/>\n"
                         "</fingerprints></TCP>\n";

class ListKeysTest : public EditorTest {
protected:
    // The option is written before startWindow because the window reads it when starting. content
    // defaults to kFile; the Enter test passes a document without fingerprints.
    void start(bool doubleClickShowsProperties, const QByteArray &content = kFile)
    {
        RegistrySettings(registry, programRegistryKey())
            .setValue(QStringLiteral("Options\\HandleDoubleClicksAsPropertiesDisplay"), doubleClickShowsProperties);
        startWindow({folder.write(QStringLiteral("tcp.xml"), content)});
        fingerprints = find<ListView>("ZulListView1");
        tests = find<ListView>("ZulListView2");
    }
    void selectFingerprint(int row)
    {
        // ClearAndSelect with Rows makes the row both current and the only selected one.
        fingerprints->selectionModel()->setCurrentIndex(
            fingerprints->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Loads the pane for the same row in the TCP category, the category kFile's root element
        // names.
        testModel()->displayTests(Category::TCP, row);
    }
    // Unchecked cast: tests->model() must be a TestListModel.
    TestListModel *testModel() const { return static_cast<TestListModel *>(tests->model()); }

    // The caption of the modal dialog the action opens (closed with Cancel), or "" for none.
    static QString dialogOpenedBy(const std::function<void()> &action)
    {
        // Held in a shared pointer so the queued lambda and this function read and write the same
        // string.
        auto caption = std::make_shared<QString>();
        // A zero-delay timer runs inside the modal dialog's event loop once action() opens one. It
        // reads the title and rejects the dialog so action() returns. If no dialog opens, the
        // timer fires in processEvents below, finds no modal widget and leaves the caption empty.
        QTimer::singleShot(0, [caption] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                *caption = modal->windowTitle();
                // The modal widget is cast to QDialog unchecked; reject closes it as Cancel would.
                static_cast<QDialog *>(modal)->reject();
            }
        });
        action();
        QCoreApplication::processEvents();
        return *caption;
    }

    ListView *fingerprints = nullptr;
    ListView *tests = nullptr;
};

} // namespace

// Enter is a double-click whatever the list holds; the option picks Properties or Add/Modify,
// and Properties needs a selected row.
TEST_F(ListKeysTest, EnterActsAsADoubleClickAlsoOnAnEmptyList)
{
    // A document with a root element but no fingerprints, used for the empty-list cases.
    const QByteArray empty = "<TCP created=\"2020-01-01\"><fingerprints/></TCP>\n";
    struct Case {
        const char *state;
        bool doubleClickShowsProperties;
        bool emptyDocument;
        int selectedFingerprint; // -1: none
        bool onTests;
        // Expected dialog caption, or empty when nothing should open.
        const char *opened;
    };
    // Rows 0 and 1 of the sorted list are alpha (no tests) and beta (two tests). With the option
    // on, only a selected row gets Properties, so an empty list opens nothing. A test pane with no
    // fingerprint shown opens nothing, while the pane of a shown fingerprint offers Add when it is
    // empty or has no row selected.
    const Case cases[] = {
        {"empty fingerprint list", false, true, -1, false, "Add Fingerprint"},
        {"empty fingerprint list, properties", true, true, -1, false, ""},
        {"fingerprint list, none selected", false, false, -1, false, "Add Fingerprint"},
        {"fingerprint list, one selected", false, false, 1, false, "Modify Fingerprint"},
        {"fingerprint list, one selected, properties", true, false, 1, false, "Fingerprint Properties"},
        {"empty test pane of a selected fingerprint", false, false, 0, true, "Add Fingerprint TCP Test"},
        {"empty test pane, properties", true, false, 0, true, ""},
        {"test pane without a fingerprint", false, false, -1, true, ""},
        {"test pane with tests, none selected", false, false, 1, true, "Add Fingerprint TCP Test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Each case starts a fresh window, so selection and pane state from the previous case do
        // not carry over.
        start(c.doubleClickShowsProperties, c.emptyDocument ? empty : kFile);
        if (c.selectedFingerprint >= 0)
            selectFingerprint(c.selectedFingerprint);
        ListView *list = c.onTests ? tests : fingerprints;
        list->setFocus();
        // Return goes through the focused list's key handling; the helper cancels whatever dialog
        // opens and returns its title.
        EXPECT_EQ(dialogOpenedBy([list] { QTest::keyClick(list, Qt::Key_Return); }), QString::fromLatin1(c.opened));
    }
}

// Each navigation key leaves the row it lands on selected alone and the test pane showing its
// tests, also when the current row was not selected or cannot move.
TEST_F(ListKeysTest, NavigationKeysSelectTheRowTheyLandOn)
{
    enum class State { AfterOpening, ClickedEmptySpace, SeveralSelected };
    struct Case {
        State state;
        int key;
        int landsOn;
    };
    // After opening the first row is current; a click on empty space leaves the last one
    // current; with several selected the middle one is current.
    const Case cases[] = {
        {State::AfterOpening, Qt::Key_Home, 0},          {State::AfterOpening, Qt::Key_Up, 0},
        {State::AfterOpening, Qt::Key_PageUp, 0},        {State::AfterOpening, Qt::Key_Down, 1},
        {State::AfterOpening, Qt::Key_End, 2},           {State::AfterOpening, Qt::Key_PageDown, 2},
        {State::ClickedEmptySpace, Qt::Key_End, 2},      {State::ClickedEmptySpace, Qt::Key_Down, 2},
        {State::ClickedEmptySpace, Qt::Key_PageDown, 2}, {State::ClickedEmptySpace, Qt::Key_Up, 1},
        {State::ClickedEmptySpace, Qt::Key_Home, 0},     {State::SeveralSelected, Qt::Key_Up, 0},
        {State::SeveralSelected, Qt::Key_Down, 2},       {State::SeveralSelected, Qt::Key_Home, 0},
    };
    // This first start gives a window to the ClickedEmptySpace and SeveralSelected cases, which
    // reuse the current window instead of restarting.
    start(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << ", key "
                                        << QKeySequence(c.key).toString().toStdString());
        // Read before the switch; the AfterOpening case restarts the window and so reassigns this
        // pointer.
        QItemSelectionModel *selection = fingerprints->selectionModel();
        switch (c.state) {
        case State::AfterOpening:
            start(false);
            ASSERT_TRUE(selection = fingerprints->selectionModel());
            // NoUpdate makes row 0 current without selecting it.
            selection->setCurrentIndex(fingerprints->model()->index(0, 0), QItemSelectionModel::NoUpdate);
            EXPECT_FALSE(selection->hasSelection());
            break;
        case State::ClickedEmptySpace: {
            // Gamma is selected first, then the click 20 pixels below the last row hits empty
            // viewport space, which clears the selection while gamma stays current.
            selectFingerprint(2);
            const QRect last = fingerprints->visualRect(fingerprints->model()->index(2, 0));
            QTest::mouseClick(fingerprints->viewport(), Qt::LeftButton, {},
                              QPoint(last.center().x(), last.bottom() + 20));
            EXPECT_FALSE(selection->hasSelection());
            break;
        }
        case State::SeveralSelected:
            selectFingerprint(1);
            // Select adds rows 0 and 2 without moving the current index, so beta stays current
            // among three selected rows.
            for (int row : {0, 2})
                selection->select(fingerprints->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            break;
        }
        // The pane is emptied first, so the fingerprint() check below only passes if the key
        // itself loads the tests of the row it lands on.
        testModel()->displayTests(Category::TCP, -1);
        fingerprints->setFocus();
        QTest::keyClick(fingerprints, Qt::Key(c.key));
        // Only the landed row may remain selected. For example, in SeveralSelected with Up, beta
        // is current, Up moves to row 0, and the selection {0, 1, 2} must become {0}.
        EXPECT_EQ(fingerprints->selectedRowsInOrder(), std::vector<int>{c.landsOn});
        EXPECT_EQ(testModel()->fingerprint(), c.landsOn);
    }
}
