#include "core/lists/fingerprint_find.h"

#include "core/model/test_form.h"

#include <algorithm>
#include <string_view>

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Byte-wise is exact here: folding touches only ASCII, which UTF-8 never uses inside a
// multi-byte sequence.
bool containsFolded(std::string_view haystack, std::string_view lowerNeedle)
{
    return std::search(haystack.begin(), haystack.end(), lowerNeedle.begin(), lowerNeedle.end(),
                       [](char a, char b) { return lowerAscii(a) == b; }) != haystack.end();
}

} // namespace

bool testsContainText(const TestDataList &tests, Category category, const QByteArray &lowerUtf8FindText)
{
    if (lowerUtf8FindText.isEmpty())
        return false;
    const std::string_view needle(lowerUtf8FindText.constData(), std::size_t(lowerUtf8FindText.size()));
    const std::span<const TestField> fields = testFormOf(category).findFields;
    return std::any_of(tests.begin(), tests.end(), [&](const TestData &test) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](TestField field) { return containsFolded(test.utf8(field), needle); });
    });
}

bool fingerprintContainsText(const Fingerprint &fingerprint, Category category, const QByteArray &lowerUtf8FindText)
{
    if (lowerUtf8FindText.isEmpty())
        return false;
    const std::string_view needle(lowerUtf8FindText.constData(), std::size_t(lowerUtf8FindText.size()));
    for (int field = 0; field < kFingerprintFieldCount; ++field) {
        if (containsFolded(fingerprint.utf8(FingerprintField(field)), needle))
            return true;
    }
    return testsContainText(fingerprint.tests(), category, lowerUtf8FindText);
}

bool rowTextsAreAscii(const Fingerprint &fingerprint)
{
    for (int field = 0; field < kFingerprintFieldCount; ++field) {
        const std::string_view text = fingerprint.utf8(FingerprintField(field));
        if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return false;
    }
    return true;
}
