#include "core/platform/process_memory.h"

#include <QByteArray>
#include <QFile>

namespace {

// A "Name:   1234 kB" line of /proc/self/status.
qint64 statusKilobytes(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 bytes(qint64 kilobytes)
{
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

} // namespace

qint64 memoryInUseBytes()
{
    return bytes(statusKilobytes("VmRSS"));
}

qint64 peakMemoryBytes()
{
    return bytes(statusKilobytes("VmHWM"));
}
