/*
 * Edits a fingerprint document in named steps. Each public editing function opens an EditScope,
 * changes the document through its own methods, sets the step's text, and flags the document
 * modified. When a deletion opens its scope, the text stays empty until the number removed is
 * known. Deleting or clearing tests and storing a test also offer, through the prompts, to set the
 * fingerprint's Last Updated date to today. storeTestValues makes only the change itself, with no
 * scope, no modified flag and no date prompt; storeTest wraps it with all three.
 */
#include "core/model/document_edits.h"

#include "core/model/fingerprint_document.h"
#include "core/model/test_form.h"
#include "core/platform/clock.h"
#include "core/platform/services.h"
#include "core/platform/user_prompts.h"
#include "core/text/program_dates.h"
#include "core/text/text_utils.h"

#include <QCoreApplication>
#include <QFileInfo>

void markModifiedIfFileExists(FingerprintDocument &document)
{
    // The flag is set only when the document's file name names an existing file, so a document
    // never saved is not flagged here.
    if (!document.fileName().isEmpty() && QFileInfo(document.fileName()).isFile())
        document.setModified(true);
}

namespace {

QString editText(const char *text)
{
    return QCoreApplication::translate("EditHistory", text);
}

// "Delete Fingerprint", "Delete 3 Fingerprints".
QString deleteText(int count, const char *one, const char *many)
{
    // Example: a count of 3 gives the plural text with formatCount(3); a count of 0 also takes the
    // plural text.
    return count == 1 ? editText(one) : editText(many).arg(formatCount(count));
}

} // namespace

int deleteFingerprints(FingerprintDocument &document, const std::vector<int> &rows)
{
    // The text is set after the removal, once the count is known.
    EditScope edit(document, QString());
    const int before = document.count();
    document.removeFingerprints(rows);
    // The count comes from the change in size, not from rows.size().
    const int removed = before - document.count();
    document.setEditText(deleteText(removed, "Delete Fingerprint", "Delete %1 Fingerprints"));
    if (removed > 0)
        markModifiedIfFileExists(document);
    return removed;
}

void clearFingerprints(FingerprintDocument &document)
{
    EditScope edit(document, editText("Clear Fingerprints"));
    document.beginReset();
    document.clearFingerprints();
    document.endReset();
    markModifiedIfFileExists(document);
}

void dropTestIndex(std::vector<int> &indexes, int removed)
{
    for (int &index : indexes) {
        // Indexes above the removed one shift down by one. Example: removing 2 from {2,5,3} turns
        // 5 into 4 and 3 into 2.
        if (index > removed)
            --index;
    }
}

int deleteTests(FingerprintDocument &document, int fingerprint, std::vector<int> testIndexes, const Services &services)
{
    if (fingerprint < 0 || fingerprint >= document.count())
        return 0;
    EditScope edit(document, QString());
    int removed = 0;
    for (std::size_t i = 0; i < testIndexes.size(); ++i) {
        const int test = testIndexes[i];
        // An index is checked against the current test count; -1 and out-of-range entries are
        // skipped.
        if (test < 0 || std::size_t(test) >= document.at(fingerprint).tests().size())
            continue;
        document.removeTest(fingerprint, test);
        ++removed;
        // A repeated index named the test just removed, not the one that moved into its place.
        for (std::size_t j = i + 1; j < testIndexes.size(); ++j) {
            if (testIndexes[j] == test)
                testIndexes[j] = -1;
        }
        // Example: {1,1,3} removes test 1, turns the repeated 1 into -1 and 3 into 2, skips the
        // -1, then removes test 2, which was the original test 3.
        dropTestIndex(testIndexes, test);
    }
    document.setEditText(deleteText(removed, "Delete Test", "Delete %1 Tests"));
    if (removed > 0) {
        // The date is offered only when some test was actually removed.
        updateFingerprintLastUpdated(document, fingerprint, services.clock->today(), *services.prompts);
        markModifiedIfFileExists(document);
    }
    return removed;
}

void clearTests(FingerprintDocument &document, int fingerprint, const Services &services)
{
    if (fingerprint < 0 || fingerprint >= document.count())
        return;
    EditScope edit(document, editText("Clear Tests"));
    document.clearTests(fingerprint);
    updateFingerprintLastUpdated(document, fingerprint, services.clock->today(), *services.prompts);
    markModifiedIfFileExists(document);
}

bool updateFingerprintLastUpdated(FingerprintDocument &document, int fingerprint, const QDate &date,
                                  UserPrompts &prompts)
{
    if (fingerprint < 0 || fingerprint >= document.count())
        return false;
    const QString today = isoDate(date);
    // No prompt is shown when the date already reads today.
    if (document.at(fingerprint).value(FingerprintField::LastUpdated) == today)
        return false;
    // If the user declines, the date stays unchanged and the function returns false.
    if (!prompts.confirm(QCoreApplication::translate(
            "MainWindow", "Do you want to change the \"Last Updated\" date to today's date?")))
        return false;
    document.at(fingerprint).setValue(FingerprintField::LastUpdated, today);
    document.notifyFingerprintChanged(fingerprint);
    return true;
}

int storeTest(FingerprintDocument &document, int fingerprint, int testIndex, const QStringList &controlValues,
              const Services &services)
{
    EditScope edit(document, editText(testIndex < 0 ? "Add Test" : "Modify Test"));
    testIndex = storeTestValues(document, fingerprint, testIndex, controlValues);
    // Unlike the deletions, storing a test flags the document modified even when it has no file.
    document.setModified(true);
    updateFingerprintLastUpdated(document, fingerprint, services.clock->today(), *services.prompts);
    return testIndex;
}

int storeTestValues(FingerprintDocument &document, int fingerprint, int testIndex, const QStringList &controlValues)
{
    const Category category = document.category();
    if (testIndex < 0) {
        TestData test(category);
        storeControlValues(category, controlValues, test);
        document.appendTest(fingerprint, std::move(test));
        // A new test is appended, so its index is the last one.
        testIndex = int(document.at(fingerprint).tests().size()) - 1;
    } else {
        storeControlValues(category, controlValues, document.at(fingerprint).tests()[std::size_t(testIndex)]);
        // An existing test is overwritten in place and then announced as changed.
        document.notifyTestChanged(fingerprint, testIndex);
    }
    return testIndex;
}
