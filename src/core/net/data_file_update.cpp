#include "core/net/data_file_update.h"

#include "core/model/repository.h"
#include "core/net/network_path.h"
#include "core/net/transfer_texts.h"
#include "core/platform/file_replace.h"
#include "core/platform/internet.h"
#include "core/platform/user_prompts.h"
#include "core/refdata/definition_files.h"
#include "core/settings/options.h"
#include "core/settings/registry_settings.h"
#include "core/text/text_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// What a server that announces no length is assumed to send for a file never fetched before.
constexpr qint64 kUnknownRemoteSize = 4194304;
constexpr qint64 kCopyBlockSize = 1 << 20;

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateDataFiles", text);
}

using Converter = bool (*)(const QString &, const QString &, bool, UserPrompts &, const KeepWindowResponsiveHook &);

// The converter for a fetched file, by its name; null for a file used as fetched.
Converter converterFor(const QString &fileName)
{
    if (fileName == QLatin1StringView("oui.txt"))
        return convertOuiFile;
    if (fileName == QLatin1StringView("bootp-dhcp-parameters.txt"))
        return convertDhcpParametersFile;
    if (fileName == QLatin1StringView("icmp-parameters.txt"))
        return convertIcmpParametersFile;
    if (QFileInfo(fileName).suffix().toLower() == QLatin1StringView("csv") && fileName.contains(u'.'))
        return convertRegistryCsvFile;
    return nullptr;
}

// The definition file the editor holds for a target name; null for any other target.
FlatFile *definitionFileFor(DefinitionFiles &files, const QString &target)
{
    const std::pair<const char *, FlatFile DefinitionFiles::*> kInUse[] = {
        {"DHCPOptions.def", &DefinitionFiles::dhcpOptions},
        {"DHCPv6Options.def", &DefinitionFiles::dhcpv6Options},
        {"ICMPTypes.def", &DefinitionFiles::icmpTypes},
        {"Vendors.def", &DefinitionFiles::vendors},
    };
    for (const auto &[name, member] : kInUse) {
        if (target == QLatin1StringView(name))
            return &(files.*member);
    }
    return nullptr;
}

bool copyDevice(QIODevice &from, QIODevice &to)
{
    QByteArray block(kCopyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = from.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (!writeAll(to, QByteArrayView(block.constData(), read)))
            return false;
    }
}

} // namespace

QList<DataFileEntry> dataFileEntries(const QList<CheckListEntry> &updateList, const FlatFile &dataFileList)
{
    QList<DataFileEntry> entries;
    for (const CheckListEntry &item : updateList) {
        if (!item.checked)
            continue;
        const QString value = dataFileList.getValueData(item.text);
        const qsizetype bar = value.indexOf(u'|');
        entries.append({.name = item.text,
                        .source = bar < 0 ? value : value.left(bar),
                        .target = bar < 0 ? QString() : value.mid(bar + 1),
                        .localFile = QString()});
    }
    return entries;
}

DataFileUpdateSettings dataFileUpdateSettings(const Options &options, const QList<CheckListEntry> &wanted,
                                              const FlatFile &dataFileList, const QString &commonDefFilesPath)
{
    DataFileUpdateSettings settings;
    settings.entries = dataFileEntries(wanted, dataFileList);
    settings.commonDefFilesPath = commonDefFilesPath;
    const DownloadProxy proxy = downloadProxy(options);
    settings.proxyHost = proxy.host;
    settings.proxyPort = proxy.port;
    if (options.enableRepositoryMode)
        settings.repositoryFile = options.repositoryFile;
    return settings;
}

DataFileUpdate::DataFileUpdate(DataFileUpdateSettings settings, const Services &services, DataFileUpdateView &view)
    : settings_(std::move(settings)), services_(services), view_(view)
{
}

DataFileUpdateOutcome DataFileUpdate::run()
{
    DataFileUpdateOutcome outcome;
    running_ = true;
    progress_ = {};
    view_.showCancellable(true);
    showProgress(true);

    for (DataFileEntry &entry : settings_.entries)
        entry.size = remoteFileSize(entry);
    if (!running_) {
        outcome.cancelled = true;
        return outcome;
    }
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        progress_.overallMaximum += entry.size;
        if (entry.size == 0)
            outcome.failed.append(entry.name);
    }
    outcome.success = outcome.failed.isEmpty();

    for (DataFileEntry &entry : settings_.entries) {
        if (entry.size <= 0)
            continue;
        const QString name = sourceToFileName(entry.source, *services_.prompts);
        entry.localFile = name.isEmpty() ? QString() : settings_.commonDefFilesPath + name;
        if (entry.localFile.isEmpty() || !updateFileFromWeb(entry.source, entry.localFile, entry.size))
            entry.size = 0;
        else if (settings_.documentFileName == settings_.commonDefFilesPath + entry.target)
            outcome.documentReplaced = true;
    }
    progress_.overallPosition = progress_.overallMaximum;
    showProgress(false);
    if (!running_) {
        outcome.cancelled = true;
        return outcome;
    }
    running_ = false;
    view_.showCancellable(false);

    if (progress_.overallMaximum > 0)
        convertAndReload();

    if (outcome.success) {
        services_.prompts->information(tr("The update has been completed successfully. All files are up-to-date."));
    } else {
        QString message =
            tr("The update has not been completed successfully. One or more files may not be up-to-date.");
        for (const QString &name : std::as_const(outcome.failed))
            message += u'\r' + name;
        services_.prompts->error(message);
    }
    return outcome;
}

