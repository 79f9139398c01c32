#pragma once

#include "core/model/category.h"
#include "core/model/test_form.h"
#include <QObject>

#include <array>
#include <functional>

class FingerprintDocument;
class ListView;
struct Options;
struct Services;
class QLineEdit;
class TestDialog;
struct DefinitionFiles;
class QWidget;
class TestDialog;
class TestListModel;

// What the test commands work on: the document whose tests they edit, the seams and the
// options. afterStore runs once a test went into the document (the main window shows the new
// counts); the fingerprint dialog's pane has nothing to refresh.
struct TestEditContext {
    FingerprintDocument &document;
    const Services &services;
    const Options &options;
    std::function<void()> afterStore = {};
};

// Viewing, adding and modifying tests through the category's test dialog, from the main
// window's test pane (changes go straight into the shown fingerprint's test list, marked and
// with the last-updated question) or from the fingerprint dialog's pane (changes stay in that
// dialog's copy until it is confirmed).
class TestCommands : public QObject {
    Q_OBJECT
public:
    enum class Pane { MainWindow, FingerprintDialog };

    // definitions: the files the pickers list (loaded on first use); may be null.
    TestCommands(const TestEditContext &context, ListView *tests, TestListModel *model, QWidget *dialogParent,
                 DefinitionFiles *definitions, Pane pane = Pane::MainWindow);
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
    // A picker button of a test dialog: the picker fills the field on OK.
    void pick(TestDialog &dialog, Picker picker, QLineEdit *field);

    TestEditContext context_;
    ListView *tests_;
    TestListModel *model_;
    QWidget *dialogParent_;
    DefinitionFiles *definitions_;
    Pane pane_;
    std::array<TestDialog *, kCategoryCount> dialogs_{};
};
