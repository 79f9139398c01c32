/*
 * Refreshes the listed data files as a state machine in which every step is a queued call to
 * advance(), and index_ names the entry being worked on. Measuring finds each entry's size with a
 * HEAD request or a share size query. Fetching writes each still-pending entry into a temporary
 * file, either by an HTTP job or by a share copy that moves one block per loop turn, and keeps
 * only downloads whose hash differs from the local file. Converting runs each kept download
 * through its converter on a worker thread, or takes it as it is, installs it with a backup and
 * then reloads the definition files in use. cancel() lets the next step end everything through
 * finishCancelled(); otherwise finish() reports the outcome.
 */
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

#include <thread>

namespace {

// What a server that announces no length is assumed to send for a file never fetched before.
constexpr qint64 kUnknownRemoteSize = 4194304;
// One MiB per read in copyDevice, the buffer being allocated once per call.
constexpr qint64 kCopyBlockSize = 1 << 20;

// Every text here, from the free functions and the class alike, is translated in the
// "UpdateDataFiles" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateDataFiles", text);
}

// Why a copy from a network share failed.
QString shareCopyFailure(NetworkCopy result)
{
    // WriteFailed blames the local side; SourceUnreadable and Stopped both give the read-side
    // text.
    return result == NetworkCopy::WriteFailed ? tr("The copy cannot be written to the temporary folder.")
                                              : tr("The file cannot be read.");
}

using Converter = bool (*)(const QString &, const QString &, bool, UserPrompts &, const KeepWindowResponsiveHook &);

// The converter for a fetched file, by its name; null for a file used as fetched.
Converter converterFor(const QString &fileName)
{
    // Exact file names come first; the CSV rule applies to any other name, so "ports.CSV" lowers
    // its suffix to "csv" and gets convertRegistryCsvFile.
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
    // Target names mapped to DefinitionFiles members by pointer-to-member, so the one loop below
    // can hand back the matching field.
    const std::pair<const char *, FlatFile DefinitionFiles::*> kInUse[] = {
        {"DHCPOptions.def", &DefinitionFiles::dhcpOptions},
        {"DHCPv6Options.def", &DefinitionFiles::dhcpv6Options},
        {"ICMPTypes.def", &DefinitionFiles::icmpTypes},
        {"Vendors.def", &DefinitionFiles::vendors},
    };
    for (const auto &[name, member] : kInUse) {
        // Case-sensitive: "vendors.def" matches nothing, and such a target is then never reloaded.
        if (target == QLatin1StringView(name))
            return &(files.*member);
    }
    return nullptr;
}

// Streams from into to until a read returns 0 (true); a negative read or a failed writeAll gives
// false and leaves to partly written.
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

// Keeps a converter's messages, from its worker thread, for the update to pass on. The
// converters only report; they never ask.
class RecordedPrompts final : public UserPrompts {
public:
    // Stores the member pointer with the text, so converted() can later replay each message
    // through the same kind of prompt.
    void error(const QString &text) override { record(&UserPrompts::error, text); }
    void warning(const QString &text) override { record(&UserPrompts::warning, text); }
    void information(const QString &text) override { record(&UserPrompts::information, text); }
    // Questions are answered no and not recorded.
    bool confirm(const QString &) override { return false; }
    Answer confirmAll(const QString &) override { return Answer::No; }
    // Search results are replayed as information.
    void searchResults(const QString &text) override { record(&UserPrompts::information, text); }

    using Kind = void (UserPrompts::*)(const QString &);
    // Filled only by the worker thread; converted() reads it after joining that thread.
    QList<std::pair<Kind, QString>> messages;

private:
    void record(Kind kind, const QString &text) { messages.append({kind, text}); }
};

} // namespace

// "Vendors.def" passes; "../Vendors.def" and "a\b.def" fail on their separator, and absolute paths
// fail as well.
bool isPlainFileName(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'/') && !text.contains(u'\\') && text != QLatin1StringView(".") &&
           text != QLatin1StringView("..") && !QDir::isAbsolutePath(text);
}

// Unchanged and Fetched count as done. An empty list gives success. {Fetched, Failed "x"} gives
// failed = ["x"] and success false with cancelled false; any Pending or Cancelled entry sets
// cancelled.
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
    // Cancellation wins even when some entries also failed.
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
    // repositoryFile stays empty when repository mode is off, which install() reads as "no fold";
    // documentFileName is not set here.
    if (options.enableRepositoryMode)
        settings.repositoryFile = options.repositoryFile;
    return settings;
}

