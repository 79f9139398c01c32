/*
 * Exercises FingerprintDocument's clearing, sorting and change signals through its public calls.
 * Clearing can empty test lists, empty and free them, or drop the fingerprints altogether. Sorting
 * by a field reorders the list in place.
 */
#include "core/model/fingerprint_document.h"
#include "support/document_builder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList names(const FingerprintDocument &document)
{
    QStringList names;
    for (const Fingerprint &fingerprint : document.fingerprints())
        names.append(fingerprint.name());
    return names;
}

} // namespace

TEST(FingerprintDocument, ClearOperationsFreeTestsAndKeepOrDropFingerprints)
{
    FingerprintDocument document;
    for (const char *name : {"a", "b"}) {
        Fingerprint fingerprint = makeFingerprint(QString::fromLatin1(name));
        fingerprint.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("5")}}));
        document.append(std::move(fingerprint));
    }

    // Empties each fingerprint's tests but keeps both fingerprints.
    document.clearTestDataLists();
    EXPECT_EQ(document.count(), 2);
    EXPECT_TRUE(document.at(0).tests().empty());

    document.at(0).tests().push_back(TestData());
    // Unlike clearTestDataLists, this also releases the storage, so the capacity drops to zero.
    document.clearAndFreeTestDataLists();
    EXPECT_EQ(document.at(0).tests().capacity(), 0u);

    clearTestDataList(nullptr); // a missing list is no error
    clearAndFreeTestDataList(nullptr);

    document.clearFingerprints();
    EXPECT_TRUE(document.isEmpty());
}

TEST(FingerprintDocument, SortsByColumnWithTheListComparison)
{
    FingerprintDocument document;
    for (const char *name : {"b", "10", "A", "9"})
        document.append(makeFingerprint(QString::fromLatin1(name)));

    // Ascending order puts "9" before "10" and "A" before "b", so runs of digits compare by value
    // and case is ignored.
    document.sortBy(FingerprintField::Name, true);
    EXPECT_EQ(names(document),
              (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("b")}));
    document.sortBy(FingerprintField::Name, false);
    EXPECT_EQ(names(document).first(), QStringLiteral("b"));
}

TEST(FingerprintDocument, SignalsOnlyRealChanges)
{
    FingerprintDocument document;
    QSignalSpy modified(&document, &FingerprintDocument::modifiedChanged);
    QSignalSpy fileName(&document, &FingerprintDocument::fileNameChanged);
    // The repeated calls set no new value and emit nothing, so each spy counts one signal.
    document.setModified(true);
    document.setModified(true);
    document.setFileName(QStringLiteral("/x.xml"));
    document.setFileName(QStringLiteral("/x.xml"));
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(fileName.count(), 1);
}
