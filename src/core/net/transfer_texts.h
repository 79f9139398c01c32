#pragma once

#include "core/settings/options.h"

#include <QString>

// The texts of the transfer windows (data-file update, installer download). Sizes are in
// whole kilobytes, times count whole seconds.

// The status while a source's size is asked for.
QString gettingFileInformationText();
// The status while a file is fetched: "Downloading file", or with a proxy host
// "Downloading file using proxy server (host:port)".
QString downloadingFileText(const DownloadProxy &proxy = DownloadProxy());

// "12 KB of 1,024 KB (1%)"
QString transferText(qint64 position, qint64 maximum);
// "12 KB/sec": the average since the start; "0 KB/sec" in the first second.
QString speedText(qint64 bytes, qint64 elapsedSeconds);
// "hh:nn:ss"; hours go past 24 rather than wrapping at midnight.
QString durationText(qint64 seconds);
// What is left at the average speed so far: (maximum - position) * elapsed / position.
// Negative while nothing has arrived.
qint64 remainingSeconds(qint64 position, qint64 maximum, qint64 elapsedSeconds);