// A conversion on its worker thread; the update's thread reads the result after joining it.
struct DataFileUpdate::Conversion {
    std::thread worker;
    RecordedPrompts prompts;
    // Set by the worker; read only after the join, which orders the write before the read.
    bool written = false;

    // Destroying a Conversion waits for its converter to return.
    ~Conversion()
    {
        if (worker.joinable())
            worker.join();
    }
};

DataFileUpdate::DataFileUpdate(DataFileUpdateSettings settings, const Services &services, DataFileUpdateView &view,
                               QObject *parent)
    : QObject(parent), settings_(std::move(settings)), services_(services), view_(view)
{
}

// The job aborts and joins its worker, the copy deletes its partial file, a conversion is
// waited for: nothing outlives the update.
DataFileUpdate::~DataFileUpdate()
{
    // First, while the update is whole: the conversion's worker posts to it when done.
    conversion_.reset();
}

// Runs only from Idle, and the stage never returns to Idle, so an update runs at most once.
// downloads_ gets one slot per entry so index_ addresses it; the first step is queued, so start()
// returns before any work.
void DataFileUpdate::start()
{
    if (stage_ != Stage::Idle)
        return;
    running_ = true;
    progress_ = {};
    downloads_.clear();
    downloads_.resize(size_t(settings_.entries.size()));
    view_.showCancellable(true);
    showProgress(true);
    stage_ = Stage::Measuring;
    index_ = 0;
    schedule();
}

// Does nothing before start() or after downloadsEnded() clears running_, so conversions cannot be
// cancelled. The abort makes the job finish with Aborted, and the step that follows sees
// cancelled_.
void DataFileUpdate::cancel()
{
    if (!running_)
        return;
    running_ = false;
    cancelled_ = true;
    // The job's finished() or the next step ends the update.
    if (job_)
        job_->abort();
}

// Queued, so each step runs on a fresh turn of the event loop and never nests inside a job's
// signal handler or a previous step.
void DataFileUpdate::schedule()
{
    QMetaObject::invokeMethod(this, &DataFileUpdate::advance, Qt::QueuedConnection);
}

void DataFileUpdate::advance()
{
    // Queued calls left over after the end do nothing.
    if (stage_ == Stage::Finished)
        return;
    if (cancelled_) {
        finishCancelled();
        return;
    }
    switch (stage_) {
    case Stage::Measuring:
        // measure() returns true only when it started a HEAD, whose measured() advances index_;
        // false means the entry was settled at once.
        if (index_ < settings_.entries.size()) {
            if (!measure(settings_.entries[index_])) {
                ++index_;
                schedule();
            }
            return;
        }
        // Only entries still pending after measuring count. Sizes 1000 and 4194304 give an
        // overallMaximum of 4195304.
        for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
            if (entry.status == DataFileStatus::Pending)
                progress_.overallMaximum += entry.size;
        }
        stage_ = Stage::Fetching;
        index_ = 0;
        schedule();
        return;
    case Stage::Fetching:
        // A running share copy takes the whole step, one block per turn, until copyShareBlock
        // releases it.
        if (shareCopy_) {
            copyShareBlock(settings_.entries[index_]);
            return;
        }
        // Skips entries that failed while measuring.
        while (index_ < settings_.entries.size() && settings_.entries[index_].status != DataFileStatus::Pending)
            ++index_;
        if (index_ == settings_.entries.size()) {
            downloadsEnded();
            return;
        }
        // Same contract as measure(): true means an asynchronous transfer will advance index_
        // itself.
        if (!fetch(settings_.entries[index_])) {
            ++index_;
            schedule();
        }
        return;
    case Stage::Converting:
        convertNext();
        return;
    case Stage::Idle:
    case Stage::Finished:
        break;
    }
}

// Resetting a running job stops it without a finished(), and resetting the temporary files deletes
// them, so nothing is installed. Pending entries become Cancelled to make the outcome cancelled;
// no prompt is shown, unlike finish().
void DataFileUpdate::finishCancelled()
{
    running_ = false;
    stage_ = Stage::Finished;
    // Nothing fetched so far is put in place.
    job_.reset();
    retiredJob_.reset();
    shareCopy_.reset();
    fetching_.reset();
    downloads_.clear();
    for (DataFileEntry &entry : settings_.entries) {
        if (entry.status == DataFileStatus::Pending)
            entry.status = DataFileStatus::Cancelled;
    }
    emit finished(DataFileUpdateOutcome::of(settings_.entries));
}

