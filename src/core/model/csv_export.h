#pragma once

#include "core/platform/services.h"

#include <QByteArray>
#include <QString>

class FingerprintDocument;

// The fingerprint list as CSV: the eleven column captions, then one line per fingerprint in
// list order; every field quoted, a double quote inside a value doubled, CRLF, UTF-8.
QByteArray fingerprintCsvBytes(const FingerprintDocument &document);

// Writes the CSV file with a backup of an existing one. Returns the number of fingerprint
// lines written; 0 when the document is empty or the write failed (the failure is reported
// as an error naming the file). Needs services.prompts.
int exportFingerprintsToCsvFile(const FingerprintDocument &document, const QString &fileName, const Services &services);

// "<count> fingerprints have been exported."
QString exportedMessage(int count);
