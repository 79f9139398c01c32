/*
 * Exercises the dialogs that add, show and modify the tests of a fingerprint in the editor window.
 * Each scenario writes a one-fingerprint file of a category, starts the window on it and clicks
 * the first fingerprint so the tests view shows its tests. TestAddModifyItem and
 * TestPropertiesItem then open a modal dialog, whose queued callback sets or reads values and
 * picks OK or Cancel. Pickers opened from within a dialog are answered by queueing another
 * callback inside the first. Checks read the tests view through its model and read the prompts the
 * fixture records.
 */
#include "core/model/test_form.h"
#include "core/settings/registry_settings.h"
#include "editor_fixture.h"
#include "gui/dialogs/test_dialog.h"
#include "gui/widgets/list_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Asked after a test is accepted; the DNS test answers No and then checks that the old date is
// kept.
const QString kLastUpdatedQuestion = QStringLiteral("Do you want to change the \"Last Updated\" date to today's date?");

// ("DNS", "2020-01-01") gives <DNS><fingerprints><fingerprint name="f"
// last_updated="2020-01-01"/></fingerprints></DNS> and a newline.
QByteArray oneFingerprint(const char *category, const char *lastUpdated)
{
    return QByteArray("<") + category + "><fingerprints><fingerprint name=\"f\" last_updated=\"" + lastUpdated +
           "\"/></fingerprints></" + category + ">\n";
}

// A value every control of the category takes and every check passes.
QStringList validValues(Category category)
{
    QStringList values;
    // n counts controls from 1 in form order, so each free-text control and each date gets its own
    // value.
    int n = 0;
    for (const TestControl &control : testFormOf(category).controls) {
        ++n;
        switch (control.kind) {
        // A spin edit takes its maximum, the edge of its allowed range.
        case ControlKind::SpinEdit:
            values.append(QString::number(control.maximum));
            break;
        case ControlKind::DropDown:
            values.append(QString::fromUtf8(control.entries.front()));
            break;
        case ControlKind::DatePicker:
            // Gives each date control its own day; the third control gets 2024-02-03.
            values.append(QStringLiteral("2024-02-0%1").arg(n));
            break;
        default:
            // The <&> part carries XML special characters, so the save and reload round trip also
            // covers escaping, e.g. "v2 <&>".
            values.append(QStringLiteral("v%1 <&>").arg(n));
            break;
        }
    }
    if (category == Category::SMB)
        values[3].clear(); // a native name or a lanman, not both
    return values;
}

class TestEditingTest : public EditorTest {
protected:
    // Each call writes f.xml again and restarts the window on it.
    void openOne(const char *category, const char *lastUpdated = "2026-12-12")
    {
        file = folder.write(QStringLiteral("f.xml"), oneFingerprint(category, lastUpdated));
        reopen();
    }
    void reopen()
    {
        // Starts on the file and selects the first fingerprint by a real mouse click, as a user
        // would.
        startWindow({file});
        // Looked up again on every call, alongside the new start.
        fingerprints = find<ListView>("ZulListView1");
        tests = find<ListView>("ZulListView2");
        clickRow(fingerprints, 0);
    }
    void clickRow(ListView *list, int row)
    {
        // visualRect gives the cell in viewport coordinates, so the click lands on the centre of
        // (row, 0).
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    // Every cell of one tests row as display text, left to right.
    QStringList row(int index) const
    {
        QStringList cells;
        for (int column = 0; column < tests->model()->columnCount(); ++column)
            cells.append(tests->model()->index(index, column).data().toString());
        return cells;
    }

    QString file;
    ListView *fingerprints = nullptr;
    ListView *tests = nullptr;
};

} // namespace

