#pragma once

#include "core/model/fingerprint_document.h"

#include <QString>

#include <initializer_list>
#include <utility>

// Small documents for tests, written the way a reader of the test thinks of them.
inline Fingerprint makeFingerprint(const QString &name,
                                   std::initializer_list<std::pair<FingerprintField, QString>> values = {})
{
    Fingerprint fingerprint;
    fingerprint.setValue(FingerprintField::Name, name);
    for (const auto &[field, value] : values)
        fingerprint.setValue(field, value);
    return fingerprint;
}

inline TestData makeTest(Category category, std::initializer_list<std::pair<TestField, QString>> values)
{
    TestData test(category);
    for (const auto &[field, value] : values)
        test.setValue(field, value);
    return test;
}
