#pragma once

#include "core/platform/services.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

class FingerprintDocument;

// The file name that stands for the text on the clipboard.
inline constexpr QLatin1StringView kClipboardSentinel("UillywiMaqfdgipgZrlkwnDbyo");

struct OpenResult {
    enum class Status {
        Missing, // not an existing file: nothing happened, no message
        Opened,  // read into the document (some duplicates may have been refused)
        Failed,  // not read; the error was shown and the document is unchanged
    };
    Status status = Status::Missing;
    bool merged = false; // a fragment (or the clipboard) was merged
    int fingerprintsRead = 0;
    int duplicatesRefused = 0;

    bool opened() const { return status == Status::Opened; }
};

// Reads a fingerprint file into the document: a file whose first line begins with
// "<fingerprints>" is a fragment and merges (duplicate names refused), any other file
// replaces the document. The file is parsed before the document is touched, so a file that
// is not well-formed XML leaves the document, its file name and comment lines as they were.
// Needs services.prompts; services.progress is stepped when set; services.clipboard is read
// for kClipboardSentinel. The window does the rest (cursor, toolbar, recent files, columns).
OpenResult openXmlFile(FingerprintDocument &document, const QString &fileName, const Services &services);

// Files larger than this are refused before they are read, with a message naming the file
// and its size: reading needs the whole file in memory, and a parse needs more. A quarter of
// the physical memory, at least 1 GiB.
qint64 maxOpenFileSize();

// The clipboard text wrapped as a fragment: "<fingerprints>" before the first line,
// "</fingerprints>" after the last, and the first "<mailto:...>" of each line removed.
QByteArray wrapClipboardFragment(const QString &clipboardText);
