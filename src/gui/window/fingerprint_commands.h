#pragma once

#include "gui/window/command_context.h"

#include <QObject>

class FingerprintDialog;
struct DefinitionFiles;
class FingerprintListModel;
class ListView;
class QWidget;
class TestListModel;

// Viewing, modifying and adding fingerprints through the fingerprint dialog.
class FingerprintCommands : public QObject {
    Q_OBJECT
public:
    FingerprintCommands(const CommandContext &context, ListView *fingerprints, FingerprintListModel *model,
                        TestListModel *testPane, QWidget *dialogParent, DefinitionFiles *definitions);
    ~FingerprintCommands() override;

    // "Add"/"Modify": modify with exactly one fingerprint selected, add otherwise.
    void addOrModify();
    // The toolbar's "Add": the selection goes first, so it always adds.
    void add();
    // "Properties": the first selected fingerprint, read-only.
    void viewProperties();

    FingerprintDialog &dialog();

private:
    CommandContext context_;
    ListView *fingerprints_;
    FingerprintListModel *model_;
    TestListModel *testPane_;
    QWidget *dialogParent_;
    DefinitionFiles *definitions_;
    FingerprintDialog *dialog_ = nullptr;
};
