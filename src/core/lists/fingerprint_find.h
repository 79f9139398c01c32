#pragma once

#include "core/model/category.h"
#include "core/model/fingerprint.h"
#include "core/model/test_data.h"

#include <QByteArray>

// The fingerprint list's own find rule beyond its row texts: a fingerprint is also found by
// its tests. lowerUtf8FindText is the search text in UTF-8 with only A to Z lower-cased.
// The tests are tried in order, each over the find fields of the document's category; a field
// hits when it holds the text (plain substring, only A to Z folded).
bool testsContainText(const TestDataList &tests, Category category, const QByteArray &lowerUtf8FindText);
// True when every text of the row is ASCII: then accent folding changes nothing in it, and a
// list's default matching of an ASCII find text could find nothing this rule did not.
bool rowTextsAreAscii(const Fingerprint &fingerprint);

// The row's own texts (its cells), then its tests.
bool fingerprintContainsText(const Fingerprint &fingerprint, Category category, const QByteArray &lowerUtf8FindText);
