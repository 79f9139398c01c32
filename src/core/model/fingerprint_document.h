#pragma once

#include "core/model/category.h"
#include "core/model/edit_history.h"
#include "core/model/fingerprint.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

struct DocumentHeader {
    Category category = Category::DHCP;
    QString created;
    QString lastUpdated;
    QString author;
    QString lastEditedBy;
    QString lastEditedWith;

    QString &text(HeaderField field);
    const QString &text(HeaderField field) const { return const_cast<DocumentHeader *>(this)->text(field); }

    friend bool operator==(const DocumentHeader &, const DocumentHeader &) = default;
};

class DocumentChange;
class DocumentEdit;

// Every fingerprint of a document with the text buffers they borrow from: what a Clear moves
// out and its undo moves back.
struct FingerprintStore {
    std::vector<Fingerprint> fingerprints;
    std::vector<std::unique_ptr<char[]>> textBuffers;
};

// The document the editor and the tool start from: an empty DHCP file created and last
// updated today by the default author.
DocumentHeader startDocumentHeader(const QDate &today, const QString &author);

// The one open fingerprint file: header, preserved comment lines, the fingerprints in list
// order (which is also the save order), the file name and the modified mark. Views observe
// it through its signals; there is no second copy of the fingerprints anywhere.
class FingerprintDocument : public QObject {
    Q_OBJECT
public:
    explicit FingerprintDocument(QObject *parent = nullptr);
    ~FingerprintDocument() override;

    const DocumentHeader &header() const { return header_; }
    void setHeader(const DocumentHeader &header);
    Category category() const { return header_.category; }
    const CategoryInfo &categoryInfo() const { return infoOf(header_.category); }

    // Whole lines of the opened file that begin with "<!--"; a comment spanning several
    // lines contributes all of its lines.
    const QStringList &commentLines() const { return commentLines_; }
    // Mended to what XML 1.0 allows here (xmlCommentLines), as the header and every value are.
    void setCommentLines(const QStringList &lines);

    const QString &fileName() const { return fileName_; }
    void setFileName(const QString &fileName);

    bool isModified() const { return modified_; }
    void setModified(bool modified);

    int count() const { return int(fingerprints_.size()); }
    bool isEmpty() const { return fingerprints_.empty(); }
    const Fingerprint &at(int index) const { return fingerprints_[std::size_t(index)]; }
    // Changes made through this reference are not signalled; the caller announces them.
    // Inside an edit the row is kept as it was before, for undo.
    Fingerprint &at(int index)
    {
        if (edit_)
            keepRow(index);
        return fingerprints_[std::size_t(index)];
    }
    const std::vector<Fingerprint> &fingerprints() const { return fingerprints_; }

    // Edits announced row by row, so that the list models follow without a reset.
    void appendFingerprint(Fingerprint fingerprint);
    // Removes the fingerprints at these rows (any order, duplicates ignored) with their tests;
    // many scattered rows are removed in one pass announced as a reset.
    void removeFingerprints(std::vector<int> rows);
    // order[newRow] = old row; anything but a permutation of all rows is ignored.
    void reorder(const std::vector<int> &order);
    void notifyFingerprintChanged(int row);
    void appendTest(int fingerprint, TestData test);
    void removeTest(int fingerprint, int test);
    // Frees every test of the fingerprint; it keeps an empty list.
    void clearTests(int fingerprint);
    void notifyTestChanged(int fingerprint, int test);

    // Bulk changes stay silent and are bracketed by beginReset/endReset, so that models
    // reset once: reading a file, clearing, sorting.
    void beginReset();
    void endReset();
    void append(Fingerprint fingerprint);
    void clearTestDataLists();
    void clearAndFreeTestDataLists();
    // Frees all tests, then removes every fingerprint.
    void clearFingerprints();
    // Sorts the list by a column (0 = name) with the report lists' comparison.
    void sortBy(FingerprintField column, bool ascending);

