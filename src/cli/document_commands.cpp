#include "cli/cli.h"
#include "cli/stderr_prompts.h"
#include "core/model/csv_export.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "core/platform/clock.h"
#include "core/platform/file_replace.h"
#include "core/platform/services.h"

#include <QFileInfo>

namespace {

QString authorOf(const CliArguments &arguments, const CliContext &context)
{
    return arguments.option("--author", context.defaultAuthor);
}

// The editor's empty start document, then IN read into it as the editor opens a file.
bool openInput(FingerprintDocument &document, const QString &input, const CliArguments &arguments, CliContext &context,
               UserPrompts &prompts)
{
    document.setHeader(startDocumentHeader(context.clock.today(), authorOf(arguments, context)));

    Services services;
    services.prompts = &prompts;
    services.clock = &context.clock;
    const OpenResult result = openXmlFile(document, QFileInfo(input).absoluteFilePath(), services);
    if (result.status == OpenResult::Status::Missing)
        prompts.error(QStringLiteral("Cannot open \"%1\".\r%2").arg(input, notAFileReason(input)));
    return result.opened();
}

int resave(const CliArguments &arguments, CliContext &context)
{
    const QString input = arguments.positional.value(0);
    const QString output = arguments.positional.value(1, input);
    StderrPrompts prompts(context.err);
    FingerprintDocument document;
    if (!openInput(document, input, arguments, context, prompts))
        return ExitFailed;
    Services services;
    services.prompts = &prompts;
    services.clock = &context.clock;
    const SaveSettings settings{authorOf(arguments, context)};
    return saveXmlFile(document, QFileInfo(output).absoluteFilePath(), settings, services) ? ExitOk : ExitFailed;
}

int exportCsv(const CliArguments &arguments, CliContext &context)
{
    StderrPrompts prompts(context.err);
    FingerprintDocument document;
    if (!openInput(document, arguments.positional[0], arguments, context, prompts))
        return ExitFailed;
    Services services;
    services.prompts = &prompts;
    const int exported =
        exportFingerprintsToCsvFile(document, QFileInfo(arguments.positional[1]).absoluteFilePath(), services);
    context.out << exportedMessage(exported) << '\n';
    // An empty document writes nothing, which is no failure.
    return (exported > 0 || document.isEmpty()) ? ExitOk : ExitFailed;
}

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
};

} // namespace

std::span<const CliCommand> documentCommands()
{
    return kDocumentCommands;
}
