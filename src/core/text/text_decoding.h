#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What decoding found besides UTF-8: bytes that are no part of a valid UTF-8 sequence in a
// text that has valid multi-byte sequences too (one word pasted from a Windows program).
struct StrayBytes {
    qsizetype count = 0;
    qsizetype firstLine = 0; // 1-based line of the first one
};

// Text files of the program: a byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE) decides.
// Without one, the text is read sequence by sequence: valid UTF-8 as UTF-8, every other byte
// as Windows-1252. A text without any valid multi-byte sequence is Windows-1252 throughout
// (files made on Windows in their 8-bit code page) and has no stray bytes; a text that mixes
// both reports its stray bytes in *stray.
QString decodeText(QByteArrayView bytes, StrayBytes *stray = nullptr);

QString decodeWindows1252(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);

// isValidUtf8 and, for valid text, whether it holds a character that XML 1.0 forbids (a C0
// control other than tab, line feed and carriage return, U+FFFE or U+FFFF), in one pass over
// a large file.
struct Utf8Check {
    bool valid = true;
    bool xmlForbidden = false;
};
Utf8Check checkUtf8(QByteArrayView bytes);

// Length of the byte-order mark at the start of bytes (0 when none).
qsizetype byteOrderMarkLength(QByteArrayView bytes);
