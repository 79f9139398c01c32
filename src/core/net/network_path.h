#pragma once

#include <QString>

#include <functional>

// A network path names a file on a share: "\\host\share\folder\file" or "//host/share/...".
// On Linux the share is read where it is mounted: GNOME's mount of it under
// $XDG_RUNTIME_DIR/gvfs when there is one, else the path the kernel reads, "/host/share/..."
// (mount points such as autofs's /net/host/share can be reached by naming them, e.g.
// "//net/host/share/file").
QString localPathOfNetworkPath(const QString &networkPath);

// The size of the file at a network path; negative when it cannot be read.
qint64 networkFileSize(const QString &networkPath);

constexpr qint64 kNetworkCopyBlockSize = 16384;

enum class NetworkCopy { Completed, SourceUnreadable, WriteFailed, Stopped };

// Copies the file at a network path to destination (created, replacing any file there) in
// blocks of kNetworkCopyBlockSize bytes. afterBlock runs after every block with the bytes
// copied so far and returns false to stop; a stopped or failed copy deletes the partial
// destination.
NetworkCopy copyNetworkFile(const QString &networkPath, const QString &destination,
                            const std::function<bool(qint64 copied)> &afterBlock);
