// Opens a fingerprint file the way the editor does and reports the time and peak memory:
// open_bench FILE [SAVE_AS]
#include "bench_support.h"
#include "components/clock.h"
#include "components/services.h"
#include "model/fingerprint_document.h"
#include "model/fingerprint_reader.h"
#include "model/fingerprint_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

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
    if (!OpenXMLFile(document, arguments[1], services).opened())
        return 1;
    const qint64 openMs = timer.elapsed();
    qint64 tests = 0;
    for (const Fingerprint &fingerprint : document.fingerprints())
        tests += qint64(fingerprint.tests().size());
    std::printf("fingerprints=%d tests=%lld open_ms=%lld peak_kb=%ld\n", document.count(), tests, openMs,
                PeakKilobytes());
    if (arguments.size() > 2) {
        timer.restart();
        if (!SaveXMLFile(document, arguments[2], SaveSettings{}, services))
            return 1;
        std::printf("save_ms=%lld peak_kb=%ld\n", timer.elapsed(), PeakKilobytes());
    }
    return 0;
}