// Every category: a test added through its dialog survives a save and a new start unchanged.
TEST_F(TestEditingTest, AddedTestsOfEveryCategoryComeBackAfterSaving)
{
    for (const CategoryInfo &info : allCategories()) {
        // Names the category in any failure raised during this pass.
        SCOPED_TRACE(info.key);
        openOne(info.key);
        const QStringList values = validValues(info.id);
        answerNextDialog(
            [&](QDialog &dialog) {
                EXPECT_EQ(dialog.windowTitle(), testDialogCaption(info.id, DialogMode::Add));
                // The cast lets the callback fill every control at once, in form order.
                static_cast<TestDialog &>(dialog).setValues(values);
            },
            true);
        trigger("TestAddModifyItem");
        // Stops here if the add was refused, since row(0) would then read nothing.
        ASSERT_EQ(tests->model()->rowCount(), 1);
        const QStringList shown = row(0);
        EXPECT_TRUE(enabled("SaveAction"));
        // Saving writes f.xml, and reopen reloads it into a fresh start.
        trigger("SaveAction");
        reopen();
        EXPECT_EQ(row(0), shown);

        // Loading it again shows the same values in the dialog.
        tests->selectionModel()->select(tests->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Cancel is fine here; what matters is that values() returns exactly what setValues put
        // in, after the file round trip.
        answerNextDialog([&](QDialog &dialog) { EXPECT_EQ(static_cast<TestDialog &>(dialog).values(), values); },
                         false);
        trigger("TestPropertiesItem");
    }
    // No category raised a prompt, so every chosen value passed the dialog's checks.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TestEditingTest, OkRefusesWhatFailsAndAsksAboutTheDate)
{
    // Dated 2020-01-01 so that the kept date can be told apart at the end.
    openOne("DNS", "2020-01-01");
    answerNextDialog(
        [this](QDialog &dialog) {
            // A new DNS test starts with weight 5.
            EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("WeightEdit"))->text(), QStringLiteral("5"));
            // The first OK has an empty DNS field and is refused with an error.
            dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
            EXPECT_TRUE(dialog.isVisible()); // refused: the dialog stays open
            EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                      QStringList{QStringLiteral("The DNS value must be non-empty.")});
            // A single space passes the check, so the OK that follows the callback is accepted.
            dialog.findChild<QLineEdit *>(QStringLiteral("DNSEdit"))->setText(QStringLiteral(" "));
            // A No is queued ahead of time for the date question that accepting the test raises.
            prompts.queueAnswer(UserPrompts::Answer::No);
        },
        true);
    trigger("TestAddModifyItem");
    // Weight 5, match type exact and a value of one space fill the DNS test's three columns.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("5"), QStringLiteral("exact"), QStringLiteral(" ")}));
    EXPECT_EQ(prompts.texts(QStringLiteral("confirm")), QStringList{kLastUpdatedQuestion});
    // Column 10 of the fingerprints view still shows the old date because the answer was No.
    EXPECT_EQ(fingerprints->model()->index(0, 10).data().toString(), QStringLiteral("2020-01-01"));

    // Modify through Enter on the one selected row; view mode is read-only with Cancel only.
    tests->setFocus();
    tests->selectionModel()->select(tests->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    answerNextDialog(
        [](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fingerprint DNS Test Properties"));
            EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("DNSEdit"))->isReadOnly());
            EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->isVisible());
        },
        false);
    QTest::keyClick(tests, Qt::Key_Return); // the option shows properties by default
    // View mode changed nothing: there is still one test.
    EXPECT_EQ(tests->model()->rowCount(), 1);
}

TEST_F(TestEditingTest, AStoredValueTheDialogCannotShowStopsTheOpening)
{
    // The weight holds text, which the dialog's integer field cannot take.
    file = folder.write(QStringLiteral("f.xml"), "<ICMP><fingerprints><fingerprint name=\"f\"><icmp_tests>"
                                                 "<test weight=\"five\"/></icmp_tests></fingerprint>"
                                                 "</fingerprints></ICMP>\n");
    reopen();
    tests->selectionModel()->select(tests->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    trigger("TestPropertiesItem"); // no dialog: a stray one would fail the test
    // The error quotes the stored text.
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("'five' is not a valid integer value")});
}

