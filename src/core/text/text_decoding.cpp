/*
 * Turns raw file bytes into a QString. A byte-order mark picks a Qt decoder. Without one, the
 * bytes are tested as UTF-8 and fall back to Windows-1252, either for the whole text or byte by
 * byte where valid UTF-8 and stray bytes mix. sequenceLength and skipAscii define valid UTF-8 for
 * the validator, the XML check and the mixed decoder alike. decodeText runs its tests from the
 * plainest case to the mixed one, and only the mixed path fills StrayBytes.
 */
#include "core/text/text_decoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Pairs a byte-order mark with the Qt encoding it selects; the bytes are views of string literals,
// so the table holds no copies.
struct Bom {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

// Longest first: the UTF-32 LE mark begins with the UTF-16 LE one.
const std::array<Bom, 5> kBoms{{
    {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
    {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
    {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
}};

// Windows-1252 0x80..0x9F; the five undefined codes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// Walks kBoms in table order and returns the first match, so FF FE 00 00 gives 4 and not the
// UTF-16 LE length 2.
qsizetype byteOrderMarkLength(QByteArrayView bytes)
{
    for (const Bom &bom : kBoms) {
        if (bytes.startsWith(bom.bytes))
            return bom.bytes.size();
    }
    return 0;
}

namespace {

// Length of the valid UTF-8 sequence that starts at p (a byte from 0x80), or 0 when there is none.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    int length = 0;
    char32_t min = 0;
    char32_t value = 0;
    // The lead byte fixes the length, the smallest value that length may encode and the payload
    // bits; continuation bytes (0x80..0xBF) and 0xF8..0xFF match no branch and give 0.
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is invalid, which also keeps the continuation
    // reads below inside the buffer.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF
    // (F4 90 80 80 is 0x110000) and encoded surrogates (ED A0 80 is 0xD800).
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Skips ASCII, eight bytes at a time.
const unsigned char *skipAscii(const unsigned char *p, const unsigned char *end)
{
    while (end - p >= 8) {
        std::uint64_t word;
        // memcpy reads eight bytes with no alignment requirement; the mask is non-zero when any
        // byte has its top bit set, and the byte loop below then finds which one.
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
        p += 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

QChar windows1252Character(unsigned char byte)
{
    // Only 0x80..0x9F differ from Latin-1; every other byte maps to the code point of the same
    // value.
    return (byte >= 0x80 && byte <= 0x9F) ? QChar(kCp1252High[byte - 0x80]) : QChar(char16_t(byte));
}

// Whether the bytes hold at least one valid multi-byte UTF-8 sequence.
bool hasUtf8Sequence(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while ((p = skipAscii(p, end)) < end) {
        if (sequenceLength(p, end) > 0)
            return true;
        // A byte that starts no valid sequence is passed one at a time, so a valid sequence right
        // after it is still found.
        ++p;
    }
    return false;
}

QString decodeMixed(QByteArrayView bytes, StrayBytes *stray)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = begin + bytes.size();
    QString text;
    // One QChar per byte is always enough: a sequence never yields more UTF-16 units than it has
    // bytes, and a stray byte yields one.
    text.reserve(bytes.size());
    StrayBytes found;
    const unsigned char *firstStray = nullptr;
    const unsigned char *run = begin; // start of the bytes not yet decoded
    const unsigned char *p = begin;
    while ((p = skipAscii(p, end)) < end) {
        // Valid sequences are not decoded one by one: they stay in the pending run and are decoded
        // together at the next stray byte or at the end.
        const int length = sequenceLength(p, end);
        if (length > 0) {
            p += length;
            continue;
        }
        // Flushes the pending run as UTF-8, then adds the stray byte as its Windows-1252
        // character; the run restarts right after it.
        text.append(QString::fromUtf8(reinterpret_cast<const char *>(run), p - run));
        text.append(windows1252Character(*p));
        if (!firstStray)
            firstStray = p;
        ++found.count;
        run = ++p;
    }
    text.append(QString::fromUtf8(reinterpret_cast<const char *>(run), end - run));
    if (stray && firstStray) {
        found.firstLine = 1 + std::count(begin, firstStray, '\n');
        *stray = found;
    }
    return text;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    // A plain scan: files run to 100 MB and decoding them only to test them would double that.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    // Empty input is valid; the first byte that starts no valid sequence ends the scan with false.
    while ((p = skipAscii(p, end)) < end) {
        const int length = sequenceLength(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

Utf8Check checkUtf8(QByteArrayView bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    Utf8Check check;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Eight bytes at a time while none is beyond ASCII or below a blank.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // Subtracting 0x20 from each byte and masking with ~word sets a top bit when some byte
            // is below 0x20 (no top bit being set already); any hit drops to the byte-by-byte
            // path, which decides exactly.
            if ((word & kHigh) || ((word - kOnes * 0x20) & ~word & kHigh))
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                check.xmlForbidden = true;
            ++p;
            continue;
        }
        const int length = sequenceLength(p, end);
        // The scan stops at the first invalid sequence, so xmlForbidden then reflects only the
        // bytes before it.
        if (length == 0) {
            check.valid = false;
            return check;
        }
        // p[1] and p[2] exist because sequenceLength accepted a three-byte sequence for lead 0xEF.
        if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
            check.xmlForbidden = true; // U+FFFE, U+FFFF
        p += length;
    }
    return check;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // One QChar per byte, so the uninitialized string is filled exactly.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = windows1252Character(byte);
    }
    return text;
}

QString decodeText(QByteArrayView bytes, StrayBytes *stray)
{
    // Cleared first, so a caller sees zero counts from every path except decodeMixed.
    if (stray)
        *stray = StrayBytes();
    for (const Bom &bom : kBoms) {
        if (bytes.startsWith(bom.bytes)) {
            // The mark is sliced off so it does not appear as U+FEFF at the start of the text.
            QStringDecoder decoder(bom.encoding);
            return decoder.decode(bytes.sliced(bom.bytes.size()));
        }
    }
    // A text that is all valid UTF-8 takes one scan; one with no multi-byte sequence at all is
    // single-byte Windows-1252; only a mix of both goes to decodeMixed.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (!hasUtf8Sequence(bytes))
        return decodeWindows1252(bytes);
    return decodeMixed(bytes, stray);
}
