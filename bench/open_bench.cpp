// Opens a fingerprint file the way the editor does and reports the time and peak memory:
// open_bench FILE [SAVE_AS]
#include "bench_support.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "core/platform/clock.h"
#include "core/platform/process_memory.h"
#include "core/platform/services.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Opens the file with only prompts and clock in the services and times the open in whole
// milliseconds. It then sums the tests of every fingerprint and prints the counts with peak
// memory. When SAVE_AS is given it also times the save. A failed open or save returns 1.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: open_bench FILE [SAVE_AS]\n");
        return 2;
    }
    StderrOnlyPrompts prompts;
    SystemClock clock;
    Services services;
    services.prompts = &prompts;
    services.clock = &clock;

    FingerprintDocument document;
    QElapsedTimer timer;
    timer.start();
    if (!openXmlFile(document, arguments[1], services).opened())
        return 1;
    const qint64 openMs = timer.elapsed();
    qint64 tests = 0;
    for (const Fingerprint &fingerprint : document.fingerprints())
        tests += qint64(fingerprint.tests().size());
    std::printf("fingerprints=%d tests=%lld open_ms=%lld peak_kb=%lld\n", document.count(), tests, openMs,
                static_cast<long long>(peakMemoryBytes() / 1024));
    if (arguments.size() > 2) {
        timer.restart();
        if (!saveXmlFile(document, arguments[2], SaveSettings{}, services))
            return 1;
        // The peak is for the whole process, so after a save it can still be the open's peak.
        std::printf("save_ms=%lld peak_kb=%lld\n", timer.elapsed(), static_cast<long long>(peakMemoryBytes() / 1024));
    }
    return 0;
}
