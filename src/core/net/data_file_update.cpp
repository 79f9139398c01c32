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

// Passes the converters' messages on with the temporary file's name replaced by the
// download's own, and keeps the last error as the entry's reason.
class ConversionPrompts final : public UserPrompts {
public:
    ConversionPrompts(UserPrompts &inner, const QString &temporary, const QString &shown)
        : inner_(inner), temporary_(temporary), shown_(shown)
    {
    }

    void error(const QString &text) override { inner_.error(lastError = named(text)); }
    void warning(const QString &text) override { inner_.warning(named(text)); }
    void information(const QString &text) override { inner_.information(named(text)); }
    bool confirm(const QString &text) override { return inner_.confirm(named(text)); }
    Answer confirmAll(const QString &text) override { return inner_.confirmAll(named(text)); }
    void searchResults(const QString &text) override { inner_.searchResults(named(text)); }

    QString lastError;

private:
    QString named(QString text) const { return text.replace(temporary_, shown_); }

    UserPrompts &inner_;
    QString temporary_;
    QString shown_;
};

} // namespace

bool isPlainFileName(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'/') && !text.contains(u'\\') && text != QLatin1StringView(".") &&
           text != QLatin1StringView("..") && !QDir::isAbsolutePath(text);
}

DataFileUpdateOutcome DataFileUpdateOutcome::of(const QList<DataFileEntry> &entries)
{
    DataFileUpdateOutcome outcome;
    outcome.entries = entries;
    for (const DataFileEntry &entry : entries) {
        if (entry.status == DataFileStatus::Failed)
            outcome.failed.append(entry.name);
        else if (entry.status == DataFileStatus::Cancelled || entry.status == DataFileStatus::Pending)
            outcome.cancelled = true;
    }
    outcome.success = outcome.failed.isEmpty() && !outcome.cancelled;
    return outcome;
}

QString DataFileUpdateOutcome::message() const
{
    if (cancelled)
        return tr("The update was not completed.");
    if (success)
        return tr("The update has been completed successfully. All files are up-to-date.");
    QString message = tr("The update has not been completed successfully. One or more files may not be up-to-date.");
    for (const DataFileEntry &entry : entries) {
        if (entry.status == DataFileStatus::Failed)
            message += u'\r' + entry.name + QStringLiteral(": ") + entry.reason;
    }
    return message;
}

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
                        .localFile = QString(),
                        .status = DataFileStatus::Pending,
                        .reason = QString()});
    }
    return entries;
}

DataFileUpdateSettings dataFileUpdateSettings(const Options &options, const QList<CheckListEntry> &wanted,
                                              const FlatFile &dataFileList, const QString &commonDefFilesPath)
{
    DataFileUpdateSettings settings;
    settings.entries = dataFileEntries(wanted, dataFileList);
    settings.commonDefFilesPath = commonDefFilesPath;
    settings.proxy = downloadProxy(options);
    if (options.enableRepositoryMode)
        settings.repositoryFile = options.repositoryFile;
    return settings;
}

DataFileUpdate::DataFileUpdate(DataFileUpdateSettings settings, const Services &services, DataFileUpdateView &view)
    : settings_(std::move(settings)), services_(services), view_(view)
{
}

DataFileUpdate::~DataFileUpdate() = default;

