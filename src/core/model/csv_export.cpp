#include "core/model/csv_export.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/file_replace.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"

#include <QCoreApplication>

namespace {

void appendField(QByteArray &out, std::string_view value)
{
    out.append('"');
    // Runs between quotes go in whole; each quote is doubled.
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"')) {
        out.append(value.data(), qsizetype(quote + 1));
        out.append('"');
        value.remove_prefix(quote + 1);
    }
    out.append(value.data(), qsizetype(value.size()));
    out.append('"');
}

} // namespace

QByteArray fingerprintCsvBytes(const FingerprintDocument &document)
{
    QByteArray out;
    out.reserve(qsizetype(document.count()) * 256 + 256);
    for (int i = 0; i < kFingerprintFieldCount; ++i) {
        if (i > 0)
            out.append(',');
        appendField(out, kFingerprintColumns[std::size_t(i)].caption);
    }
    out.append("\r\n");
    for (const Fingerprint &fingerprint : document.fingerprints()) {
        for (int i = 0; i < kFingerprintFieldCount; ++i) {
            if (i > 0)
                out.append(',');
            appendField(out, fingerprint.utf8(FingerprintField(i)));
        }
        out.append("\r\n");
    }
    return out;
}

int exportFingerprintsToCsvFile(const FingerprintDocument &document, const QString &fileName, const Services &services)
{
    if (document.isEmpty())
        return 0;
    if (services.progress) {
        services.progress->setRange(0, document.count());
        services.progress->setStatusText(QCoreApplication::translate("Export", "Exporting ") + fileName);
    }
    QString error;
    const bool written = replaceFile(fileName, fingerprintCsvBytes(document), Backup::CopyExisting, &error);
    if (services.progress)
        services.progress->finish();
    if (!written) {
        services.prompts->error(fileWriteErrorMessage(fileName, error));
        return 0;
    }
    return document.count();
}

QString exportedMessage(int count)
{
    return QString::number(count) + QCoreApplication::translate("Export", " fingerprints have been exported.");
}
