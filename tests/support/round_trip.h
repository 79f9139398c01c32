#pragma once

#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "support/strict_xml.h"

#include <QFile>
#include <QString>

// The property every saved document keeps: it is XML 1.0 that a strict parser accepts, the
// reader reads what the writer made back to the same fingerprints and comment lines, and
// saving that gives the same bytes again. Returns
// what differs, empty when nothing does. scratchFile is overwritten; services.prompts hears
// a read-back error.
inline QString roundTripDifference(const FingerprintDocument &document, const QString &scratchFile,
                                   const Services &services)
{
    const QString date = QStringLiteral("2026-01-01");
    const QByteArray written = fingerprintFileBytes(document, date, SaveSettings{});
    if (const QString error = strictXmlError(written); !error.isEmpty())
        return QStringLiteral("the saved file is not XML 1.0: ") + error;
    QFile file(scratchFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(written) != written.size())
        return QStringLiteral("scratch file not written");
    file.close();
    FingerprintDocument reread;
    if (!openXmlFile(reread, scratchFile, services).opened())
        return QStringLiteral("the saved file is not read back");
    if (reread.fingerprints() != document.fingerprints())
        return QStringLiteral("the fingerprints differ");
    if (reread.commentLines() != document.commentLines())
        return QStringLiteral("the comment lines differ");
    if (fingerprintFileBytes(reread, date, SaveSettings{}) != written)
        return QStringLiteral("a second save differs");
    return QString();
}