void DataFileUpdate::retireJob()
{
    // Called from the job's own finished(): it goes with the next one, or with the update.
    // (Not deleteLater: a job must not outlive its client.)
    retiredJob_ = std::move(job_);
}

HttpRequest DataFileUpdate::request(const QString &url) const
{
    // Every request carries the proxy from the settings.
    return HttpRequest{.url = url, .proxy = settings_.proxy};
}

// Does not stop the update: the entry simply stops being Pending, so later stages skip it.
void DataFileUpdate::fail(DataFileEntry &entry, const QString &reason)
{
    entry.status = DataFileStatus::Failed;
    entry.reason = withoutControlCharacters(reason);
    view_.showStatus(failedText(entry.reason));
}

// Returns true only when a HEAD is in flight. A share path or an invalid source is settled
// synchronously.
bool DataFileUpdate::measure(DataFileEntry &entry)
{
    // A target is written in the common folder and nowhere else.
    if (!entry.target.isEmpty() && !isPlainFileName(entry.target)) {
        fail(entry, tr("\"%1\" is not a file name in the data folder.").arg(entry.target));
        return false;
    }
    const QString &source = entry.source;
    // The handler reads settings_.entries[index_] when the HEAD finishes; index_ cannot move
    // meanwhile, because no step advances while this job runs.
    if (isUrl(source)) {
        view_.showFile(source);
        view_.showStatus(gettingFileInformationText());
        job_ = services_.http->head(request(source));
        connect(job_.get(), &HttpJob::finished, this,
                [this](const HttpResponse &response) { measured(settings_.entries[index_], response); });
        job_->start();
        return true;
    }
    // The size is queried synchronously: a negative size means unreadable and zero means empty,
    // while a positive size leaves the entry Pending.
    if (isUncPath(source)) {
        entry.size = networkFileSize(source);
        if (entry.size < 0)
            fail(entry, tr("The file cannot be read."));
        else if (entry.size == 0)
            fail(entry, tr("The file is empty."));
        return false;
    }
    // Neither a URL nor a share path: the message is shown at once as well as kept as the reason.
    const QString message = invalidSourceMessage(source);
    services_.prompts->error(message);
    fail(entry, message);
    return false;
}

void DataFileUpdate::measured(DataFileEntry &entry, const HttpResponse &response)
{
    retireJob();
    // An aborted HEAD leaves the entry Pending; the next step sees cancelled_ and ends the update.
    if (response.outcome != HttpResponse::Outcome::Aborted) {
        if (!response.completed()) {
            fail(entry, response.failureReason());
        } else {
            if (response.contentLength >= 0) {
                entry.size = response.contentLength;
            } else {
                const QString name = sourceToFileName(entry.source, *services_.prompts);
                const QFileInfo local(settings_.commonDefFilesPath + name);
                entry.size = !name.isEmpty() && local.isFile() ? local.size() : kUnknownRemoteSize;
            }
            // Only an announced Content-Length of 0 gets here, since the fallback sizes are never
            // zero.
            if (entry.size == 0)
                fail(entry, tr("The server announces an empty file."));
        }
    }
    ++index_;
    schedule();
}

// True when an HTTP job or an opened share copy will advance index_ itself; false when the entry
// failed up front and the caller moves on.
bool DataFileUpdate::fetch(DataFileEntry &entry)
{
    const QString &source = entry.source;
    const QString name = sourceToFileName(source, *services_.prompts);
    if (name.isEmpty()) {
        fail(entry, invalidSourceMessage(source));
        return false;
    }
    entry.localFile = settings_.commonDefFilesPath + name;
    // An entry that needs converting must name the definition file to write.
    if (converterFor(name) && entry.target.isEmpty()) {
        fail(entry, tr("No definition file is named to convert \"%1\" into.").arg(name));
        return false;
    }
    // QTemporaryFile fills in the XXXXXX part, and the file is deleted when its owner resets it.
    fetching_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/TSYXXXXXX"));
    if (!fetching_->open()) {
        fail(entry, fetching_->errorString());
        fetching_.reset();
        return false;
    }
    view_.showFile(source);
    const bool web = isUrl(source);
    view_.showStatus(web ? downloadingFileText(settings_.proxy) : downloadingFileText());
    // The file bar restarts at zero, with the size measured for this entry as its maximum.
    progress_.filePosition = 0;
    progress_.fileMaximum = entry.size;
    showProgress(false);

    if (web) {
        job_ = services_.http->get(request(source), *fetching_);
        // Progress counts are cumulative, and advanceFile turns them into deltas for the overall
        // bar; the transfer text appears only when an overall total exists.
        connect(job_.get(), &HttpJob::progress, this, [this](qint64 received) {
            advanceFile(received);
            showProgress(progress_.overallMaximum > 0);
        });
        connect(job_.get(), &HttpJob::finished, this,
                [this](const HttpResponse &response) { fetched(settings_.entries[index_], response); });
        job_->start();
        return true;
    }
    showProgress(true);
    // NetworkFileCopy writes to the temporary file by name; keepDownload flushes before measuring
    // it for that reason.
    shareCopy_ = std::make_unique<NetworkFileCopy>(source, fetching_->fileName());
    const NetworkCopy result = shareCopy_->open();
    switch (result) {
    // Completed here only means the copy is open: the next steps copy it block by block in
    // copyShareBlock.
    case NetworkCopy::Completed:
        schedule();
        return true;
    case NetworkCopy::SourceUnreadable:
    case NetworkCopy::Stopped:
    case NetworkCopy::WriteFailed:
        fail(entry, shareCopyFailure(result));
        break;
    }
    // On failure both objects go, and the temporary file is deleted with fetching_.
    shareCopy_.reset();
    fetching_.reset();
    return false;
}

