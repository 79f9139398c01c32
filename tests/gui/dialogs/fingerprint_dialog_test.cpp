/*
 * Drives the fingerprint dialog through real keyboard and mouse events to check three things: what
 * OK stores as the last-updated date, what Enter does in the test pane, and the fixed size and tab
 * order. The fixture builds the dialog over test services: scripted prompts, a fixed clock, an
 * in-memory clipboard and a recording shell. load fills the dialog with a one-test TCP fingerprint
 * before each scenario. A modal dialog blocks inside the action that opens it, so dialogOpenedBy
 * queues a timer first that reads and rejects whichever modal is up.
 */
#include "gui/dialogs/fingerprint_dialog.h"

#include "core/platform/clock.h"
#include "core/platform/services.h"
#include "core/settings/options.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/list_view.h"
#include "support/document_builder.h"
#include "support/memory_clipboard.h"
#include "support/recording_shell.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixed clock's date, which the picker fills in when its blank text is clicked.
const QDate kToday(2026, 12, 12);

class FingerprintDialogTest : public ::testing::Test {
protected:
    // A TCP fingerprint with one test and the given last-updated text.
    void load(FingerprintDialog::Mode mode, const QString &lastUpdated)
    {
        Fingerprint fingerprint =
            makeFingerprint(QStringLiteral("beta"), {{FingerprintField::LastUpdated, lastUpdated}});
        fingerprint.tests().push_back(makeTest(
            Category::TCP, {{TestField::Weight, QStringLiteral("1")}, {TestField::TCPSig, QStringLiteral("s")}}));
        dialog.show();
        // A failed load ends the test here.
        ASSERT_TRUE(dialog.load(mode, fingerprint, Category::TCP));
        // Clears the previous scenario's result, so result() afterwards reflects only this run's
        // OK or Cancel.
        dialog.setResult(-1);
    }
    template <typename T = QWidget> T *child(const char *name) const
    {
        // Finds a child by object name. A missing one fails the test with its name, and null is
        // still returned.
        T *found = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    DatePicker *picker() const { return child<DatePicker>("LastUpdatedDateTimePicker"); }
    // The picker's inner line edit, whose text is what the picker shows.
    QLineEdit *pickerText() const { return picker()->findChild<QLineEdit *>(); }
    // The caption of a modal dialog the action opens (closed with Cancel), or "" for none.
    static QString dialogOpenedBy(const std::function<void()> &action)
    {
        // The queued lambda holds its own copy of this pointer, so the caption stays valid
        // whenever the timer fires.
        auto caption = std::make_shared<QString>();
        // The zero-delay timer runs inside the modal dialog's event loop once the action opens
        // one. With no modal, it runs in processEvents below and records nothing.
        QTimer::singleShot(0, [caption] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                *caption = modal->windowTitle();
                // Rejecting lets the modal's exec return, so the action can finish.
                static_cast<QDialog *>(modal)->reject();
            }
        });
        action();
        // Fires the timer here when no modal opened, so that it can't act during a later step.
        QCoreApplication::processEvents();
        return *caption;
    }

    // Fakes for the dialog's outside services. They are declared before the dialog, so they are
    // built before it and destroyed after it.
    ScriptedPrompts prompts;
    FixedClock clock{kToday};
    MemoryClipboard clipboard;
    RecordingShell shell;
    Services services{.prompts = &prompts, .clock = &clock, .clipboard = &clipboard, .shell = &shell};
    Options options;
    FingerprintDialog dialog{services, options, nullptr};
};

} // namespace

// What OK stores is the date the picker shows, blank or not, whether OK comes by Enter in the
// picker or by a click on the button; a click anywhere on the picker shows the date again.
TEST_F(FingerprintDialogTest, TheStoredDateIsTheOneShownWhateverConfirms)
{
    // What is done in the picker before confirming: nothing, a click on its text, Delete to blank
    // it, or Delete followed by a click or by the Up key.
    enum class Before { Nothing, ClickOnText, Delete, DeleteThenClick, DeleteThenUp };
    struct Case {
        const char *lastUpdated;
        Before before;
        const char *shown;
        bool changed;
    };
    // Clicking a blank picker fills in today's date and counts as a change. Delete blanks the
    // date, and a click after Delete shows the old date again while still counting as changed. '*'
    // asks only for a shown date that is neither blank nor the original.
    const Case cases[] = {
        {"", Before::Nothing, "", false},
        {"", Before::ClickOnText, "2026-12-12", true},
        {"2020-05-05", Before::Nothing, "2020-05-05", false},
        {"2020-05-05", Before::Delete, "", true},
        {"2020-05-05", Before::DeleteThenClick, "2020-05-05", true},
        {"2020-05-05", Before::DeleteThenUp, "*", true}, // some section of the date stepped
    };
    for (const Case &c : cases) {
        // Each case runs twice, once with Enter in the picker and once with a click on OK, and
        // both must store the same shown text.
        for (const bool byEnter : {true, false}) {
            SCOPED_TRACE(testing::Message() << "last updated '" << c.lastUpdated << "', step " << int(c.before)
                                            << (byEnter ? ", Enter" : ", click on OK"));
            load(FingerprintDialog::Mode::Modify, QString::fromLatin1(c.lastUpdated));
            picker()->setFocus();
            if (c.before == Before::Delete || c.before == Before::DeleteThenClick || c.before == Before::DeleteThenUp)
                QTest::keyClick(picker(), Qt::Key_Delete);
            if (c.before == Before::ClickOnText || c.before == Before::DeleteThenClick)
                QTest::mouseClick(pickerText(), Qt::LeftButton, {}, QPoint(4, pickerText()->height() / 2));
            if (c.before == Before::DeleteThenUp)
                QTest::keyClick(picker(), Qt::Key_Up);
            // The stored value is checked against this shown text.
            const QString shown = pickerText()->text();
            if (QLatin1StringView(c.shown) == QLatin1StringView("*")) {
                EXPECT_NE(shown, QString());
                EXPECT_NE(shown, QStringLiteral("2020-05-05"));
            } else {
                EXPECT_EQ(shown, QString::fromLatin1(c.shown));
            }

            if (byEnter)
                QTest::keyClick(picker(), Qt::Key_Return);
            else
                QTest::mouseClick(child<QPushButton>("OKButton"), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.fingerprint().value(FingerprintField::LastUpdated), shown);
            EXPECT_EQ(dialog.changed(), c.changed);
        }
    }
}

