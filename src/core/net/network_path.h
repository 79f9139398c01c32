#pragma once

#include <QByteArray>
#include <QFile>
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

// A copy of the file at a network path made one block at a time, so that an event loop can run
// between the blocks. An unfinished copy deletes its partial destination when it goes.
class NetworkFileCopy {
public:
    NetworkFileCopy(const QString &networkPath, const QString &destination);
    ~NetworkFileCopy();
    NetworkFileCopy(const NetworkFileCopy &) = delete;
    NetworkFileCopy &operator=(const NetworkFileCopy &) = delete;

    // Opens both files: Completed when the copy can begin, else why not.
    NetworkCopy open();
    // Copies the next block. False while more is to come; true when the copy has ended, with
    // its result (a failed one deleted the destination).
    bool copyBlock(NetworkCopy *result);
    qint64 copied() const { return copied_; }

private:
    NetworkCopy end(NetworkCopy result);

    QFile source_;
    QFile target_;
    QByteArray block_;
    qint64 copied_ = 0;
    bool ended_ = false;
};

// Copies the file at a network path to destination (created, replacing any file there) in
// blocks of kNetworkCopyBlockSize bytes. afterBlock runs after every block with the bytes
// copied so far and returns false to stop; a stopped or failed copy deletes the partial
// destination.
NetworkCopy copyNetworkFile(const QString &networkPath, const QString &destination,
                            const std::function<bool(qint64 copied)> &afterBlock);
