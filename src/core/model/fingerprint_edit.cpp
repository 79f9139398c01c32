/*
 * Checks a fingerprint dialog's name, names its undo step, and applies its result to the document
 * within one undo step.
 */
#include "core/model/fingerprint_edit.h"

#include "core/model/fingerprint_document.h"

#include <QCoreApplication>

QString fingerprintNameProblem(const QString &name, bool nameTaken)
{
    if (name.isEmpty())
        return QCoreApplication::translate("Fingerprint", "The fingerprint name value must be non-empty.");
    if (nameTaken)
        return QCoreApplication::translate("Fingerprint", "The fingerprint name already exists.");
    return QString();
}

QString fingerprintEditText(bool add)
{
    return add ? QCoreApplication::translate("EditHistory", "Add Fingerprint")
               : QCoreApplication::translate("EditHistory", "Modify Fingerprint");
}

int applyFingerprintEdit(FingerprintDocument &document, int row, Fingerprint edited, bool changed)
{
    // The scope is opened before any change, so the mark and the append or replacement share one
    // undo step; a negative row names it "Add Fingerprint".
    EditScope edit(document, fingerprintEditText(row < 0));
    if (changed)
        document.setModified(true);
    if (row < 0) {
        document.appendFingerprint(std::move(edited));
        // The new fingerprint is last: with five before it, this returns row 5.
        return document.count() - 1;
    }
    document.at(row) = std::move(edited);
    // Assigning through at() goes straight into the row, so the change is announced here.
    document.notifyFingerprintChanged(row);
    return row;
}
