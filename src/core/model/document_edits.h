#pragma once

#include <QDate>
#include <QStringList>

#include <vector>

class FingerprintDocument;
class UserPrompts;
struct Services;

// Delete and Clear of the two lists. None of them asks for confirmation; the only question
// on these paths is the last-updated one. Status bar and test pane refreshes are the
// window's.

// These edits mark a document as modified only when its file exists on disk; a document
// without one is offered for saving by its content instead.
void markModifiedIfFileExists(FingerprintDocument &document);

// Removes the fingerprints at the given rows with their tests; returns how many.
int deleteFingerprints(FingerprintDocument &document, const std::vector<int> &rows);
// Removes every fingerprint with its tests.
void clearFingerprints(FingerprintDocument &document);

// testIndexes: the row data of the selected test rows in row order. Each removal lowers the
// indexes above it, so the later entries still name the tests the user selected. Asks the
// last-updated question once when anything was removed. Needs prompts and clock; nothing
// happens for fingerprint -1.
int deleteTests(FingerprintDocument &document, int fingerprint, std::vector<int> testIndexes, const Services &services);
// Frees every test of the fingerprint, then the last-updated question.
void clearTests(FingerprintDocument &document, int fingerprint, const Services &services);

// Offers to move the fingerprint's "Last Updated" to the date; true when it was changed.
// Nothing for fingerprint -1 or when it already holds that date.
bool updateFingerprintLastUpdated(FingerprintDocument &document, int fingerprint, const QDate &date,
                                  UserPrompts &prompts);

// The test at testIndex (or, for -1, a new test at the end of the list) takes a test dialog's
// control values; nothing else changes. Returns the test's index.
int storeTestValues(FingerprintDocument &document, int fingerprint, int testIndex, const QStringList &controlValues);

// OK of a test dialog in the main window: the test at testIndex (or, for -1, a new test at
// the end of the list) takes the dialog's control values. The document is marked modified
// (also without a file), then the last-updated question. Returns the test's index.
int storeTest(FingerprintDocument &document, int fingerprint, int testIndex, const QStringList &controlValues,
              const Services &services);

// The test index bookkeeping of the test pane: after test `removed` left its list, every
// index above it moves down by one.
void dropTestIndex(std::vector<int> &indexes, int removed);
