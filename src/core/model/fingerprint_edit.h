#pragma once

#include "core/model/fingerprint.h"

#include <QString>

class FingerprintDocument;

// The fingerprint dialog's refusal of a name, or an empty text: an empty name, or (when
// adding) a name another fingerprint has exactly.
QString fingerprintNameProblem(const QString &name, bool nameTaken);

// The undo step's name of an add or a modify.
QString fingerprintEditText(bool add);

// OK of the fingerprint dialog. Modify (row >= 0): the row takes the edited texts and its
// tests are the edited ones; add (row -1): the fingerprint is appended at the end. The mark is
// set only when the dialog saw a change. Returns the fingerprint's row.
int applyFingerprintEdit(FingerprintDocument &document, int row, Fingerprint edited, bool changed);
