#pragma once

#include "core/model/category.h"
#include "gui/window/command_context.h"

#include <QObject>

#include <vector>

class ListView;
class QAction;
class TestListModel;

// The Edit menu: Undo and Redo over the document's history, their texts naming the step,
// and the window brought in line with the document afterwards.
class EditCommands : public QObject {
    Q_OBJECT
public:
    // The actions are the window's; this wires and names them.
    EditCommands(const CommandContext &context, QAction *undo, QAction *redo, ListView *fingerprints,
                 TestListModel *testPane, QObject *parent = nullptr);

    void undo();
    void redo();

private:
    void updateActions();
    // The rows the step changed are selected and shown, their first one in the test pane; the
    // list is sorted as its header shows.
    void showStep(const std::vector<int> &rows, Category categoryBefore);

    CommandContext context_;
    QAction *undo_;
    QAction *redo_;
    ListView *fingerprints_;
    TestListModel *testPane_;
};
