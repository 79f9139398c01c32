/*
 * Implements the document commands of tessaly-cli, each a plain function listed with its usage,
 * help and argument limits in kDocumentCommands, which documentCommands hands to the dispatcher.
 * Every command but fold reads its input through openInput. That input lands in the editor's start
 * document, stamped with the author from --author or else the context's default. Messages go
 * through a StderrPrompts on the error stream. Where a Services object is built, it carries only
 * the prompts and, for saving and folding, the clock.
 */
#include "cli/cli.h"
#include "cli/document_input.h"
#include "cli/stderr_prompts.h"
#include "core/model/csv_export.h"
#include "core/model/document_check.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_text.h"
#include "core/model/fingerprint_writer.h"
#include "core/model/repository.h"
#include "core/model/repository_file.h"
#include "core/platform/clock.h"
#include "core/platform/file_replace.h"
#include "core/platform/services.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

QString authorOf(const CliArguments &arguments, const CliContext &context)
{
    // A given --author wins over the context's default even when its value is empty.
    return arguments.option("--author", context.defaultAuthor);
}

int resave(const CliArguments &arguments, CliContext &context)
{
    // value(0) tolerates a missing entry, though the table already demands one or two positionals;
    // value(1, input) makes OUT default to IN.
    const QString input = arguments.positional.value(0);
    const QString output = arguments.positional.value(1, input);
    StderrPrompts prompts(context.err);
    FingerprintDocument document;
    if (!openInput(document, input, authorOf(arguments, context), context, prompts))
        return ExitFailed;
    Services services;
    services.prompts = &prompts;
    services.clock = &context.clock;
    // The same author stamps the start document and the saved file's settings.
    const SaveSettings settings{authorOf(arguments, context)};
    return saveXmlFile(document, QFileInfo(output).absoluteFilePath(), settings, services) ? ExitOk : ExitFailed;
}

int exportCsv(const CliArguments &arguments, CliContext &context)
{
    StderrPrompts prompts(context.err);
    FingerprintDocument document;
    if (!openInput(document, arguments.positional[0], authorOf(arguments, context), context, prompts))
        return ExitFailed;
    Services services;
    services.prompts = &prompts;
    // Indexing positional[0] and [1] directly relies on the table entry demanding exactly two
    // positionals.
    const int exported =
        exportFingerprintsToCsvFile(document, QFileInfo(arguments.positional[1]).absoluteFilePath(), services);
    context.out << exportedMessage(exported) << '\n';
    // An empty document writes nothing, which is no failure.
    return (exported > 0 || document.isEmpty()) ? ExitOk : ExitFailed;
}

// The name is exact; of several with that name the first in list order is written.
int exportFingerprint(const CliArguments &arguments, CliContext &context)
{
    const QString &input = arguments.positional[0];
    const QString &name = arguments.positional[1];
    const QString output = QFileInfo(arguments.positional[2]).absoluteFilePath();
    StderrPrompts prompts(context.err);
    // The extension is tested before the input is opened, so a wrong OUT reads and writes nothing;
    // the test is case-sensitive, so "out.XML" is refused.
    if (!QFileInfo(output).fileName().endsWith(QLatin1StringView(".xml"))) {
        prompts.error(QStringLiteral("\"%1\" does not end in \".xml\".").arg(arguments.positional[2]));
        return ExitFailed;
    }
    FingerprintDocument document;
    if (!openInput(document, input, authorOf(arguments, context), context, prompts))
        return ExitFailed;
    const auto &fingerprints = document.fingerprints();
    // find_if stops at the first match, which is what makes the first fingerprint in list order
    // the one written.
    const auto found = std::find_if(fingerprints.begin(), fingerprints.end(),
                                    [&name](const Fingerprint &fingerprint) { return fingerprint.name() == name; });
    if (found == fingerprints.end()) {
        prompts.error(QStringLiteral("No fingerprint is named \"%1\" in \"%2\".").arg(name, input));
        return ExitFailed;
    }
    QString error;
    // On failure, error holds the writer's reason, which is combined with the path into one
    // message.
    if (!exportFingerprintToFile(*found, document.categoryInfo(), output, &error)) {
        prompts.error(fileWriteErrorMessage(output, error));
        return ExitFailed;
    }
    return ExitOk;
}

// Every file is checked even when one cannot be opened; its error goes to standard error.
int check(const CliArguments &arguments, CliContext &context)
{
    StderrPrompts prompts(context.err);
    bool failed = false;
    // Each input gets a fresh document, so the start header and content of one file never carry
    // into the next.
    for (const QString &input : arguments.positional) {
        FingerprintDocument document;
        if (!openInput(document, input, authorOf(arguments, context), context, prompts)) {
            failed = true;
            continue;
        }
        // The lines are put together and written in blocks: a stream call per piece of a line
        // costs more than the check itself.
        constexpr qsizetype kBlock = 1 << 16;
        QString lines;
        for (const CheckFailure &failure : checkDocument(document)) {
            lines.append(input)
                .append(QLatin1StringView(": "))
                .append(failure.fingerprint)
                .append(QLatin1StringView(": "));
            // A test number of zero or less marks a failure of the fingerprint as a whole, such as
            // an empty name, and leaves out the "test K: " part.
            if (failure.test > 0)
                lines.append(QLatin1StringView("test "))
                    .append(QString::number(failure.test))
                    .append(QLatin1StringView(": "));
            lines.append(failure.message).append(u'\n');
            // Flushing at 65536 characters bounds the buffer; resize(0) empties it while appending
            // goes on.
            if (lines.size() >= kBlock) {
                context.out << lines;
                lines.resize(0);
            }
            // Any reported failure makes the exit status 1, as the command's help promises.
            failed = true;
        }
        // Writes whatever is left below a full block, possibly nothing.
        context.out << lines;
    }
    return failed ? ExitFailed : ExitOk;
}