void DataFileUpdate::fetched(DataFileEntry &entry, const HttpResponse &response)
{
    retireJob();
    // Catches up on bytes the throttled progress() did not report before the final count.
    advanceFile(response.received);
    showProgress(true);
    // index_ stays put, and the step that follows ends the update as cancelled.
    if (response.outcome == HttpResponse::Outcome::Aborted) {
        schedule();
        return;
    }
    if (!response.completed())
        fail(entry, response.failureReason());
    else
        keepDownload(entry);
    // If keepDownload moved the file into downloads_, this resets an empty pointer; otherwise it
    // deletes the temporary file.
    fetching_.reset();
    ++index_;
    schedule();
}

void DataFileUpdate::copyShareBlock(DataFileEntry &entry)
{
    NetworkCopy result = NetworkCopy::Completed;
    // false means the copy goes on, so the event loop runs between blocks; true means it ended,
    // with result saying how.
    if (!shareCopy_->copyBlock(&result)) {
        view_.blockCopied();
        // Progress is not drawn once cancelled; the queued step then finishes the update.
        if (!cancelled_) {
            advanceFile(shareCopy_->copied());
            showProgress(progress_.overallMaximum > 0);
        }
        schedule();
        return;
    }
    shareCopy_.reset();
    switch (result) {
    case NetworkCopy::Completed:
        keepDownload(entry);
        break;
    case NetworkCopy::SourceUnreadable:
    case NetworkCopy::Stopped:
    case NetworkCopy::WriteFailed:
        fail(entry, shareCopyFailure(result));
        break;
    }
    fetching_.reset();
    ++index_;
    schedule();
}

// The download is complete in fetching_: kept for the conversion, unless it is the same as
// the previous one.
void DataFileUpdate::keepDownload(DataFileEntry &entry)
{
    // The file bar is filled to its maximum even when the measured size was an estimate.
    progress_.filePosition = progress_.fileMaximum;
    showProgress(false);
    // A network copy wrote through its own handle: the size is the file's, past any buffer.
    if (!fetching_->flush()) {
        fail(entry, fetching_->errorString());
        return;
    }
    // An empty body fails rather than replacing a good file.
    if (QFileInfo(fetching_->fileName()).size() == 0) {
        fail(entry, tr("The file received is empty."));
        return;
    }
    // Identical content marks the entry Unchanged, and the temporary file is then deleted by the
    // caller's reset.
    if (fileSha256(fetching_->fileName()) == fileSha256(entry.localFile)) {
        entry.status = DataFileStatus::Unchanged;
        return;
    }
    // Moved into the entry's slot, so the caller's reset of fetching_ leaves this file alive for
    // the conversion.
    downloads_[size_t(index_)] = std::move(fetching_);
}

void DataFileUpdate::downloadsEnded()
{
    progress_.overallPosition = progress_.overallMaximum;
    showProgress(false);
    // From here cancel() does nothing.
    running_ = false;
    view_.showCancellable(false);
    // Nothing was left pending after measuring, so there is nothing to convert or reload.
    if (progress_.overallMaximum <= 0) {
        finish();
        return;
    }
    view_.showConverting();
    view_.showStatus(tr("Converting file"));
    stage_ = Stage::Converting;
    index_ = 0;
    schedule();
}

