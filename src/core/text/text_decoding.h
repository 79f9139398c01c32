#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files of the program: a byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE) decides;
// without one the text is UTF-8 when it is valid UTF-8, else Windows-1252 (files made on
// Windows in their 8-bit code page).
QString decodeText(QByteArrayView bytes);

QString decodeWindows1252(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);

// Length of the byte-order mark at the start of bytes (0 when none).
qsizetype byteOrderMarkLength(QByteArrayView bytes);
