// Clear, Undo and Redo of a whole fingerprint file against opening it, with the memory they
// leave: undo_bench FILE
#include "bench_support.h"
#include "core/model/document_edits.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/platform/clock.h"
#include "core/platform/process_memory.h"
#include "core/platform/services.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Resident memory now, from /proc (Linux only; 0 elsewhere).
long long residentKb()
{
    // The second field of statm is the resident page count; it is multiplied by 4, counting each
    // page as 4 KiB. Returns 0 when the file cannot be opened or has fewer than two fields.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : 0;
}

} // namespace

// Runs open, clear, undo, redo and undo in that order, each timed on its own. The row count must
// equal the opened count after each undo, or the program returns 1.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: undo_bench FILE\n");
        return 2;
    }
    StderrOnlyPrompts prompts;
    SystemClock clock;
    Services services;
    services.prompts = &prompts;
    services.clock = &clock;

    FingerprintDocument document;
    bool opened = false;
    const double openMs = millis([&] { opened = openXmlFile(document, arguments[1], services).opened(); });
    if (!opened)
        return 1;
    const int count = document.count();
    // Resident memory is sampled after the open and after the first undo, so rss_ratio compares
    // the restored document with the freshly read one; it prints 0 when the first sample is 0.
    const long long openedKb = residentKb();
    const double clearMs = millis([&] { clearFingerprints(document); });
    const double undoMs = millis([&] { document.undo(); });
    const long long undoneKb = residentKb();
    if (document.count() != count)
        return 1;
    const double redoMs = millis([&] { document.redo(); });
    const double undoAgainMs = millis([&] { document.undo(); });
    if (document.count() != count)
        return 1;
    std::printf("fingerprints=%d open_ms=%.1f clear_ms=%.1f undo_ms=%.1f redo_ms=%.1f undo2_ms=%.1f "
                "undo/open=%.4f rss_open_kb=%lld rss_undone_kb=%lld rss_ratio=%.3f peak_kb=%lld\n",
                count, openMs, clearMs, undoMs, redoMs, undoAgainMs, undoMs / openMs, openedKb, undoneKb,
                openedKb ? double(undoneKb) / double(openedKb) : 0.0, static_cast<long long>(peakMemoryBytes() / 1024));
    return 0;
}