void DataFileUpdate::cancel()
{
    running_ = false;
    if (services_.http)
        services_.http->abort();
}

HttpRequest DataFileUpdate::request(const QString &url) const
{
    return HttpRequest{.url = url, .proxyHost = settings_.proxyHost, .proxyPort = settings_.proxyPort};
}

qint64 DataFileUpdate::remoteFileSize(const DataFileEntry &entry)
{
    if (!running_)
        return 0;
    const QString &source = entry.source;
    if (isUrl(source)) {
        view_.showFile(source);
        view_.showStatus(gettingFileInformationText());
        const HttpResponse response = services_.http->head(request(source));
        if (!response.completed())
            return 0;
        if (response.contentLength >= 0)
            return response.contentLength;
        const QString name = sourceToFileName(source, *services_.prompts);
        const QFileInfo local(settings_.commonDefFilesPath + name);
        return !name.isEmpty() && local.isFile() ? local.size() : kUnknownRemoteSize;
    }
    if (isUncPath(source))
        return std::max<qint64>(networkFileSize(source), 0);
    services_.prompts->error(invalidSourceMessage(source));
    return 0;
}

bool DataFileUpdate::updateFileFromWeb(const QString &source, const QString &localFile, qint64 expectedSize)
{
    if (!running_)
        return false;
    // Removed when this returns: the content is copied onto the local file, never moved away.
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/TSYXXXXXX"));
    if (!temporary.open()) {
        view_.showStatus(tr("Failed: ") + temporary.errorString());
        return false;
    }
    view_.showFile(source);
    const bool web = isUrl(source);
    view_.showStatus(web ? downloadingFileText(settings_.proxyHost, settings_.proxyPort) : downloadingFileText());
    progress_.filePosition = 0;
    progress_.fileMaximum = expectedSize;
    showProgress(false);
    if (expectedSize < 1)
        return false;

    bool fetched = false;
    if (web) {
        const HttpResponse response = services_.http->get(request(source), temporary, [this](qint64 received) {
            advanceFile(received);
            showProgress(progress_.overallMaximum > 0);
        });
        advanceFile(response.received);
        showProgress(true);
        fetched = response.completed();
        if (!fetched && response.outcome != HttpResponse::Outcome::Aborted)
            view_.showStatus(response.failureText());
    } else {
        showProgress(true);
        fetched = copyFromShare(source, temporary.fileName());
    }
    progress_.filePosition = progress_.fileMaximum;
    showProgress(false);
    if (!fetched || !temporary.flush())
        return false;

    if (fileSha256(temporary.fileName()) == fileSha256(localFile) || temporary.size() == 0)
        return false;
    temporary.seek(0);
    if (!replaceLocalFile(temporary, localFile))
        return false;
    if (!settings_.repositoryFile.isEmpty() && localFile.endsWith(QLatin1StringView(".xml")))
        updateRepositoryFromXmlFile(localFile, settings_.repositoryFile, false, services_);
    return true;
}

bool DataFileUpdate::replaceLocalFile(QIODevice &fetched, const QString &localFile)
{
    QString reason;
    if (replaceFileWith(
            localFile, [&fetched](QIODevice &device) { return copyDevice(fetched, device); }, Backup::CopyExisting,
            &reason))
        return true;
    services_.prompts->error(fileWriteErrorMessage(localFile, reason));
    return false;
}

bool DataFileUpdate::copyFromShare(const QString &source, const QString &destination)
{
    const NetworkCopy copy = copyNetworkFile(source, destination, [this](qint64 copied) {
        view_.keepResponsive();
        if (!running_)
            return false;
        advanceFile(copied);
        showProgress(progress_.overallMaximum > 0);
        return true;
    });
    return copy == NetworkCopy::Completed;
}

void DataFileUpdate::convertAndReload()
{
    view_.showConverting();
    view_.showStatus(tr("Converting file"));
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        if (entry.size <= 0)
            continue;
        const Converter convert = converterFor(QFileInfo(entry.localFile).fileName());
        if (!convert)
            continue;
        view_.showFile(entry.localFile);
        convert(entry.localFile, settings_.commonDefFilesPath + entry.target, true, *services_.prompts,
                keepWindowResponsive_);
    }
    view_.showFile(QStringLiteral("-"));
    view_.showStatus(QStringLiteral("-"));

    if (!definitionFiles_)
        return;
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        FlatFile *inUse = entry.size > 0 ? definitionFileFor(*definitionFiles_, entry.target) : nullptr;
        if (inUse && inUse->count() > 0)
            inUse->initialize();
    }
}

void DataFileUpdate::advanceFile(qint64 position)
{
    progress_.overallPosition += position - progress_.filePosition;
    progress_.filePosition = position;
}

void DataFileUpdate::showProgress(bool withTransferText)
{
    view_.showProgress(progress_, withTransferText);
}
