/*
 * Turns a fingerprint document into CSV bytes and writes them to a file. forEachCsvField visits
 * the column captions and then every fingerprint's fields. fingerprintCsvBytes runs it twice:
 * first it adds up fieldSize and the separators to size one buffer, then it writes each field into
 * that buffer with writeField. Both passes visit the same fields, so the bytes written fill the
 * allocation exactly. exportFingerprintsToCsvFile adds progress reporting, a write that backs up
 * an existing file, and an error prompt.
 */
#include "core/model/csv_export.h"

#include "core/model/fingerprint_document.h"
#include "core/platform/file_replace.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// A field's length in the file: quoted, each quote doubled.
std::size_t fieldSize(std::string_view value)
{
    // Example: the value a"b has 3 bytes, plus 2 enclosing quotes, plus 1 for the doubled quote,
    // which gives 6, the length of "a""b".
    return value.size() + 2 + std::size_t(std::count(value.begin(), value.end(), '"'));
}

char *writeField(char *out, std::string_view value)
{
    *out++ = '"';
    // Runs between quotes go in whole; each quote is doubled.
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"')) {
        // Copies the run up to and including the quote; the extra quote written next doubles it.
        out = std::copy_n(value.data(), quote + 1, out);
        *out++ = '"';
        // Drops the copied run so the next find starts after the quote just doubled.
        value.remove_prefix(quote + 1);
    }
    out = std::copy_n(value.data(), value.size(), out);
    *out++ = '"';
    return out;
}

// Calls visit(value, last) for every field in file order; last marks the end of a line.
template <typename Visit> void forEachCsvField(const FingerprintDocument &document, Visit visit)
{
    for (int i = 0; i < kFingerprintFieldCount; ++i)
        visit(std::string_view(kFingerprintColumns[std::size_t(i)].caption), i == kFingerprintFieldCount - 1);
    for (const Fingerprint &fingerprint : document.fingerprints()) {
        for (int i = 0; i < kFingerprintFieldCount; ++i)
            visit(fingerprint.utf8(FingerprintField(i)), i == kFingerprintFieldCount - 1);
    }
}

} // namespace

QByteArray fingerprintCsvBytes(const FingerprintDocument &document)
{
    // Sized first and written in one pass: the file of a large document is one allocation.
    std::size_t size = 0;
    forEachCsvField(document,
                    [&size](std::string_view value, bool last) { size += fieldSize(value) + (last ? 2 : 1); });
    // Leaving the buffer uninitialized works because the second pass writes every byte the first
    // pass counted.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    char *at = out.data();
    forEachCsvField(document, [&at](std::string_view value, bool last) {
        at = writeField(at, value);
        if (last) {
            *at++ = '\r';
            *at++ = '\n';
        } else {
            *at++ = ',';
        }
    });
    return out;
}

int exportFingerprintsToCsvFile(const FingerprintDocument &document, const QString &fileName, const Services &services)
{
    // An empty document writes no file at all, not even the caption line.
    if (document.isEmpty())
        return 0;
    if (services.progress) {
        services.progress->setRange(0, document.count());
        services.progress->setStatusText(QCoreApplication::translate("Export", "Exporting ") + fileName);
    }
    QString error;
    // The whole file is built in memory before replaceFile writes it.
    const bool written = replaceFile(fileName, fingerprintCsvBytes(document), Backup::CopyExisting, &error);
    // The progress is finished whether or not the write succeeded.
    if (services.progress)
        services.progress->finish();
    if (!written) {
        // Unlike progress, prompts is used without a null check.
        services.prompts->error(fileWriteErrorMessage(fileName, error));
        return 0;
    }
    return document.count();
}

QString exportedMessage(int count)
{
    return QString::number(count) + QCoreApplication::translate("Export", " fingerprints have been exported.");
}
