/*
 * Tests adding, modifying and viewing a fingerprint on a running window. Each modal dialog is
 * answered through answerNextDialog, which must be queued before the action that opens it, because
 * the dialog runs inside the trigger call. The cases cover name uniqueness and sorting, the
 * last-updated question, links opened from a read-only view, a date that cannot be read, and the
 * dialog's test pane, which works on a copy until OK.
 */
#include "core/lists/test_list_model.h"
#include "editor_fixture.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/list_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// beta has two tests, an OS URL inside surrounding words and an author with an address in
// parentheses. alpha's device URL is a bare host. The tests treat row 0 as alpha and row 1 as
// beta.
const QByteArray kFile =
    "<TCP created=\"2020-01-01\" last_updated=\"2020-01-02\" author=\"a@x\"><fingerprints>\n"
    "<fingerprint name=\"beta\" os_url=\"see https://os.example/beta now\" "
    "author=\"Bea (bea@x.org)\" last_updated=\"2020-05-05\"><tcp_tests>"
    "<test weight=\"1\" tcpsig=\"s1\"/><test weight=\"2\" tcpsig=\"s2\"/></tcp_tests></fingerprint>\n"
    "<fingerprint name=\"alpha\" device_url=\"host.example\"/>\n"
    "</fingerprints></TCP>\n";
const QString kLastUpdatedQuestion = QStringLiteral("Do you want to change the \"Last Updated\" date to today's date?");

// Returns null when the dialog has no line edit of that name.
QLineEdit *edit(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
}

class FingerprintEditingTest : public EditorTest {
protected:
    // Caches both list views. The tests list shows the tests of the selected fingerprint.
    void openFile(const QByteArray &content = kFile)
    {
        startWindow({folder.write(QStringLiteral("tcp.xml"), content)});
        fingerprints = find<ListView>("ZulListView1");
        tests = find<ListView>("ZulListView2");
    }
    // Leaves exactly one row selected.
    void select(int row)
    {
        fingerprints->clearSelection();
        fingerprints->selectionModel()->select(fingerprints->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Display text of a cell. The tests use column 8 for comments and column 10 for the
    // last-updated date.
    QString cell(int row, int column) const { return fingerprints->model()->index(row, column).data().toString(); }

    ListView *fingerprints = nullptr;
    ListView *tests = nullptr;
};

} // namespace

// An exact duplicate name keeps the dialog open with an error. "Beta", which differs only in case,
// is accepted, sorts in after "beta" and gets the clock's date.
TEST_F(FingerprintEditingTest, AddRefusesAnExactNameThenSortsTheNewOneIn)
{
    openFile();
    select(1);
    answerNextDialog(
        [this](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Fingerprint"));
            EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("NumberOfTestsLabel"))->text(),
                      QStringLiteral("0 test(s)"));
            edit(dialog, "FingerprintNameEdit")->setText(QStringLiteral("beta"));
            dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
            // The OK click with a duplicate name did not close the dialog. Accepting it again
            // after the rename is what ends it.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                      QStringList{QStringLiteral("The fingerprint name already exists.")});
            edit(dialog, "FingerprintNameEdit")->setText(QStringLiteral("Beta"));
        },
        true);
    trigger("AddAction"); // the toolbar's Add adds whatever is selected
    EXPECT_EQ(window->document().count(), 3);
    EXPECT_EQ((QStringList{cell(0, 0), cell(1, 0), cell(2, 0)}),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Beta")}));
    EXPECT_EQ(cell(2, 10), QStringLiteral("2026-12-12"));
    // After adding, no fingerprint is selected and the tests pane is empty.
    EXPECT_EQ(fingerprints->selectedRowCount(), 0);
    EXPECT_EQ(find<ListView>("ZulListView2")->model()->rowCount(), 0);
    EXPECT_TRUE(enabled("SaveAction"));
}

TEST_F(FingerprintEditingTest, ModifyAsksAboutTheDateOnlyAfterAChange)
{
    openFile();
    select(1); // beta
    // Accepting an untouched dialog asks nothing and leaves Save disabled, with both tests kept.
    answerNextDialog([](QDialog &) {}, true);
    trigger("FingerprintAddModifyItem");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(enabled("SaveAction"));
    EXPECT_EQ(window->document().at(1).tests().size(), 2u);

    answerNextDialog(
        [](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Fingerprint"));
            edit(dialog, "CommentsEdit")->setText(QStringLiteral("seen"));
        },
        true);
    // Answers the date question, so column 10 takes the clock's date.
    prompts.queueAnswer(UserPrompts::Answer::Yes);
    trigger("FingerprintAddModifyItem");
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kLastUpdatedQuestion});
    EXPECT_EQ(cell(1, 8), QStringLiteral("seen"));
    EXPECT_EQ(cell(1, 10), QStringLiteral("2026-12-12"));
    // The modified fingerprint still shows both tests.
    EXPECT_EQ(tests->model()->rowCount(), 2);
    EXPECT_TRUE(enabled("SaveAction"));

    // Delete in the picker takes the date away.
    select(1);
    // Deleting in the picker leaves the date empty rather than restoring the old one.
    answerNextDialog(
        [](QDialog &dialog) {
            auto *picker = dialog.findChild<DatePicker *>(QStringLiteral("LastUpdatedDateTimePicker"));
            QTest::keyClick(picker, Qt::Key_Delete);
        },
        true);
    trigger("FingerprintAddModifyItem");
    EXPECT_EQ(cell(1, 10), QString());
}

