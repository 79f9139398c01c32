#pragma once

#include "core/model/category.h"
#include "core/model/fingerprint.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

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
    Fingerprint &at(int index) { return fingerprints_[std::size_t(index)]; }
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
    DocumentHeader header_;
    QStringList commentLines_;
    QString fileName_;
    bool modified_ = false;
    // Declared before the fingerprints so that it is destroyed after them.
    std::vector<std::unique_ptr<char[]>> textBuffers_;
    std::vector<Fingerprint> fingerprints_;
};
