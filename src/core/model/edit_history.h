#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// One step of an edit history: it can be taken back and made again. A step is pushed after
// its edit has been made, so redo() is first called for a step that was undone.
class EditCommand {
public:
    virtual ~EditCommand() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual QString text() const = 0;
};

// A bounded undo history with a clean index, shaped like QUndoStack, which Qt keeps in its
// GUI module where the core may not reach: the editor adapts it to its Edit menu.
class EditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultLimit = 100;

    explicit EditHistory(QObject *parent = nullptr);
    ~EditHistory() override;

    // Drops the steps that were undone, appends this one and forgets the oldest past the
    // limit. A clean state that can no longer be reached is forgotten.
    void push(std::unique_ptr<EditCommand> command);
    void undo();
    void redo();
    // No steps; clean says whether the current state is the saved one.
    void clear(bool clean = true);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < count(); }
    QString undoText() const;
    QString redoText() const;
    // The step undo() would take back; null when there is none.
    EditCommand *undoCommand() const { return canUndo() ? commands_[std::size_t(index_ - 1)].get() : nullptr; }
    EditCommand *redoCommand() const { return canRedo() ? commands_[std::size_t(index_)].get() : nullptr; }

    int count() const { return int(commands_.size()); }
    // How many steps are done: the state after command(index() - 1).
    int index() const { return index_; }
    // The saved state's index, -1 when it cannot be reached by undo or redo.
    int cleanIndex() const { return clean_; }
    bool isClean() const { return clean_ == index_; }
    void setClean();

    int limit() const { return limit_; }
    void setLimit(int limit);

signals:
    // After every push, undo, redo, clear and clean change.
    void changed();

private:
    void trim();

    std::vector<std::unique_ptr<EditCommand>> commands_;
    int index_ = 0;
    int clean_ = 0;
    int limit_ = kDefaultLimit;
};
