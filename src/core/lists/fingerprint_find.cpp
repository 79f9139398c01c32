#include "core/lists/fingerprint_find.h"

#include "core/model/test_form.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Byte-wise is exact here: folding touches only ASCII, which UTF-8 never uses inside a
// multi-byte sequence. Candidates are found by the first letter in either case.
bool containsFolded(std::string_view haystack, std::string_view lowerNeedle)
{
    if (lowerNeedle.size() > haystack.size())
        return false;
    const char first = lowerNeedle.front();
    const char upper = first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first;
    const char *at = haystack.data();
    const char *const last = haystack.data() + (haystack.size() - lowerNeedle.size());
    while (at <= last) {
        const std::size_t span = std::size_t(last - at) + 1;
        const auto *lower = static_cast<const char *>(std::memchr(at, first, span));
        const auto *capital = upper == first ? nullptr : static_cast<const char *>(std::memchr(at, upper, span));
        const char *candidate = !lower ? capital : !capital ? lower : std::min(lower, capital);
        if (!candidate)
            return false;
        std::size_t i = 1;
        while (i < lowerNeedle.size() && lowerAscii(candidate[i]) == lowerNeedle[i])
            ++i;
        if (i == lowerNeedle.size())
            return true;
        at = candidate + 1;
    }
    return false;
}

} // namespace

bool testsContainText(const TestDataList &tests, Category category, const QByteArray &lowerUtf8FindText)
{
    if (lowerUtf8FindText.isEmpty())
        return false;
    const std::string_view needle(lowerUtf8FindText.constData(), std::size_t(lowerUtf8FindText.size()));
    // Where the fields are stored, looked up once for all tests; a field the category does
    // not store (a reference's weight) is never searched.
    std::array<std::size_t, kMaxTestSlots> stored{};
    std::size_t count = 0;
    for (TestField field : testFormOf(category).findFields) {
        const int slot = infoOf(category).slotOf(field);
        if (slot >= 0)
            stored[count++] = std::size_t(slot);
    }
    return std::any_of(tests.begin(), tests.end(), [&](const TestData &test) {
        return std::any_of(stored.begin(), stored.begin() + std::ptrdiff_t(count),
                           [&](std::size_t slot) { return containsFolded(test.attributeUtf8(slot), needle); });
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
