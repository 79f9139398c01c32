#pragma once

#include "core/platform/services.h"

#include <QByteArray>
#include <QString>

#include <string>

class Fingerprint;
class FingerprintDocument;
struct CategoryInfo;

// Who saves: the default author e-mail address of the options goes into last_edited_by.
struct SaveSettings {
    QString editorAddress;
};

// The program's title, written as last_edited_with.
inline constexpr QLatin1StringView kProgramTitle("Tessaly");

// The whole document in the file layout: UTF-8 with byte-order mark, CRLF line ends, the
// declaration, the preserved comment lines, four blanks of indent per level. lastUpdated is
// the date written into the header.
QByteArray fingerprintFileBytes(const FingerprintDocument &document, const QString &lastUpdated,
                                const SaveSettings &settings);

// One fingerprint element (with its tests) at the given nesting level, CRLF line ends.
void appendFingerprintElement(std::string &out, const Fingerprint &fingerprint, const CategoryInfo &category,
                              int level);

// Writes the document to fileName with a backup of the previous file and an atomic replace;
// stamps today's date into the header. On success the document takes fileName and becomes
// unmodified; on failure the error names the file, the document stays modified and the
// previous file is intact. Needs services.prompts and services.clock.
bool saveXmlFile(FingerprintDocument &document, const QString &fileName, const SaveSettings &settings,
                 const Services &services);