    // Undo and redo, and what they move. A user command's edits are one step: between
    // beginEdit() and endEdit() every change made through this class is recorded, and
    // endEdit() pushes them onto the history unless nothing changed. Brackets nest; the
    // outermost names the step. Changes outside a bracket are not recorded: whoever replaces
    // the whole document starts a new history.
    EditHistory &history() { return history_; }
    const EditHistory &history() const { return history_; }
    void beginEdit(const QString &text);
    void setEditText(const QString &text);
    void endEdit();
    bool isEditing() const { return editDepth_ > 0; }
    // A new history; a modified document has no saved state to go back to.
    void resetHistory();
    // Saving: the current state is the saved one.
    void markSaved();
    // Takes back (makes again) the last step and returns the fingerprint rows it changed, in
    // order. Back at the saved state the document is unmodified; elsewhere it is marked as
    // the step's own edit marked it. Nothing happens inside an edit.
    std::vector<int> undo();
    std::vector<int> redo();

    // What undo and redo move, announced to the views. rows: sorted, distinct, valid.
    std::vector<Fingerprint> takeFingerprints(const std::vector<int> &rows);
    // rows: the sorted positions the fingerprints take in the longer list.
    void insertFingerprints(const std::vector<int> &rows, std::vector<Fingerprint> fingerprints);
    FingerprintStore takeAll();
    void restoreAll(FingerprintStore store);
    // The row's texts and tests are exchanged with other.
    void swapFingerprint(int row, Fingerprint &other);
    // tests[i] is exchanged with row i's tests; a list of another length is ignored.
    void swapAllTests(std::vector<TestDataList> &tests);

    // Keeps a buffer alive that fingerprints borrow their texts from; released when the
    // list is cleared.
    void keepTextBuffer(std::unique_ptr<char[]> buffer);
    std::size_t textBufferCount() const { return textBuffers_.size(); }

signals:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);
    void headerChanged();
    void aboutToReset();
    void resetDone();
    void fingerprintAboutToBeInserted(int row);
    void fingerprintInserted(int row);
    void fingerprintsAboutToBeRemoved(int first, int last);
    void fingerprintsRemoved(int first, int last);
    void aboutToReorder();
    void reordered(const std::vector<int> &order);
    void fingerprintChanged(int row);
    void testAppended(int fingerprint, int test);
    void testAboutToBeRemoved(int fingerprint, int test);
    void testRemoved(int fingerprint, int test);
    void testsAboutToBeCleared(int fingerprint);
    void testsCleared(int fingerprint);
    void testChanged(int fingerprint, int test);

private:
    void keepRow(int index);
    void recordReorder(std::vector<int> order);
    void record(std::unique_ptr<DocumentChange> change);
    // A change that adds, removes or moves rows: kept rows no longer name their fingerprints.
    void recordStructural(std::unique_ptr<DocumentChange> change);
    std::vector<int> applyStep(bool undo);

    DocumentHeader header_;
    QStringList commentLines_;
    QString fileName_;
    bool modified_ = false;
    // Declared before the fingerprints so that it is destroyed after them.
    std::vector<std::unique_ptr<char[]>> textBuffers_;
    std::vector<Fingerprint> fingerprints_;

    EditHistory history_;
    std::unique_ptr<DocumentEdit> edit_;
    int editDepth_ = 0;
    bool applyingStep_ = false; // undo and redo move rows themselves
    bool lastChangeAppended_ = false;
    // Rows whose state before the open edit is kept, until rows move.
    std::vector<int> keptRows_;
    // The first row the open edit appended since rows last moved.
    int appendedFrom_ = std::numeric_limits<int>::max();
};

// Brackets the edits of one user command: one undo step.
class EditScope {
public:
    EditScope(FingerprintDocument &document, const QString &text) : document_(document) { document.beginEdit(text); }
    ~EditScope() { document_.endEdit(); }
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    FingerprintDocument &document_;
};