// Enter in the test pane is the dialog's: OK while editing, Cancel while viewing; it never
// opens a test dialog. Double-click still does.
TEST_F(FingerprintDialogTest, EnterInTheTestPaneWorksTheDefaultButton)
{
    auto *pane = child<ListView>("ZulListView3");
    for (const auto mode : {FingerprintDialog::Mode::Add, FingerprintDialog::Mode::Modify}) {
        load(mode, QString());
        pane->setFocus();
        // A row is selected, so Enter has a test it could open; the check is that it opens none.
        pane->selectionModel()->select(pane->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        static_cast<QLineEdit *>(child("FingerprintNameEdit"))->setText(QStringLiteral("new name"));
        // No modal opens, and the Accepted result shows that Enter worked OK.
        EXPECT_EQ(dialogOpenedBy([pane] { QTest::keyClick(pane, Qt::Key_Return); }), QString());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    load(FingerprintDialog::Mode::View, QString());
    pane->setFocus();
    // In View mode the keypad Enter works Cancel, so the result is Rejected.
    EXPECT_EQ(dialogOpenedBy([pane] { QTest::keyClick(pane, Qt::Key_Enter, Qt::KeypadModifier); }), QString());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    load(FingerprintDialog::Mode::Modify, QString());
    const QRect row = pane->visualRect(pane->model()->index(0, 0));
    // A double-click on the first row still opens the test dialog, recognised by its caption.
    EXPECT_EQ(dialogOpenedBy([&] { QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, row.center()); }),
              QStringLiteral("Modify Fingerprint TCP Test"));
}

// A fixed border; Tab runs through the eleven fields (the date picker one stop), OK, Cancel
// and the test pane, and Shift+Tab back.
TEST_F(FingerprintDialogTest, FixedBorderAndTabOrder)
{
    load(FingerprintDialog::Mode::Modify, QStringLiteral("2020-05-05"));
    QCoreApplication::processEvents();
    // Equal minimum and maximum sizes fix the size, and the dialog opens at that size with no
    // maximize button.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const QStringList order{QStringLiteral("FingerprintNameEdit"),
                            QStringLiteral("OSNameEdit"),
                            QStringLiteral("OSClassComboBox"),
                            QStringLiteral("OSVendorEdit"),
                            QStringLiteral("OSURLEdit"),
                            QStringLiteral("DeviceTypeComboBox"),
                            QStringLiteral("DeviceVendorEdit"),
                            QStringLiteral("DeviceURLEdit"),
                            QStringLiteral("CommentsEdit"),
                            QStringLiteral("AuthorEdit"),
                            QStringLiteral("LastUpdatedDateTimePicker"),
                            QStringLiteral("OKButton"),
                            QStringLiteral("CancelButton"),
                            QStringLiteral("ZulListView3")};
    // The focus widget of an editable combo box or a date edit is its inner line edit.
    const auto focused = [this] {
        // Climbs to the first ancestor with an object name, so that inner editors report their
        // owner.
        QWidget *widget = dialog.focusWidget();
        while (widget && widget->objectName().isEmpty())
            widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    };
    child("FingerprintNameEdit")->setFocus();
    QStringList forward{focused()};
    for (int i = 1; i < order.size(); ++i) {
        // Each Tab goes to whichever widget holds focus, and the name reached is recorded.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        forward.append(focused());
    }
    EXPECT_EQ(forward, order);
    QStringList backward{focused()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Walking back with Shift+Tab and prepending each name makes the list read forward, so it
        // compares with the same order.
        backward.prepend(focused());
    }
    EXPECT_EQ(backward, order);
}