// The view dialog is read-only with OK hidden. Clicking the link fields opens what they hold
// through the shell.
TEST_F(FingerprintEditingTest, ViewIsReadOnlyAndFollowsLinks)
{
    openFile();
    select(1); // beta
    answerNextDialog(
        [](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fingerprint Properties"));
            EXPECT_TRUE(edit(dialog, "OSNameEdit")->isReadOnly());
            EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->isVisible());
            EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("NumberOfTestsLabel"))->text(),
                      QStringLiteral("2 test(s)"));
            QTest::mouseClick(edit(dialog, "OSURLEdit"), Qt::LeftButton);
            QTest::mouseClick(edit(dialog, "AuthorEdit"), Qt::LeftButton);
        },
        false);
    trigger("FingerprintPropertiesItem");
    // The URL alone, then a mail to the address without its parentheses.
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(shell.opened[0], QStringLiteral("https://os.example/beta"));
    // The address comes out of its parentheses, with the at-sign and the dot percent-encoded, and
    // the subject ends with the fingerprint's name.
    EXPECT_TRUE(shell.opened[1].startsWith(QStringLiteral("mailto:bea%40x%2Eorg?subject=Fingerprint")))
        << shell.opened[1].toStdString();
    EXPECT_TRUE(shell.opened[1].endsWith(QStringLiteral("beta")));

    // A bare host name is no link: a click does nothing.
    select(0);
    // Row 0 is alpha, whose device URL is only a host name.
    answerNextDialog([](QDialog &dialog) { QTest::mouseClick(edit(dialog, "DeviceURLEdit"), Qt::LeftButton); }, false);
    trigger("FingerprintPropertiesItem");
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST_F(FingerprintEditingTest, ALastUpdatedThatIsNoDateStopsTheOpening)
{
    // The last_updated value is not in the form the dialog reads.
    openFile("<DNS><fingerprints><fingerprint name=\"x\" last_updated=\"13/01/2024\"/></fingerprints></DNS>\n");
    select(0);
    trigger("FingerprintPropertiesItem"); // no dialog: a stray one would fail the test
    // The error quotes the raw attribute value.
    EXPECT_EQ(prompts.texts(QStringLiteral("error")), QStringList{QStringLiteral("'13/01/2024' is not a valid date")});
}

// The dialog's own pane changes only its copy: Cancel keeps the tests, OK replaces them.
TEST_F(FingerprintEditingTest, TheDialogsPaneChangesTheTestsOnlyOnOk)
{
    openFile();
    select(1); // beta, tests s1 and s2
    // Deletes the first test (s1) and adds s3 through a nested dialog, so the pane still counts
    // two tests but holds different ones.
    const auto editPane = [](QDialog &dialog) {
        auto *pane = dialog.findChild<ListView *>(QStringLiteral("ZulListView3"));
        pane->selectionModel()->select(pane->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(pane, Qt::Key_Delete); // no question
        pane->clearSelection();
        // Queued inside the outer dialog's callback, before the pane action opens the test dialog.
        answerNextDialog(
            [](QDialog &test) {
                EXPECT_EQ(test.windowTitle(), QStringLiteral("Add Fingerprint TCP Test"));
                test.findChild<QLineEdit *>(QStringLiteral("TCPFlagButtonedEdit"))->setText(QStringLiteral("S"));
                test.findChild<QLineEdit *>(QStringLiteral("TCPSigEdit"))->setText(QStringLiteral("s3"));
            },
            true);
        dialog.findChild<QAction *>(QStringLiteral("PaneAddModifyItem"))->trigger();
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("NumberOfTestsLabel"))->text(),
                  QStringLiteral("2 test(s)"));
    };
    // Cancel keeps s1 and s2 and asks no date question.
    answerNextDialog(editPane, false);
    trigger("FingerprintAddModifyItem");
    EXPECT_EQ(window->document().at(1).tests().size(), 2u);
    EXPECT_EQ(window->document().at(1).tests()[0].value(TestField::TCPSig), QStringLiteral("s1"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // OK replaces the tests with the pane's s2 and s3. That counts as a change, so the question is
    // asked; No keeps the date but enables Save.
    answerNextDialog(editPane, true);
    prompts.queueAnswer(UserPrompts::Answer::No); // the last-updated question: the pane changed
    trigger("FingerprintAddModifyItem");
    const TestDataList &after = window->document().at(1).tests();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].value(TestField::TCPSig), QStringLiteral("s2"));
    EXPECT_EQ(after[1].value(TestField::TCPSig), QStringLiteral("s3"));
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kLastUpdatedQuestion});
    EXPECT_TRUE(enabled("SaveAction"));
}
