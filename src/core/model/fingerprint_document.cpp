#include "core/model/fingerprint_document.h"

#include "core/platform/clock.h"
#include "core/text/sort_compare.h"
#include "core/text/xml_text.h"

#include <algorithm>
#include <numeric>

QString &DocumentHeader::text(HeaderField field)
{
    switch (field) {
    case HeaderField::Created:
        return created;
    case HeaderField::LastUpdated:
        return lastUpdated;
    case HeaderField::Author:
        return author;
    case HeaderField::LastEditedBy:
        return lastEditedBy;
    case HeaderField::LastEditedWith:
        return lastEditedWith;
    }
    Q_UNREACHABLE();
}

DocumentHeader startDocumentHeader(const QDate &today, const QString &author)
{
    DocumentHeader header;
    header.category = Category::DHCP;
    header.created = isoDate(today);
    header.lastUpdated = header.created;
    header.author = author;
    return header;
}

FingerprintDocument::FingerprintDocument(QObject *parent) : QObject(parent) {}

FingerprintDocument::~FingerprintDocument() = default;

void FingerprintDocument::setHeader(const DocumentHeader &header)
{
    if (header_ == header)
        return;
    header_ = header;
    for (const HeaderAttribute &attribute : headerAttributes())
        header_.text(attribute.field) = replaceXmlForbiddenCharacters(header_.text(attribute.field));
    emit headerChanged();
}

void FingerprintDocument::setFileName(const QString &fileName)
{
    if (fileName_ == fileName)
        return;
    fileName_ = fileName;
    emit fileNameChanged(fileName_);
}

void FingerprintDocument::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void FingerprintDocument::append(Fingerprint fingerprint)
{
    fingerprints_.push_back(std::move(fingerprint));
}

void FingerprintDocument::clearTestDataLists()
{
    for (Fingerprint &fingerprint : fingerprints_)
        clearTestDataList(&fingerprint.tests());
}

void FingerprintDocument::clearAndFreeTestDataLists()
{
    for (Fingerprint &fingerprint : fingerprints_)
        clearAndFreeTestDataList(&fingerprint.tests());
}

void FingerprintDocument::clearFingerprints()
{
    clearAndFreeTestDataLists();
    fingerprints_.clear();
    fingerprints_.shrink_to_fit();
    textBuffers_.clear();
}

void FingerprintDocument::sortBy(FingerprintField column, bool ascending)
{
    std::vector<QString> texts;
    texts.reserve(fingerprints_.size());
    for (const Fingerprint &fingerprint : fingerprints_)
        texts.push_back(fingerprint.value(column));
    const std::vector<int> order = sortOrder(texts, ascending);

    std::vector<Fingerprint> sorted;
    sorted.reserve(fingerprints_.size());
    for (int index : order)
        sorted.push_back(std::move(fingerprints_[std::size_t(index)]));
    fingerprints_ = std::move(sorted);
}

void FingerprintDocument::keepTextBuffer(std::unique_ptr<char[]> buffer)
{
    textBuffers_.push_back(std::move(buffer));
}

void FingerprintDocument::beginReset()
{
    emit aboutToReset();
}

void FingerprintDocument::endReset()
{
    emit resetDone();
}

void FingerprintDocument::appendFingerprint(Fingerprint fingerprint)
{
    emit fingerprintAboutToBeInserted(count());
    fingerprints_.push_back(std::move(fingerprint));
    emit fingerprintInserted(count() - 1);
}

void FingerprintDocument::removeFingerprints(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int row) { return row < 0 || row >= count(); }),
               rows.end());
    if (rows.empty())
        return;

    // Contiguous runs, removed from the bottom up so the rows above keep their numbers.
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    // Each run moves the rows below it once; past a few dozen scattered runs one pass over
    // the whole list and a reset is cheaper than quadratic moves.
    constexpr std::size_t kMaxRunsRemovedSingly = 64;
    if (runs.size() > kMaxRunsRemovedSingly) {
        beginReset();
        std::vector<bool> removed(fingerprints_.size(), false);
        for (int row : rows)
            removed[std::size_t(row)] = true;
        std::size_t out = 0;
        for (std::size_t in = 0; in < fingerprints_.size(); ++in) {
            if (!removed[in])
                fingerprints_[out++] = std::move(fingerprints_[in]);
        }
        fingerprints_.resize(out);
        endReset();
        return;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        emit fingerprintsAboutToBeRemoved(run->first, run->second);
        fingerprints_.erase(fingerprints_.begin() + run->first, fingerprints_.begin() + run->second + 1);
        emit fingerprintsRemoved(run->first, run->second);
    }
}

void FingerprintDocument::reorder(const std::vector<int> &order)
{
    if (order.size() != fingerprints_.size())
        return;
    std::vector<bool> seen(order.size(), false);
    for (int row : order) {
        if (row < 0 || std::size_t(row) >= order.size() || seen[std::size_t(row)])
            return;
        seen[std::size_t(row)] = true;
    }
    emit aboutToReorder();
    std::vector<Fingerprint> sorted;
    sorted.reserve(fingerprints_.size());
    for (int row : order)
        sorted.push_back(std::move(fingerprints_[std::size_t(row)]));
    fingerprints_ = std::move(sorted);
    emit reordered(order);
}

void FingerprintDocument::notifyFingerprintChanged(int row)
{
    emit fingerprintChanged(row);
}

void FingerprintDocument::appendTest(int fingerprint, TestData test)
{
    TestDataList &tests = at(fingerprint).tests();
    tests.push_back(std::move(test));
    emit testAppended(fingerprint, int(tests.size()) - 1);
}

void FingerprintDocument::removeTest(int fingerprint, int test)
{
    TestDataList &tests = at(fingerprint).tests();
    if (test < 0 || std::size_t(test) >= tests.size())
        return;
    emit testAboutToBeRemoved(fingerprint, test);
    tests.erase(tests.begin() + test);
    emit testRemoved(fingerprint, test);
}

void FingerprintDocument::clearTests(int fingerprint)
{
    emit testsAboutToBeCleared(fingerprint);
    clearTestDataList(&at(fingerprint).tests());
    emit testsCleared(fingerprint);
}

void FingerprintDocument::notifyTestChanged(int fingerprint, int test)
{
    emit testChanged(fingerprint, test);
}

void FingerprintDocument::setCommentLines(const QStringList &lines)
{
    commentLines_ = xmlCommentLines(lines);
}
