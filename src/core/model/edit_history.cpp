/*
 * Keeps a bounded list of undoable steps with a cursor, index_, counting the done ones, and a
 * clean index marking the saved state. push() drops the undone steps before appending, undo() and
 * redo() move the cursor one step and run that step's own undo or redo, and trim() enforces the
 * limit after each push or limit change.
 */
#include "core/model/edit_history.h"

#include <algorithm>

EditHistory::EditHistory(QObject *parent) : QObject(parent) {}

EditHistory::~EditHistory() = default;

void EditHistory::push(std::unique_ptr<EditCommand> command)
{
    if (!command)
        return;
    // Steps at index_ and beyond were undone and a new step makes them unreachable; e.g. five
    // steps with index 3 keep three before the push.
    commands_.erase(commands_.begin() + index_, commands_.end());
    // A saved state among the dropped steps can no longer be reached by undo or redo.
    if (clean_ > index_)
        clean_ = -1;
    commands_.push_back(std::move(command));
    ++index_;
    trim();
    emit changed();
}

void EditHistory::trim()
{
    // The oldest steps go first; undone steps only when no done one is left.
    while (count() > limit_) {
        if (index_ == 0) {
            commands_.pop_back();
            if (clean_ > count())
                clean_ = -1;
            continue;
        }
        // Dropping the oldest step shifts every state index down by one, so the clean mark follows
        // it; a mark at 0 becomes -1, unreachable.
        commands_.erase(commands_.begin());
        --index_;
        if (clean_ >= 0)
            --clean_;
    }
}

void EditHistory::undo()
{
    if (!canUndo())
        return;
    --index_;
    commands_[std::size_t(index_)]->undo();
    emit changed();
}

void EditHistory::redo()
{
    if (!canRedo())
        return;
    commands_[std::size_t(index_)]->redo();
    ++index_;
    emit changed();
}

void EditHistory::clear(bool clean)
{
    commands_.clear();
    index_ = 0;
    clean_ = clean ? 0 : -1;
    emit changed();
}

QString EditHistory::undoText() const
{
    return canUndo() ? undoCommand()->text() : QString();
}

QString EditHistory::redoText() const
{
    return canRedo() ? redoCommand()->text() : QString();
}

void EditHistory::setClean()
{
    if (clean_ == index_)
        return;
    clean_ = index_;
    emit changed();
}

void EditHistory::setLimit(int limit)
{
    limit_ = std::max(limit, 1);
    trim();
}
