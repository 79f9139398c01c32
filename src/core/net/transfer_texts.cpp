/*
 * Builds the translated status, progress, speed and time texts of the transfer windows from byte
 * counts and elapsed seconds.
 */
#include "core/net/transfer_texts.h"

#include "core/text/text_utils.h"

#include <QCoreApplication>

QString gettingFileInformationText()
{
    return QCoreApplication::translate("Transfer", "Getting file information");
}

QString downloadingFileText(const DownloadProxy &proxy)
{
    if (proxy.isNone())
        return QCoreApplication::translate("Transfer", "Downloading file");
    return QCoreApplication::translate("Transfer", "Downloading file using proxy server (%1:%2)")
        .arg(proxy.host())
        .arg(proxy.port());
}

QString transferText(qint64 position, qint64 maximum)
{
    return formatByteSize(position, ByteSizeUnit::KiloBytes) + QCoreApplication::translate("Transfer", " of ") +
           formatByteSize(maximum, ByteSizeUnit::KiloBytes) + QStringLiteral(" (") +
           QString::number(percentOf(position, maximum)) + QStringLiteral("%)");
}

QString speedText(qint64 bytes, qint64 elapsedSeconds)
{
    // Integer average: 50000 bytes over 4 seconds gives 12500 bytes per second before formatting.
    // Zero or negative elapsed time gives 0 instead of dividing by zero.
    return formatByteSize(elapsedSeconds > 0 ? bytes / elapsedSeconds : 0, ByteSizeUnit::KiloBytes) +
           QCoreApplication::translate("Transfer", "/sec");
}

QString durationText(qint64 seconds)
{
    // Negative input shows "00:00:00". 90061 seconds gives "25:01:01".
    seconds = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

qint64 remainingSeconds(qint64 position, qint64 maximum, qint64 elapsedSeconds)
{
    if (position <= 0)
        return -1;
    // Example: position 250, maximum 1000 and 10 seconds give 750 * 10 / 250 = 30. A position past
    // the maximum gives 0.
    return std::max<qint64>(maximum - position, 0) * elapsedSeconds / position;
}
