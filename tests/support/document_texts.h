/*
 * Turns literals, a document's fingerprint names and a fingerprint's test weights into
 * QStringLists, so that a test compares them in one EXPECT_EQ with readable output.
 */
#pragma once

#include "core/model/fingerprint_document.h"

#include <QStringList>

#include <initializer_list>

// Lists of texts for comparing documents and lists in tests.
inline QStringList texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    // Each literal is read as UTF-8.
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

inline QStringList names(const FingerprintDocument &document)
{
    QStringList names;
    for (const Fingerprint &fingerprint : document.fingerprints())
        names.append(fingerprint.name());
    return names;
}

inline QStringList weights(const Fingerprint &fingerprint)
{
    QStringList weights;
    for (const TestData &test : fingerprint.tests())
        weights.append(test.value(TestField::Weight));
    return weights;
}
