#pragma once

#include "core/net/http_client.h"
#include "core/platform/services.h"
#include "core/refdata/registry_converters.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct CheckListEntry;
struct Options;
struct DefinitionFiles;
class FlatFile;
class NetworkFileCopy;
class QTemporaryFile;

// How an entry ended. Pending only while the update runs.
enum class DataFileStatus {
    Pending,
    Fetched,   // a new content is in place (and converted where one applies)
    Unchanged, // the same content as the previous download
    Failed,    // see the entry's reason
    Cancelled,
};

// One data file to refresh: where it comes from and the definition file it keeps current.
struct DataFileEntry {
    QString name;      // the key in the data-file list
    QString source;    // a web address or a network path
    QString target;    // a file name in the common folder; empty for a file used as fetched
    qint64 size = 0;   // expected bytes, once measured
    QString localFile; // where the fetched file is kept, once known
    DataFileStatus status = DataFileStatus::Pending;
    QString reason; // why it failed
};

// The checked entries of the update list, in list order, with their data-file list values
// split at the first "|" into source and target. A name missing from the list gets an empty
// source (it then fails as an invalid source).
QList<DataFileEntry> dataFileEntries(const QList<CheckListEntry> &updateList, const FlatFile &dataFileList);

// The update's byte counts: the current file and all files. The window shows them as its two
// bars and the transfer text.
struct DataFileProgress {
    qint64 filePosition = 0;
    qint64 fileMaximum = 0;
    qint64 overallPosition = 0;
    qint64 overallMaximum = 0;
};

// What the update shows while it runs; the window draws it, the command line prints it.
class DataFileUpdateView {
public:
    virtual ~DataFileUpdateView() = default;
    // The source being measured or fetched, or the file being converted; "-" when none.
    virtual void showFile(const QString &file) = 0;
    virtual void showStatus(const QString &text) = 0;
    // The bars; withTransferText also refreshes "12 KB of 1,024 KB (1%)".
    virtual void showProgress(const DataFileProgress &progress, bool withTransferText) = 0;
    // Converting: the speed and the remaining time are reset.
    virtual void showConverting() = 0;
    // A block of a share copy was written (the event loop runs between blocks).
    virtual void blockCopied() = 0;
    // Whether the update can still be cancelled: from the start until the downloads ended.
    virtual void showCancellable(bool cancellable) = 0;
};

struct DataFileUpdateSettings {
    QList<DataFileEntry> entries;
    QString commonDefFilesPath; // ends with a separator
    DownloadProxy proxy;
    QString repositoryFile;   // fetched ".xml" files are folded into it; empty: repository mode off
    QString documentFileName; // the open document, to tell when it was replaced
};

// The update of the wanted entries of the data-file list into the common folder, with the
// proxy and the repository (in repository mode) of the options.
DataFileUpdateSettings dataFileUpdateSettings(const Options &options, const QList<CheckListEntry> &wanted,
                                              const FlatFile &dataFileList, const QString &commonDefFilesPath);

// Everything here derives from the entries' statuses.
struct DataFileUpdateOutcome {
    bool cancelled = false;
    bool success = false;          // no entry failed and none was cancelled
    QStringList failed;            // the names of the failed entries, in order
    bool documentReplaced = false; // the open document was the target of a replaced file
    QList<DataFileEntry> entries;

    static DataFileUpdateOutcome of(const QList<DataFileEntry> &entries);
    // The message box text: success, or the failure with one line per failed entry, "name:
    // reason", the lines joined with carriage returns.
    QString message() const;
};

// Whether text names a file right in a folder: not empty, no separator, not "." or "..".
bool isPlainFileName(const QString &text);

// Fetches the data files of the entries into the common folder, compares them with the
// previous downloads, converts the registries into definition files, reloads the definition
// files in use and reports the outcome through services.prompts. Needs services.prompts,
// services.clock (repository fold) and services.http.
//
// A state machine driven by the event loop of the thread that made it: sizes, downloads,
// conversions, reload. start() returns at once; finished() follows, from the event loop,
// once. Share copies go a block per turn of the loop and conversions run on a worker thread,
// so a window showing the update stays live throughout.
class DataFileUpdate : public QObject {
    Q_OBJECT
public:
    DataFileUpdate(DataFileUpdateSettings settings, const Services &services, DataFileUpdateView &view,
                   QObject *parent = nullptr);
    ~DataFileUpdate() override;

    // The definition files the editor has loaded; those in use are reloaded when replaced.
    void setDefinitionFiles(DefinitionFiles *files) { definitionFiles_ = files; }

    void start();
    // Stops the update at once while it fetches: the running transfer is aborted, nothing
    // fetched is put in place and finished() follows with the outcome "cancelled", without a
    // message. Nothing once the downloads have ended.
    void cancel();
    // From start() until the downloads have ended or it was cancelled: while cancel() works.
    bool isRunning() const { return running_; }
    bool isFinished() const { return stage_ == Stage::Finished; }

    const QList<DataFileEntry> &entries() const { return settings_.entries; }

signals:
    void finished(const DataFileUpdateOutcome &outcome);

private:
    enum class Stage { Idle, Measuring, Fetching, Converting, Finished };

    void schedule();
    void advance();
    bool measure(DataFileEntry &entry);
    void measured(DataFileEntry &entry, const HttpResponse &response);
    bool fetch(DataFileEntry &entry);
    void fetched(DataFileEntry &entry, const HttpResponse &response);
    void copyShareBlock(DataFileEntry &entry);
    void keepDownload(DataFileEntry &entry);
    void downloadsEnded();
    void convertNext();
    void converted();
    void install(DataFileEntry &entry, QTemporaryFile &download);
    void reload();
    void finish();
    void finishCancelled();
    void fail(DataFileEntry &entry, const QString &reason);
    void retireJob();
    HttpRequest request(const QString &url) const;
    void advanceFile(qint64 position);
    void showProgress(bool withTransferText);

    struct Conversion;

    DataFileUpdateSettings settings_;
    Services services_;
    DataFileUpdateView &view_;
    DefinitionFiles *definitionFiles_ = nullptr;
    DataFileProgress progress_;
    Stage stage_ = Stage::Idle;
    qsizetype index_ = 0; // the entry the current stage is at
    std::unique_ptr<HttpJob> job_;
    std::unique_ptr<HttpJob> retiredJob_;
    std::unique_ptr<QTemporaryFile> fetching_;
    std::unique_ptr<NetworkFileCopy> shareCopy_;
    std::unique_ptr<Conversion> conversion_;
    // The new downloads, by entry, held until they are converted and put in place.
    std::vector<std::unique_ptr<QTemporaryFile>> downloads_;
    bool running_ = false;
    bool cancelled_ = false;
    bool documentReplaced_ = false;
};
