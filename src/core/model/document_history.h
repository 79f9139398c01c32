#pragma once

#include "core/model/edit_history.h"
#include "core/model/fingerprint.h"
#include "core/model/fingerprint_document.h"

#include <QString>

#include <memory>
#include <vector>

// One change of an edit, holding what it changed and nothing more. Applying it exchanges the
// document's state before and after the change, so it is applied alternately to undo and to
// redo (undo first).
class DocumentChange {
public:
    virtual ~DocumentChange() = default;
    virtual void apply(FingerprintDocument &document, bool undo) = 0;
    // Carries rows (sorted) over the change just applied and adds the rows it touched.
    virtual void followRows(std::vector<int> &rows, bool undo, const FingerprintDocument &document) const
    {
        Q_UNUSED(rows);
        Q_UNUSED(undo);
        Q_UNUSED(document);
    }
    // Whether the document holds what it held before the change; only changes in place can
    // tell, the others are changes by construction.
    virtual bool changesNothing(const FingerprintDocument &document) const
    {
        Q_UNUSED(document);
        return false;
    }
};

std::unique_ptr<DocumentChange> rowChange(int row, Fingerprint before);
std::unique_ptr<DocumentChange> appendChange(int first);
std::unique_ptr<DocumentChange> removeChange(std::vector<int> rows, std::vector<Fingerprint> removed);
// order[newRow] = old row.
std::unique_ptr<DocumentChange> reorderChange(std::vector<int> order);
std::unique_ptr<DocumentChange> clearChange(FingerprintStore removed);
std::unique_ptr<DocumentChange> headerChange(DocumentHeader before);
std::unique_ptr<DocumentChange> fileNameChange(QString before);
std::unique_ptr<DocumentChange> testsChange(std::vector<TestDataList> before);

// The step of one user command over a document.
class DocumentEdit : public EditCommand {
public:
    DocumentEdit(FingerprintDocument &document, QString text, bool modifiedBefore);

    void undo() override;
    void redo() override;
    QString text() const override { return text_; }
    void setText(const QString &text) { text_ = text; }

    void add(std::unique_ptr<DocumentChange> change) { changes_.push_back(std::move(change)); }
    // A reorder made outside any edit (sorting the list) after this step was made: redo ends
    // with it and undo starts by taking it back.
    void followByReorder(const std::vector<int> &order);
    // The same reorder made before this (undone) step: its redo starts by taking it back.
    void precedeByReorder(const std::vector<int> &order);
    // True when the document is as it was before the edit began.
    bool changesNothing() const;

    // The document's modified mark before and after the edit was made.
    bool modifiedBefore() const { return modifiedBefore_; }
    bool modifiedAfter() const { return modifiedAfter_; }
    void setModifiedAfter(bool modified) { modifiedAfter_ = modified; }
    // The rows the last undo or redo touched, in order.
    const std::vector<int> &affectedRows() const { return affectedRows_; }

private:
    FingerprintDocument &document_;
    QString text_;
    std::vector<std::unique_ptr<DocumentChange>> changes_;
    std::vector<int> affectedRows_;
    bool modifiedBefore_;
    bool modifiedAfter_ = false;
};