// Each dataset as saving it in repository mode folds it: no question, the dataset unchanged.
int fold(const CliArguments &arguments, CliContext &context)
{
    // The table lists --repository only as a value option, so the parser cannot require it; its
    // absence is caught here and exits with 2.
    if (!arguments.has("--repository")) {
        context.err << "tessaly-cli: fold: missing --repository\n";
        return ExitUsage;
    }
    const QString repository = QFileInfo(arguments.option("--repository")).absoluteFilePath();
    StderrPrompts prompts(context.err);
    Services services;
    services.prompts = &prompts;
    services.clock = &context.clock;
    bool failed = false;
    for (const QString &dataset : arguments.positional) {
        const QFileInfo file(dataset);
        // A dataset that is not a regular file is reported and skipped without stopping the rest;
        // the \r separates the message's two parts, which StderrPrompts joins with a blank.
        if (!file.isFile()) {
            prompts.error(QStringLiteral("Cannot open \"%1\".\rThe file does not exist.").arg(dataset));
            failed = true;
            continue;
        }
        const RepositoryFold result = updateRepositoryFromXmlFile(file.absoluteFilePath(), repository, false, services);
        // Only Failed changes the exit status; a Skipped dataset is mentioned only when
        // isRepositoryFile rejects its path, so a repository file given as a dataset is passed
        // over silently.
        if (result.status == RepositoryFold::Status::Failed)
            failed = true;
        else if (result.status == RepositoryFold::Status::Skipped && !isRepositoryFile(file.absoluteFilePath()))
            context.err << "tessaly-cli: skipped \"" << dataset << "\": its root is no dataset\n";
    }
    return failed ? ExitFailed : ExitOk;
}

// Each entry gives name, usage, summary, help, minimum and maximum positional count, value options
// and run function; flagOptions keeps its empty default, and the int maximum means no upper limit.
const CliCommand kDocumentCommands[] = {
    {"resave", "IN [OUT] [--author EMAIL]", "read a fingerprint file and write it back in the editor's layout",
     "Starts from the editor's empty DHCP document (author EMAIL, else the default author\n"
     "address), opens IN as the editor does (a fragment merges into that document) and\n"
     "saves it to OUT (default: IN), keeping a backup of the previous file.\n",
     1, 2, "--author", resave},
    {"export-csv", "IN OUT [--author EMAIL]", "export the fingerprint list of a file to CSV",
     "Opens IN as 'resave' does and writes its fingerprints, sorted by name, to the CSV file\n"
     "OUT (an existing OUT is kept as its backup). Prints how many were exported.\n",
     2, 2, "--author", exportCsv},
    {"export-fingerprint", "IN NAME OUT", "write one fingerprint of a file as the editor exports it",
     "Opens IN as 'resave' does and writes the fingerprint named NAME (exact; the first in\n"
     "list order when several share it) to OUT as the editor's Export Fingerprint does: a\n"
     "<fingerprints> fragment in UTF-8 with CR LF line ends, which any document can open or\n"
     "paste. OUT must end in '.xml'; it is replaced atomically, without backup. Exit status 1,\n"
     "writing nothing, when OUT has another extension, IN cannot be opened or NAME is not in it.\n",
     3, 3, "", exportFingerprint},
    {"check", "FILE...", "report what the editor's dialogs would refuse in fingerprint files",
     "Opens each FILE as 'resave' does and prints one line per value the editor would refuse\n"
     "on OK: 'FILE: NAME: MESSAGE' for an empty or repeated fingerprint name, and\n"
     "'FILE: NAME: test K: MESSAGE' for the K-th test of a fingerprint. Exit status 1 when\n"
     "anything was reported or a file could not be opened.\n",
     1, std::numeric_limits<int>::max(), "", check},
    {"fold", "--repository REPO DATASET...", "fold fingerprint files into a repository",
     "Folds each DATASET into the repository file REPO as saving it in repository mode does:\n"
     "one fingerprint per name with one reference per dataset, REPO created when missing and\n"
     "replaced atomically. The datasets are never changed. A file whose root is no dataset\n"
     "category is skipped; a missing or unreadable DATASET or REPO makes the exit status 1.\n",
     1, std::numeric_limits<int>::max(), "--repository", fold},
};

} // namespace

std::span<const CliCommand> documentCommands()
{
    return kDocumentCommands;
}
