/*
 * Turns a network path into a local path on Linux and copies the file found there block by block.
 * localPathOfNetworkPath prefers the GNOME (gvfs) mount of the share under XDG_RUNTIME_DIR when
 * that file exists, else it falls back to the kernel path. networkFileSize and NetworkFileCopy
 * both read through it. A NetworkFileCopy needs open() to return Completed before any copyBlock().
 * copyNetworkFile repeats copyBlock() until it reports an end, and end() or the destructor deletes
 * an unfinished destination.
 */
#include "core/net/network_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString localPathOfNetworkPath(const QString &networkPath)
{
    QString path = networkPath;
    path.replace(u'\\', u'/');
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    // Example: "\\host\share\dir\f.txt" becomes "host/share/dir/f.txt" above and
    // "/host/share/dir/f.txt" here.
    const QString kernelPath = u'/' + path;

    // host/share/rest
    const QStringList parts = path.split(u'/');
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Host and share are needed for a gvfs name, so fewer than three parts, or no runtime folder,
    // always give the kernel path.
    if (parts.size() >= 3 && !runtimeFolder.isEmpty()) {
        // Host and share are lower-cased: "Host/Share/dir/f.txt" gives
        // ".../gvfs/smb-share:server=host,share=share/dir/f.txt".
        const QString gvfsPath =
            QStringLiteral("%1/gvfs/smb-share:server=%2,share=%3/%4")
                .arg(runtimeFolder, parts[0].toLower(), parts[1].toLower(), parts.mid(2).join(u'/'));
        if (QFileInfo::exists(gvfsPath))
            return gvfsPath;
    }
    return kernelPath;
}

qint64 networkFileSize(const QString &networkPath)
{
    const QFileInfo info(localPathOfNetworkPath(networkPath));
    if (!info.isFile() || !info.isReadable())
        return -1;
    return info.size();
}

NetworkFileCopy::NetworkFileCopy(const QString &networkPath, const QString &destination)
    : source_(localPathOfNetworkPath(networkPath)), target_(destination)
{
}

NetworkFileCopy::~NetworkFileCopy()
{
    // open() sets ended_ on failure and end() sets it too, so only a copy stopped between blocks
    // is ended here, as Stopped, which deletes its destination.
    if (!ended_ && target_.isOpen())
        end(NetworkCopy::Stopped);
}

NetworkCopy NetworkFileCopy::open()
{
    if (QFileInfo(source_).isDir() || !source_.open(QIODevice::ReadOnly)) {
        ended_ = true;
        return NetworkCopy::SourceUnreadable;
    }
    if (!target_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ended_ = true;
        return NetworkCopy::WriteFailed;
    }
    // The buffer is only allocated once both files are open.
    block_.resize(kNetworkCopyBlockSize);
    return NetworkCopy::Completed;
}

bool NetworkFileCopy::copyBlock(NetworkCopy *result)
{
    const qint64 read = source_.read(block_.data(), block_.size());
    if (read < 0) {
        *result = end(NetworkCopy::SourceUnreadable);
        return true;
    }
    if (read == 0) {
        *result = end(NetworkCopy::Completed);
        return true;
    }
    if (target_.write(block_.constData(), read) != read) {
        *result = end(NetworkCopy::WriteFailed);
        return true;
    }
    copied_ += read;
    return false;
}

NetworkCopy NetworkFileCopy::end(NetworkCopy result)
{
    ended_ = true;
    // A failed flush turns only a success into WriteFailed; any earlier failure keeps its own
    // reason.
    if (!target_.flush() && result == NetworkCopy::Completed)
        result = NetworkCopy::WriteFailed;
    target_.close();
    // Every result but Completed deletes the destination, so no partial file is left behind.
    if (result != NetworkCopy::Completed)
        target_.remove();
    return result;
}

NetworkCopy copyNetworkFile(const QString &networkPath, const QString &destination,
                            const std::function<bool(qint64 copied)> &afterBlock)
{
    NetworkFileCopy copy(networkPath, destination);
    if (const NetworkCopy opened = copy.open(); opened != NetworkCopy::Completed)
        return opened;
    NetworkCopy result = NetworkCopy::Completed;
    // afterBlock runs only after a block that was written. Returning Stopped leaves the copy
    // unended.
    while (!copy.copyBlock(&result)) {
        // The destructor deletes what was copied.
        if (afterBlock && !afterBlock(copy.copied()))
            return NetworkCopy::Stopped;
    }
    return result;
}
