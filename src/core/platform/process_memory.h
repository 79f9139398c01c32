#pragma once

#include <QtGlobal>

// Resident memory of this process now, and its peak so far, in bytes; -1 where the system
// does not tell.
qint64 memoryInUseBytes();
qint64 peakMemoryBytes();
