/*
 * Runs the fingerprint dialog to view, modify or add a fingerprint and writes an accepted result
 * into the document as one undo step. The dialog is created on first use with dialogParent_ as its
 * parent and kept for later commands; its name check looks the name up in the list model's first
 * column. addOrModify chooses the mode from the selection, applies the edit and, for an addition,
 * the sort inside one EditScope, then shows the affected row in the test pane.
 */
#include "gui/window/fingerprint_commands.h"

#include "core/lists/control_helpers.h"
#include "core/lists/test_list_model.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_edit.h"
#include "core/platform/services.h"
#include "core/platform/user_prompts.h"
#include "gui/dialogs/fingerprint_dialog.h"
#include "gui/widgets/list_view.h"
#include "gui/window/fingerprint_list_model.h"

FingerprintCommands::FingerprintCommands(const CommandContext &context, ListView *fingerprints,
                                         FingerprintListModel *model, TestListModel *testPane, QWidget *dialogParent,
                                         DefinitionFiles *definitions)
    : context_(context), fingerprints_(fingerprints), model_(model), testPane_(testPane), dialogParent_(dialogParent),
      definitions_(definitions)
{
}

FingerprintCommands::~FingerprintCommands() = default;

FingerprintDialog &FingerprintCommands::dialog()
{
    if (!dialog_) {
        dialog_ = new FingerprintDialog(context_.services, context_.options, definitions_, dialogParent_);
        // A name counts as taken when the list model's first column already holds it.
        dialog_->setNameTaken([this](const QString &name) { return findListItem(*model_, name, 0) >= 0; });
    }
    return *dialog_;
}

void FingerprintCommands::viewProperties()
{
    const int row = fingerprints_->firstSelectedRow();
    if (row < 0)
        return;
    // When load refuses the fingerprint, nothing is shown; dialog() has just set dialog_, so it is
    // not null here.
    if (dialog().load(FingerprintDialog::Mode::View, context_.document.at(row), context_.document.category()))
        dialog_->exec();
}

void FingerprintCommands::add()
{
    // With the selection cleared, addOrModify finds no single row and always adds.
    fingerprints_->clearSelection();
    addOrModify();
}

void FingerprintCommands::addOrModify()
{
    const std::vector<int> selected = fingerprints_->selectedRowsInOrder();
    // Zero or several selected rows give -1, which puts the dialog in Add mode.
    const int row = selected.size() == 1 ? selected.front() : -1;
    FingerprintDialog &dialog = this->dialog();
    // A default fingerprint fills the dialog in Add mode, where there is no row to load.
    const Fingerprint none;
    if (!dialog.load(row >= 0 ? FingerprintDialog::Mode::Modify : FingerprintDialog::Mode::Add,
                     row >= 0 ? context_.document.at(row) : none, context_.document.category()))
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The date question is asked only for a modify that changed something while the Last Updated
    // date is not already today.
    if (row >= 0 && dialog.changed() && !dialog.lastUpdatedIsToday() &&
        context_.services.prompts->confirm(tr("Do you want to change the \"Last Updated\" date to today's date?")))
        dialog.setLastUpdatedToday();
    Fingerprint edited = dialog.fingerprint();
    const QString name = edited.name();
    // The sort that places an added fingerprint belongs to the same undo step.
    EditScope edit(context_.document, fingerprintEditText(row < 0));
    // The returned row is the one the pane shows after a modify; after an add it is replaced by
    // the row the new name sorts to.
    int shown = applyFingerprintEdit(context_.document, row, std::move(edited), dialog.changed());
    if (row < 0) {
        // An added fingerprint takes its place by name; the pane shows it though it is not selected.
        fingerprints_->sort(0, true);
        shown = findListItem(*model_, name, 0);
    }
    testPane_->displayTests(context_.document.category(), shown);
    context_.window.updateStatusBar();
}
