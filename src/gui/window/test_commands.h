#pragma once

#include "core/model/category.h"
#include "gui/window/command_context.h"

#include <QObject>

#include <array>

class ListView;
class QWidget;
class TestDialog;
class TestListModel;

// Viewing, adding and modifying tests from the main window's test pane through the category's
// test dialog. Changes go straight into the shown fingerprint's test list.
class TestCommands : public QObject {
    Q_OBJECT
public:
    TestCommands(const CommandContext &context, ListView *tests, TestListModel *model, QWidget *dialogParent);
    ~TestCommands() override;

    // "Add" (no or several rows selected) or "Modify" (exactly one).
    void addOrModify();
    // "Properties": the first selected row, read-only.
    void viewProperties();

    // Created on first use, one per category, kept for the run.
    TestDialog &dialogFor(Category category);

private:
    // The values of a test pane row as its dialog shows them; false (with the message shown)
    // when a value cannot be shown.
    bool loadRow(TestDialog &dialog, int row);

    CommandContext context_;
    ListView *tests_;
    TestListModel *model_;
    QWidget *dialogParent_;
    std::array<TestDialog *, kCategoryCount> dialogs_{};
};