DataFileUpdateOutcome DataFileUpdate::run()
{
    running_ = true;
    progress_ = {};
    downloads_.clear();
    downloads_.resize(size_t(settings_.entries.size()));
    view_.showCancellable(true);
    showProgress(true);

    for (DataFileEntry &entry : settings_.entries) {
        if (!running_)
            break;
        measure(entry);
    }
    if (!running_)
        return cancelled();
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        if (entry.status == DataFileStatus::Pending)
            progress_.overallMaximum += entry.size;
    }

    for (qsizetype i = 0; i < settings_.entries.size() && running_; ++i) {
        if (settings_.entries[i].status == DataFileStatus::Pending)
            fetch(settings_.entries[i], downloads_[size_t(i)]);
    }
    progress_.overallPosition = progress_.overallMaximum;
    showProgress(false);
    if (!running_)
        return cancelled();
    running_ = false;
    view_.showCancellable(false);

    bool documentReplaced = false;
    if (progress_.overallMaximum > 0) {
        DataFileUpdateOutcome replaced;
        convertAndReload(replaced);
        documentReplaced = replaced.documentReplaced;
    }
    downloads_.clear();

    DataFileUpdateOutcome outcome = DataFileUpdateOutcome::of(settings_.entries);
    outcome.documentReplaced = documentReplaced;
    // The status row ends on a failure rather than on "-" when there was one.
    for (auto entry = settings_.entries.crbegin(); entry != settings_.entries.crend(); ++entry) {
        if (entry->status == DataFileStatus::Failed) {
            view_.showStatus(failedText(entry->reason));
            break;
        }
    }
    if (outcome.success)
        services_.prompts->information(outcome.message());
    else
        services_.prompts->error(outcome.message());
    return outcome;
}

DataFileUpdateOutcome DataFileUpdate::cancelled()
{
    running_ = false;
    // Nothing fetched so far is put in place.
    downloads_.clear();
    for (DataFileEntry &entry : settings_.entries) {
        if (entry.status == DataFileStatus::Pending)
            entry.status = DataFileStatus::Cancelled;
    }
    return DataFileUpdateOutcome::of(settings_.entries);
}

void DataFileUpdate::cancel()
{
    running_ = false;
    if (services_.http)
        services_.http->abort();
}

HttpRequest DataFileUpdate::request(const QString &url) const
{
    return HttpRequest{.url = url, .proxy = settings_.proxy};
}

void DataFileUpdate::fail(DataFileEntry &entry, const QString &reason)
{
    entry.status = DataFileStatus::Failed;
    entry.reason = withoutControlCharacters(reason);
    view_.showStatus(failedText(entry.reason));
}

void DataFileUpdate::measure(DataFileEntry &entry)
{
    // A target is written in the common folder and nowhere else.
    if (!entry.target.isEmpty() && !isPlainFileName(entry.target)) {
        fail(entry, tr("\"%1\" is not a file name in the data folder.").arg(entry.target));
        return;
    }
    const QString &source = entry.source;
    if (isUrl(source)) {
        view_.showFile(source);
        view_.showStatus(gettingFileInformationText());
        const HttpResponse response = services_.http->head(request(source));
        if (response.outcome == HttpResponse::Outcome::Aborted)
            return;
        if (!response.completed()) {
            fail(entry, response.failureReason());
            return;
        }
        if (response.contentLength >= 0) {
            entry.size = response.contentLength;
        } else {
            const QString name = sourceToFileName(source, *services_.prompts);
            const QFileInfo local(settings_.commonDefFilesPath + name);
            entry.size = !name.isEmpty() && local.isFile() ? local.size() : kUnknownRemoteSize;
        }
        if (entry.size == 0)
            fail(entry, tr("The server announces an empty file."));
        return;
    }
    if (isUncPath(source)) {
        entry.size = networkFileSize(source);
        if (entry.size < 0)
            fail(entry, tr("The file cannot be read."));
        else if (entry.size == 0)
            fail(entry, tr("The file is empty."));
        return;
    }
    const QString message = invalidSourceMessage(source);
    services_.prompts->error(message);
    fail(entry, message);
}

