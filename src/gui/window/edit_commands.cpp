/*
 * Binds the window's Undo and Redo actions to the document's edit history and, after each step,
 * brings the fingerprint list and the test pane back in line with the document. The constructor
 * sets the shortcuts, connects the actions to undo and redo, and connects the history's changed
 * signal to updateActions, so the texts and enabled states follow every change to the history.
 * undo and redo note the category before the step and pass the rows the step returns to showStep,
 * which selects them, re-sorts, and refreshes the pane and the window.
 */
#include "gui/window/edit_commands.h"

#include "core/lists/test_list_model.h"
#include "core/model/fingerprint_document.h"
#include "gui/widgets/list_view.h"

#include <QAction>
#include <QItemSelection>

EditCommands::EditCommands(const CommandContext &context, QAction *undo, QAction *redo, ListView *fingerprints,
                           TestListModel *testPane, QObject *parent)
    : QObject(parent), context_(context), undo_(undo), redo_(redo), fingerprints_(fingerprints), testPane_(testPane)
{
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(undo_, &QAction::triggered, this, &EditCommands::undo);
    connect(redo_, &QAction::triggered, this, &EditCommands::redo);
    connect(&context_.document.history(), &EditHistory::changed, this, &EditCommands::updateActions);
    // Called once here so the actions start with the right text and state before the history first
    // signals a change.
    updateActions();
}

void EditCommands::updateActions()
{
    const EditHistory &history = context_.document.history();
    undo_->setText(history.canUndo() ? tr("Undo %1").arg(history.undoText()) : tr("Undo"));
    redo_->setText(history.canRedo() ? tr("Redo %1").arg(history.redoText()) : tr("Redo"));
    undo_->setEnabled(history.canUndo());
    redo_->setEnabled(history.canRedo());
}

void EditCommands::undo()
{
    // The category is read before the step so that showStep can compare it afterwards and rebuild
    // the test pane only when the step changed it.
    const Category before = context_.document.category();
    showStep(context_.document.undo(), before);
}

void EditCommands::redo()
{
    const Category before = context_.document.category();
    showStep(context_.document.redo(), before);
}

void EditCommands::showStep(const std::vector<int> &rows, Category categoryBefore)
{
    if (context_.document.category() != categoryBefore)
        context_.window.rebuildTestPane();
    QAbstractItemModel *model = fingerprints_->model();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selection;
    // Runs of rows that ascend by exactly one merge into a single range that spans every column:
    // rows {2, 3, 4, 7} give the ranges 2–4 and 7–7. Only ascending runs merge, so rows given as
    // {4, 3, 2} make three ranges.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.select(model->index(rows[i], 0), model->index(rows[end - 1], lastColumn));
        i = end;
    }
    fingerprints_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The step put its rows back where they were when it was made; the selection follows them
    // into the sort the list shows now.
    fingerprints_->sortAsIs();
    // Read after the sort, so this is the first selected row in the order the list now shows; when
    // it is negative nothing is scrolled and the pane gets that value.
    const int first = fingerprints_->firstSelectedRow();
    if (first >= 0) {
        const QModelIndex index = model->index(first, 0);
        // NoUpdate moves the current index without touching the selection just made.
        fingerprints_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        fingerprints_->scrollTo(index);
    }
    testPane_->displayTests(context_.document.category(), first);
    context_.window.updateFindEnabled();
    context_.window.updateStatusBar();
}
