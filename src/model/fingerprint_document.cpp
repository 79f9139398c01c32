/*
 * Holds the list of fingerprints together with the header, file name and modified flag, and emits
 * a signal only when one of those three actually changes. Fingerprints are appended, removed,
 * looked up by name and sorted in place. Text buffers handed over stay alive until the
 * fingerprints are cleared or the document is destroyed. beginReset and endReset only emit
 * aboutToReset and resetDone, which lets callers bracket wholesale changes.
 */
#include "model/fingerprint_document.h"

#include "components/sort_compare.h"

#include <algorithm>
#include <numeric>

FingerprintDocument::FingerprintDocument(QObject *parent) : QObject(parent) {}

FingerprintDocument::~FingerprintDocument() = default;

void FingerprintDocument::setHeader(const DocumentHeader &header)
{
    if (header_ == header)
        return;
    header_ = header;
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

void FingerprintDocument::removeAt(int index)
{
    fingerprints_.erase(fingerprints_.begin() + index);
}

// Returns the index of the first fingerprint whose Name matches byte for byte, or -1 if there is
// none.
int FingerprintDocument::indexOfName(std::string_view utf8Name) const
{
    for (std::size_t i = 0; i < fingerprints_.size(); ++i) {
        if (fingerprints_[i].utf8(FingerprintField::Name) == utf8Name)
            return int(i);
    }
    return -1;
}

void FingerprintDocument::ClearTestDataLists()
{
    for (Fingerprint &fingerprint : fingerprints_)
        ClearTestDataList(&fingerprint.tests());
}

void FingerprintDocument::ClearAndFreeTestDataLists()
{
    for (Fingerprint &fingerprint : fingerprints_)
        ClearAndFreeTestDataList(&fingerprint.tests());
}

void FingerprintDocument::clearFingerprints()
{
    // Test data lists are freed while the fingerprints still exist; after that the vector's
    // capacity is released and the kept buffers are dropped.
    ClearAndFreeTestDataLists();
    fingerprints_.clear();
    fingerprints_.shrink_to_fit();
    textBuffers_.clear();
}

void FingerprintDocument::sortBy(FingerprintField column, bool ascending)
{
    const SortKeyFactory factory;
    std::vector<SortKey> keys;
    keys.reserve(fingerprints_.size());
    for (const Fingerprint &fingerprint : fingerprints_)
        keys.push_back(factory.make(fingerprint.value(column)));

    std::vector<std::size_t> order(fingerprints_.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Because stable_sort works on indices, fingerprints with equal keys keep their present order
    // in both directions; sorting keys b, a, b in descending order gives 0, 2, 1.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int r = factory.compare(keys[a], keys[b]);
        return ascending ? r < 0 : r > 0;
    });

    std::vector<Fingerprint> sorted;
    sorted.reserve(fingerprints_.size());
    // Each fingerprint is moved exactly once, because order is a permutation of all the indices.
    for (std::size_t index : order)
        sorted.push_back(std::move(fingerprints_[index]));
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
