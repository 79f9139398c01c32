/*
 * Runs the add, modify and properties commands of a test pane through one test dialog per
 * category, each built on first use. Each command reads the selection from the list view, maps the
 * row to a test index through the model, and fills the dialog from the stored test or from
 * defaults. After OK the values go straight into the document, followed by afterStore, or, in the
 * fingerprint dialog's pane, only into that dialog's copy. Picker buttons in the dialogs come back
 * through pick, which loads definition files on first use.
 */
#include "gui/dialogs/test_commands.h"

#include "core/lists/picker_lists.h"
#include "core/lists/test_list_model.h"
#include "core/model/document_edits.h"
#include "core/model/fingerprint_document.h"
#include "core/model/test_form.h"
#include "core/platform/services.h"
#include "core/platform/user_prompts.h"
#include "core/refdata/definition_files.h"
#include "core/refdata/reference_files.h"
#include "core/refdata/vendor_lookup.h"
#include "core/settings/options.h"
#include "gui/dialogs/icmp_picker.h"
#include "gui/dialogs/list_picker.h"
#include "gui/dialogs/test_dialog.h"
#include "gui/widgets/list_view.h"

#include <QLineEdit>

TestCommands::TestCommands(const TestEditContext &context, ListView *tests, TestListModel *model, QWidget *dialogParent,
                           DefinitionFiles *definitions, Pane pane)
    : context_(context), tests_(tests), model_(model), dialogParent_(dialogParent), definitions_(definitions),
      pane_(pane)
{
}

TestCommands::~TestCommands() = default;

TestDialog &TestCommands::dialogFor(Category category)
{
    // A reference into the array, so assigning the new dialog below caches it for later calls. The
    // dialog is parented to dialogParent_ and the destructor deletes nothing, so Qt deletes it
    // with that widget.
    TestDialog *&dialog = dialogs_[std::size_t(category)];
    if (!dialog) {
        dialog = new TestDialog(category, *context_.services.prompts, dialogParent_);
        TestDialog *owner = dialog;
        connect(dialog, &TestDialog::pickerRequested, this,
                [this, owner](Picker picker, QLineEdit *field) { pick(*owner, picker, field); });
        // Only the MAC category gets a vendor tooltip, and only when definition files were given;
        // the vendor list loads at the first lookup, not when the dialog is built.
        if (definitions_ && category == Category::MAC) {
            dialog->setVendorLookup([this](const QString &address) {
                loadOnFirstUse(definitions_->vendors, definitions_->shippedFolder);
                return lookUpVendor(definitions_->vendors, address);
            });
        }
    }
    return *dialog;
}

void TestCommands::pick(TestDialog &dialog, Picker picker, QLineEdit *field)
{
    // Yields a definition file loaded on first use, or a static empty file when there are no
    // definitions, so the pickers still open with nothing to list.
    const auto loaded = [this](FlatFile DefinitionFiles::*file) -> const FlatFile & {
        static const FlatFile kNone;
        if (!definitions_)
            return kNone;
        loadOnFirstUse(definitions_->*file, definitions_->shippedFolder);
        return definitions_->*file;
    };
    // The ICMP picker edits two fields at once, found by object name in the dialog, so it ignores
    // field and returns before the list picker is built.
    if (picker == Picker::IcmpTypeAndCode) {
        auto *type = dialog.findChild<QLineEdit *>(QStringLiteral("ICMPTypeButtonedEdit"));
        auto *code = dialog.findChild<QLineEdit *>(QStringLiteral("ICMPCodeButtonedEdit"));
        IcmpPicker icmp(&dialog);
        icmp.load(icmpTypeEntries(loaded(&DefinitionFiles::icmpTypes)), type->text(), code->text());
        if (icmp.exec() == QDialog::Accepted) {
            type->setText(icmp.type());
            code->setText(icmp.code());
        }
        return;
    }
    // Any other picker is a list picker: TCP flags need no definition file, while DHCP and DHCPv6
    // options list the matching loaded file. The caption, object name and item text follow the
    // same three-way choice.
    const bool flags = picker == Picker::TcpFlags;
    const bool v6 = picker == Picker::Dhcpv6Options;
    ListPicker list(flags ? tr("TCP Flags Picker")
                    : v6  ? tr("DHCPv6 Options Picker")
                          : tr("DHCP Options Picker"),
                    flags ? QStringLiteral("TCPFlags")
                    : v6  ? QStringLiteral("DHCPv6Options")
                          : QStringLiteral("DHCPOptions"),
                    flags ? tr("TCP flags")
                    : v6  ? tr("DHCPv6 options")
                          : tr("DHCP options"),
                    flags ? tcpFlagsFieldOf : optionsFieldOf, &dialog);
    list.load(flags ? tcpFlagsPickerLists(field->text())
                    : optionsPickerLists(loaded(v6 ? &DefinitionFiles::dhcpv6Options : &DefinitionFiles::dhcpOptions),
                                         field->text()),
              field->text());
    // The field changes only on OK; Cancel leaves the typed text as it was.
    if (list.exec() == QDialog::Accepted)
        field->setText(list.field());
}

bool TestCommands::loadRow(TestDialog &dialog, int row)
{
    // A negative fingerprint means none is shown; testIndexes maps the pane row to the test's
    // index in that fingerprint and is empty when the row has none.
    const int fingerprint = model_->fingerprint();
    const std::vector<int> indexes = model_->testIndexes({row});
    if (fingerprint < 0 || indexes.empty())
        return false;
    const Category category = context_.document.category();
    const QStringList values =
        loadedControlValues(category, context_.document.at(fingerprint).tests()[std::size_t(indexes.front())]);
    // A value the controls cannot hold stops here, before anything is shown.
    const QString problem = loadProblem(category, values);
    if (!problem.isEmpty()) {
        context_.services.prompts->error(problem);
        return false;
    }
    dialog.setValues(values);
    return true;
}

void TestCommands::addOrModify()
{
    const int fingerprint = model_->fingerprint();
    if (fingerprint < 0)
        return;
    const Category category = context_.document.category();
    TestDialog &dialog = dialogFor(category);
    const std::vector<int> rows = tests_->selectedRowsInOrder();
    // No selected row and several selected rows both mean Add; only exactly one means Modify.
    const bool modify = rows.size() == 1;
    dialog.setMode(modify ? DialogMode::Modify : DialogMode::Add);
    if (modify) {
        if (!loadRow(dialog, rows.front()))
            return;
    } else {
        dialog.setValues(defaultControlValues(category, pane_ == Pane::FingerprintDialog,
                                              context_.options.defaultAuthorEmailAddress));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Modify writes over the selected row's test, its index read again after the dialog closes;
    // Add passes -1 for a new test.
    const int testIndex = modify ? model_->testIndexes(rows).front() : -1;
    // The fingerprint dialog's pane stores only the values into its copy, with no afterStore; the
    // main window goes through storeTest with the services and then refreshes.
    if (pane_ == Pane::FingerprintDialog) {
        storeTestValues(context_.document, fingerprint, testIndex, dialog.values());
        return;
    }
    storeTest(context_.document, fingerprint, testIndex, dialog.values(), context_.services);
    if (context_.afterStore)
        context_.afterStore();
}

void TestCommands::viewProperties()
{
    // With no selection nothing opens, and a row whose values cannot be loaded shows the error
    // instead of the dialog.
    const int row = tests_->firstSelectedRow();
    if (row < 0)
        return;
    TestDialog &dialog = dialogFor(context_.document.category());
    dialog.setMode(DialogMode::View);
    if (loadRow(dialog, row))
        dialog.exec();
}