// The pickers behind the buttons of the TCP flags and ICMP fields fill them on OK.
TEST_F(TestEditingTest, PickersFillTheirFields)
{
    openOne("TCP");
    answerNextDialog(
        [](QDialog &dialog) {
            auto *flags = dialog.findChild<QLineEdit *>(QStringLiteral("TCPFlagButtonedEdit"));
            // Starting from SA, the picker has to show those two flags as selected.
            flags->setText(QStringLiteral("SA"));
            // The picker is a dialog opened from within the test dialog, so its answer is queued
            // from inside.
            answerNextDialog(
                [](QDialog &picker) {
                    EXPECT_EQ(picker.windowTitle(), QStringLiteral("TCP Flags Picker"));
                    auto *available = picker.findChild<QListWidget *>(QStringLiteral("AvailableTCPFlagsListBox"));
                    auto *selected = picker.findChild<QListWidget *>(QStringLiteral("SelectedTCPFlagsListBox"));
                    ASSERT_EQ(selected->count(), 2);
                    EXPECT_EQ(selected->item(0)->text(), QStringLiteral("S = SYNchronize"));
                    available->setCurrentRow(available->count() - 1); // F = FINished
                    // Moves the current available flag to the selected list, which appends F to
                    // the letters.
                    picker.findChild<QToolButton *>(QStringLiteral("RightSpeedButton"))->click();
                    EXPECT_EQ(picker.findChild<QLineEdit *>(QStringLiteral("TCPFlagsListEdit"))->text(),
                              QStringLiteral("SAF"));
                },
                true);
            // The picker opens through the edit's first action, the button inside the field.
            flags->actions().first()->trigger();
            EXPECT_EQ(flags->text(), QStringLiteral("SAF"));
        },
        false);
    // The outer dialog was queued before this trigger and closes with Cancel.
    trigger("TestAddModifyItem");

    // A new ICMP file; openOne restarts the window on it.
    openOne("ICMP");
    answerNextDialog(
        [](QDialog &dialog) {
            auto *type = dialog.findChild<QLineEdit *>(QStringLiteral("ICMPTypeButtonedEdit"));
            auto *code = dialog.findChild<QLineEdit *>(QStringLiteral("ICMPCodeButtonedEdit"));
            // Type 3 and code 13 go in first, to show that the picker's OK replaces both.
            type->setText(QStringLiteral("3"));
            code->setText(QStringLiteral("13"));
            answerNextDialog(
                [](QDialog &picker) {
                    // The types file is not there: no type is chosen, so the codes are those of none.
                    EXPECT_EQ(picker.findChild<QComboBox *>(QStringLiteral("ICMPCodeComboBox"))->currentText(),
                              QStringLiteral("0 = No Code"));
                },
                true);
            // OK writes the picker's state back: no type, so an empty type field, and code 0.
            code->actions().first()->trigger();
            EXPECT_EQ(type->text(), QString());
            EXPECT_EQ(code->text(), QStringLiteral("0"));
        },
        false);
    trigger("TestAddModifyItem");
}

TEST_F(TestEditingTest, TheMacAddressNamesItsVendor)
{
    // Points CommonDefFilesPath at the test folder so the dialog reads Vendors.def from there.
    RegistrySettings(registry, programRegistryKey())
        .setValue(QStringLiteral("CommonDefFilesPath"), folder.path(QString()));
    // One line: a six-hex-digit prefix, a tab and the vendor's name.
    folder.write(QStringLiteral("Vendors.def"), "000C29\tVMware, Inc.\r\n");
    openOne("MAC");
    answerNextDialog(
        [](QDialog &dialog) {
            auto *address = dialog.findChild<QLineEdit *>(QStringLiteral("MACAddressEdit"));
            // The first three octets match the prefix despite the colons and the lowercase
            // letters, so the tooltip names the vendor.
            address->setText(QStringLiteral("00:0c:29:aa:bb:cc"));
            EXPECT_EQ(address->toolTip(), QStringLiteral("VMware, Inc."));
            // A single octet matches no prefix, so the tooltip clears.
            address->setText(QStringLiteral("ff"));
            EXPECT_EQ(address->toolTip(), QString());
        },
        false);
    trigger("TestAddModifyItem");
}
