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
    const QString kernelPath = u'/' + path;

    // host/share/rest
    const QStringList parts = path.split(u'/');
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (parts.size() >= 3 && !runtimeFolder.isEmpty()) {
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

NetworkCopy copyNetworkFile(const QString &networkPath, const QString &destination,
                            const std::function<bool(qint64 copied)> &afterBlock)
{
    QFile source(localPathOfNetworkPath(networkPath));
    if (QFileInfo(source).isDir() || !source.open(QIODevice::ReadOnly))
        return NetworkCopy::SourceUnreadable;
    QFile target(destination);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return NetworkCopy::WriteFailed;

    NetworkCopy result = NetworkCopy::Completed;
    QByteArray block(kNetworkCopyBlockSize, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0) {
            result = NetworkCopy::SourceUnreadable;
            break;
        }
        if (read == 0)
            break;
        if (target.write(block.constData(), read) != read) {
            result = NetworkCopy::WriteFailed;
            break;
        }
        copied += read;
        if (afterBlock && !afterBlock(copied)) {
            result = NetworkCopy::Stopped;
            break;
        }
    }
    if (!target.flush() && result == NetworkCopy::Completed)
        result = NetworkCopy::WriteFailed;
    target.close();
    if (result != NetworkCopy::Completed)
        target.remove();
    return result;
}
