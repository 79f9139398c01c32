#include "core/lists/fingerprint_find.h"

#include "core/model/test_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// The high bit of every byte of word that is zero, and of no other byte.
std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// Byte-wise is exact here: folding touches only ASCII, which UTF-8 never uses inside a
// multi-byte sequence. Candidates are found by the first letter in either case, eight bytes
// at a time: the texts are short, and a library search per text costs more than the text.
bool containsFolded(std::string_view haystack, std::string_view lowerNeedle)
{
    const std::size_t length = lowerNeedle.size();
    if (length > haystack.size())
        return false;
    const char first = lowerNeedle.front();
    const char upper = first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first;
    const char *const text = haystack.data();
    const std::size_t candidates = haystack.size() - length + 1; // starts that leave room
    const auto matchesAt = [&](std::size_t at) {
        std::size_t i = 1;
        while (i < length && lowerAscii(text[at + i]) == lowerNeedle[i])
            ++i;
        return i == length;
    };
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t lowerWord = kOnes * static_cast<unsigned char>(first);
        const std::uint64_t upperWord = kOnes * static_cast<unsigned char>(upper);
        for (; at + 8 <= candidates; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, text + at, sizeof word);
            for (std::uint64_t hits = zeroBytes(word ^ lowerWord) | zeroBytes(word ^ upperWord); hits != 0;
                 hits &= hits - 1) {
                if (matchesAt(at + std::size_t(std::countr_zero(hits) / 8)))
                    return true;
            }
        }
    }
    for (; at < candidates; ++at) {
        if ((text[at] == first || text[at] == upper) && matchesAt(at))
            return true;
    }
    return false;
}

// Where the find fields of each category are stored, looked up once: a field the category
// does not store (a reference's weight) is never searched.
struct StoredFields {
    std::array<std::size_t, kMaxTestSlots> slotIndexes{};
    std::size_t count = 0;
};

const StoredFields &storedFindFields(Category category)
{
    static const auto kTable = [] {
        std::array<StoredFields, kCategoryCount> fields{};
        for (const CategoryInfo &info : allCategories()) {
            StoredFields &stored = fields[std::size_t(info.id)];
            for (TestField field : testFormOf(info.id).findFields) {
                const int slot = info.slotOf(field);
                if (slot >= 0)
                    stored.slotIndexes[stored.count++] = std::size_t(slot);
            }
        }
        return fields;
    }();
    return kTable[std::size_t(category)];
}

} // namespace

bool testsContainText(const TestDataList &tests, Category category, const QByteArray &lowerUtf8FindText)
{
    if (lowerUtf8FindText.isEmpty())
        return false;
    const std::string_view needle(lowerUtf8FindText.constData(), std::size_t(lowerUtf8FindText.size()));
    const StoredFields &stored = storedFindFields(category);
    const std::size_t count = stored.count;
    return std::any_of(tests.begin(), tests.end(), [&](const TestData &test) {
        return std::any_of(stored.slotIndexes.begin(), stored.slotIndexes.begin() + std::ptrdiff_t(count),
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
        std::uint64_t high = 0; // the high bits of all bytes, eight at a time
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            high |= word;
        }
        for (; i < text.size(); ++i)
            high |= static_cast<unsigned char>(text[i]);
        if (high & (kOnes * 0x80))
            return false;
    }
    return true;
}