void DataFileUpdate::fetch(DataFileEntry &entry, std::unique_ptr<QTemporaryFile> &download)
{
    const QString &source = entry.source;
    const QString name = sourceToFileName(source, *services_.prompts);
    if (name.isEmpty()) {
        fail(entry, invalidSourceMessage(source));
        return;
    }
    entry.localFile = settings_.commonDefFilesPath + name;
    if (converterFor(name) && entry.target.isEmpty()) {
        fail(entry, tr("No definition file is named to convert \"%1\" into.").arg(name));
        return;
    }
    auto temporary = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/TSYXXXXXX"));
    if (!temporary->open()) {
        fail(entry, temporary->errorString());
        return;
    }
    view_.showFile(source);
    const bool web = isUrl(source);
    view_.showStatus(web ? downloadingFileText(settings_.proxy) : downloadingFileText());
    progress_.filePosition = 0;
    progress_.fileMaximum = entry.size;
    showProgress(false);

    if (web) {
        const HttpResponse response = services_.http->get(request(source), *temporary, [this](qint64 received) {
            advanceFile(received);
            showProgress(progress_.overallMaximum > 0);
        });
        advanceFile(response.received);
        showProgress(true);
        if (response.outcome == HttpResponse::Outcome::Aborted)
            return;
        if (!response.completed()) {
            fail(entry, response.failureReason());
            return;
        }
    } else {
        showProgress(true);
        QString reason;
        if (!copyFromShare(source, temporary->fileName(), &reason)) {
            if (running_)
                fail(entry, reason);
            return;
        }
    }
    progress_.filePosition = progress_.fileMaximum;
    showProgress(false);
    if (!temporary->flush()) {
        fail(entry, temporary->errorString());
        return;
    }
    if (temporary->size() == 0) {
        fail(entry, tr("The file received is empty."));
        return;
    }
    if (fileSha256(temporary->fileName()) == fileSha256(entry.localFile)) {
        entry.status = DataFileStatus::Unchanged;
        return;
    }
    download = std::move(temporary);
}

void DataFileUpdate::install(DataFileEntry &entry, QTemporaryFile &download, DataFileUpdateOutcome &outcome)
{
    // The definition file first: should this stop half way, the previous download stays, so
    // the next update finds the file changed and converts it again.
    if (const Converter convert = converterFor(QFileInfo(entry.localFile).fileName())) {
        view_.showFile(entry.localFile);
        ConversionPrompts prompts(*services_.prompts, download.fileName(), entry.localFile);
        if (!convert(download.fileName(), settings_.commonDefFilesPath + entry.target, true, prompts,
                     keepWindowResponsive_)) {
            fail(entry, prompts.lastError.isEmpty() ? tr("The conversion wrote nothing.") : prompts.lastError);
            return;
        }
    }
    QString reason;
    if (!download.seek(0) ||
        !replaceFileWith(
            entry.localFile, [&download](QIODevice &device) { return copyDevice(download, device); },
            Backup::CopyExisting, &reason)) {
        services_.prompts->error(fileWriteErrorMessage(entry.localFile, reason));
        fail(entry, reason);
        return;
    }
    entry.status = DataFileStatus::Fetched;
    if (!settings_.repositoryFile.isEmpty() && entry.localFile.endsWith(QLatin1StringView(".xml")))
        updateRepositoryFromXmlFile(entry.localFile, settings_.repositoryFile, false, services_);
    if (settings_.documentFileName == settings_.commonDefFilesPath + entry.target)
        outcome.documentReplaced = true;
}

bool DataFileUpdate::copyFromShare(const QString &source, const QString &destination, QString *reason)
{
    const NetworkCopy copy = copyNetworkFile(source, destination, [this](qint64 copied) {
        view_.keepResponsive();
        if (!running_)
            return false;
        advanceFile(copied);
        showProgress(progress_.overallMaximum > 0);
        return true;
    });
    switch (copy) {
    case NetworkCopy::Completed:
        return true;
    case NetworkCopy::SourceUnreadable:
        *reason = tr("The file cannot be read.");
        break;
    case NetworkCopy::WriteFailed:
        *reason = tr("The copy cannot be written to the temporary folder.");
        break;
    case NetworkCopy::Stopped:
        break;
    }
    return false;
}

void DataFileUpdate::convertAndReload(DataFileUpdateOutcome &outcome)
{
    view_.showConverting();
    view_.showStatus(tr("Converting file"));
    for (qsizetype i = 0; i < settings_.entries.size(); ++i) {
        if (std::unique_ptr<QTemporaryFile> &download = downloads_[size_t(i)]) {
            install(settings_.entries[i], *download, outcome);
            download.reset();
        }
    }
    view_.showFile(QStringLiteral("-"));
    view_.showStatus(QStringLiteral("-"));

    if (!definitionFiles_)
        return;
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        FlatFile *inUse =
            entry.status == DataFileStatus::Fetched ? definitionFileFor(*definitionFiles_, entry.target) : nullptr;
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