void DataFileUpdate::convertNext()
{
    // Slots without a download (unchanged or failed entries, or ones already installed) are
    // skipped.
    while (index_ < settings_.entries.size() && !downloads_[size_t(index_)])
        ++index_;
    // All done: the rows are cleared to "-" before the reload and the report.
    if (index_ == settings_.entries.size()) {
        view_.showFile(QStringLiteral("-"));
        view_.showStatus(QStringLiteral("-"));
        reload();
        finish();
        return;
    }
    DataFileEntry &entry = settings_.entries[index_];
    QTemporaryFile &download = *downloads_[size_t(index_)];
    const Converter convert = converterFor(QFileInfo(entry.localFile).fileName());
    // No converter: the download is installed as it is.
    if (!convert) {
        install(entry, download);
        downloads_[size_t(index_)].reset();
        ++index_;
        schedule();
        return;
    }
    // The definition file first: should this stop half way, the previous download stays, so
    // the next update finds the file changed and converts it again.
    view_.showFile(entry.localFile);
    // The worker reports into its own RecordedPrompts and writes the target in the common folder.
    // It then posts converted() back to this object's thread; the raw pointer stays valid because
    // the Conversion joins its worker before it is destroyed.
    conversion_ = std::make_unique<Conversion>();
    Conversion *conversion = conversion_.get();
    conversion->worker = std::thread(
        [this, conversion, convert, input = download.fileName(), output = settings_.commonDefFilesPath + entry.target] {
            conversion->written = convert(input, output, true, conversion->prompts, {});
            QMetaObject::invokeMethod(this, &DataFileUpdate::converted, Qt::QueuedConnection);
        });
}

void DataFileUpdate::converted()
{
    // The worker has already posted, so this join returns promptly.
    conversion_->worker.join();
    DataFileEntry &entry = settings_.entries[index_];
    QTemporaryFile &download = *downloads_[size_t(index_)];
    // The messages name the download, not the temporary file.
    QString lastError;
    // Messages are replayed in order, so the last error recorded becomes the entry's reason.
    for (auto [kind, text] : std::as_const(conversion_->prompts.messages)) {
        text.replace(download.fileName(), entry.localFile);
        if (kind == &UserPrompts::error)
            lastError = text;
        (services_.prompts->*kind)(text);
    }
    // The download replaces the local file only after its definition file was written.
    if (conversion_->written)
        install(entry, download);
    else
        fail(entry, lastError.isEmpty() ? tr("The conversion wrote nothing.") : lastError);
    conversion_.reset();
    downloads_[size_t(index_)].reset();
    ++index_;
    schedule();
}

// The download was left positioned at its end by writing, so it is rewound first. replaceFileWith
// keeps a copy of the existing file; on any failure the user gets an error and the entry fails.
void DataFileUpdate::install(DataFileEntry &entry, QTemporaryFile &download)
{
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
    // In repository mode every installed ".xml" file is folded into the repository.
    if (!settings_.repositoryFile.isEmpty() && entry.localFile.endsWith(QLatin1StringView(".xml")))
        updateRepositoryFromXmlFile(entry.localFile, settings_.repositoryFile, false, services_);
    // Flags the outcome when the open document is the file this entry's target just replaced.
    if (settings_.documentFileName == settings_.commonDefFilesPath + entry.target)
        documentReplaced_ = true;
}

// Only Fetched entries whose target is one of the four definition files in use, and that file
// already holds entries, are reinitialized.
void DataFileUpdate::reload()
{
    if (!definitionFiles_)
        return;
    for (const DataFileEntry &entry : std::as_const(settings_.entries)) {
        FlatFile *inUse =
            entry.status == DataFileStatus::Fetched ? definitionFileFor(*definitionFiles_, entry.target) : nullptr;
        if (inUse && inUse->count() > 0)
            inUse->initialize();
    }
}

void DataFileUpdate::finish()
{
    stage_ = Stage::Finished;
    retiredJob_.reset();
    downloads_.clear();
    // The outcome comes from the entries alone, plus the document flag.
    DataFileUpdateOutcome outcome = DataFileUpdateOutcome::of(settings_.entries);
    outcome.documentReplaced = documentReplaced_;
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
    emit finished(outcome);
}

// Adds only the change since the last count: with filePosition at 300, a position of 1000 adds 700
// to the overall bar, and repeating 1000 adds nothing.
void DataFileUpdate::advanceFile(qint64 position)
{
    progress_.overallPosition += position - progress_.filePosition;
    progress_.filePosition = position;
}

void DataFileUpdate::showProgress(bool withTransferText)
{
    view_.showProgress(progress_, withTransferText);
}
