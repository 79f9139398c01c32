#pragma once

#include "core/model/category.h"
#include "core/model/test_data.h"

#include <QByteArray>

// The fingerprint list's own find rule beyond its row texts: a fingerprint is also found by
// its tests. lowerUtf8FindText is the search text in UTF-8 with only A to Z lower-cased.
// The tests are tried in order, each over the find fields of the document's category; a field
// hits when it holds the text (plain substring, only A to Z folded).
bool testsContainText(const TestDataList &tests, Category category, const QByteArray &lowerUtf8FindText);
