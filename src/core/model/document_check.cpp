/*
 * Runs the checks the editor's dialogs make on OK over a whole document and collects every failure
 * instead of stopping at the first.
 */
#include "core/model/document_check.h"

#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_edit.h"
#include "core/model/test_form.h"

#include <QSet>

QList<CheckFailure> checkDocument(const FingerprintDocument &document)
{
    QList<CheckFailure> failures;
    QSet<QString> names;
    names.reserve(document.count());
    const Category category = document.category();
    for (const Fingerprint &fingerprint : document.fingerprints()) {
        const QString name = fingerprint.value(FingerprintField::Name);
        // names holds only the earlier fingerprints' names, so the first of a repeated name passes
        // and each later one is reported.
        const QString problem = fingerprintNameProblem(name, names.contains(name));
        if (!problem.isEmpty())
            failures.append({name, 0, problem});
        names.insert(name);
        int position = 0;
        for (const TestData &test : fingerprint.tests()) {
            // Incremented before use, so positions are 1-based and 0 stays free for the
            // fingerprint itself.
            ++position;
            // Checks the values the test's dialog would load, so the message is the one the dialog
            // would give.
            const QString message = validateTestValues(category, loadedControlValues(category, test));
            if (!message.isEmpty())
                failures.append({name, position, message});
        }
    }
    return failures;
}
