#pragma once

#include <QList>
#include <QString>

class FingerprintDocument;

// One value the editor's dialogs would refuse.
struct CheckFailure {
    QString fingerprint; // its name
    int test = 0;        // 1-based position in the fingerprint's test list; 0: the fingerprint itself
    QString message;
};

// What the fingerprint dialog and the test dialogs would refuse on OK, fingerprint by
// fingerprint in list order: an empty or repeated name (one message at most), then each test
// as its dialog validates it right after loading.
QList<CheckFailure> checkDocument(const FingerprintDocument &document);
