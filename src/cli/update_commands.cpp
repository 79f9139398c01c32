/*
 * Implements update-data, which runs the editor's data-file update without a window. It finds the
 * data-file list and the target folder from the options or the editor's settings, and narrows the
 * files to those named on the line. It then builds a DataFileUpdate that reports through
 * StderrPrompts and a line-per-step view on standard error. A Qt event loop runs until the
 * update's finished signal quits it, and the outcome's success flag becomes the exit code.
 */
#include "cli/cli.h"
#include "cli/stderr_prompts.h"
#include "core/net/data_file_update.h"
#include "core/platform/file_replace.h"
#include "core/platform/program_info.h"
#include "core/refdata/flat_file.h"
#include "core/refdata/reference_files.h"
#include "core/settings/options.h"
#include "core/settings/registry_store.h"
#include "core/text/text_utils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

namespace {

// The update's steps as the window's rows would show them, one line each; a row that did
// not change is not repeated.
class StderrUpdateView final : public DataFileUpdateView {
public:
    explicit StderrUpdateView(QTextStream &stream) : stream_(stream) {}

    void showFile(const QString &file) override { write(lastFile_, QStringLiteral("File : ") + file); }
    void showStatus(const QString &text) override { write(lastStatus_, QStringLiteral("Status : ") + text); }
    // Progress, conversion, copy and cancel events have no line of their own on the terminal.
    void showProgress(const DataFileProgress &, bool) override {}
    void showConverting() override {}
    void blockCopied() override {}
    void showCancellable(bool) override {}

private:
    // File and status each keep their own last line, so after File A, Status X, File B, a repeated
    // Status X is still dropped; Qt::endl flushes every line.
    void write(QString &last, const QString &line)
    {
        if (line == last)
            return;
        last = line;
        stream_ << StderrPrompts::message(line) << Qt::endl;
    }

    QTextStream &stream_;
    QString lastFile_;
    QString lastStatus_;
};

int updateData(const CliArguments &arguments, CliContext &context)
{
    // Without the editor's settings the command reads an empty in-memory store, so every load
    // below yields its default.
    InMemoryRegistryStore noSettings;
    const RegistrySettings defaults(noSettings, programRegistryKey());
    const RegistrySettings &registry = context.registry ? *context.registry : defaults;
    FlatFile list;
    // --list overrides the list path derived from the definition-files setting and the data folder
    // shipped beside the executable.
    list.fileName =
        arguments.option("--list", dataFileListPath(loadDefFilesPath(registry),
                                                    shippedDataFolder(QCoreApplication::applicationDirPath())));
    QString reason;
    // reason doubles as the failure flag: it is still empty only if the file exists and initialize
    // reported nothing.
    if (!QFileInfo(list.fileName).isFile())
        reason = notAFileReason(list.fileName);
    else
        list.initialize(&reason);
    if (!reason.isEmpty()) {
        context.err << StderrPrompts::message(QStringLiteral("Cannot read \"%1\".\r%2").arg(list.fileName, reason))
                    << '\n';
        return ExitFailed;
    }
    const QString folder = withTrailingSlash(arguments.option("--folder", loadCommonDefFilesPath(registry)));
    const Options options = loadOptionsFromRegistry(registry, defaultOptions(folder, list.stringList()));

    // By default the files checked in the options; any NAME replaces that set entirely, each entry
    // marked checked.
    QList<CheckListEntry> wanted = options.updateDataFiles;
    if (!arguments.positional.isEmpty()) {
        wanted.clear();
        for (const QString &name : arguments.positional) {
            // One unknown name stops the command with status 2 before anything is fetched.
            if (list.indexOfValue(name) < 0) {
                context.err << "tessaly-cli: update-data: " << name << " is not in " << list.fileName << '\n';
                return ExitUsage;
            }
            wanted.append({name, true});
        }
    }

    const DataFileUpdateSettings settings = dataFileUpdateSettings(options, wanted, list, folder);
    StderrPrompts prompts(context.err, StderrPrompts::LineBreaks::Keep);
    StderrUpdateView view(context.err);
    DataFileUpdate update(settings, Services{.prompts = &prompts, .clock = &context.clock, .http = context.http}, view);
    bool success = false;
    // success is captured by reference, which holds because the handler can only run while exec
    // below keeps this function's locals alive.
    QObject::connect(&update, &DataFileUpdate::finished, [&success](const DataFileUpdateOutcome &outcome) {
        success = outcome.success;
        // Queued: the loop is surely running when the quit comes.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
    update.start();
    // Returns only once the queued quit from the finished handler has been processed.
    QCoreApplication::exec();
    return success ? ExitOk : ExitFailed;
}

const CliCommand kUpdateCommands[] = {
    {"update-data", "[--list FILE] [--folder DIR] [NAME...]", "fetch and convert the reference data files",
     "Fetches the data files named NAME... (display names in the data-file list), or else those\n"
     "checked in the editor's options, from the web or a network share into DIR (default: the\n"
     "editor's common definition folder), keeps the previous downloads as backups, converts the\n"
     "registries into definition files and, in repository mode, folds fetched fingerprint\n"
     "files into the repository. FILE replaces the editor's data-file list. The proxy comes\n"
     "from the editor's options. Each step and the outcome are written to standard error.\n"
     "Exit status 1 when a file could not be fetched, converted or put in place; each such\n"
     "file is named with the reason.\n",
     0, std::numeric_limits<int>::max(), "--list --folder", updateData},
};

} // namespace

std::span<const CliCommand> updateCommands()
{
    return kUpdateCommands;
}
