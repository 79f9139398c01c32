/*
 * Opens a command-line input as the editor opens a file: the document first receives the start
 * header for today and the author, then openXmlFile reads the absolute path into it, and a Missing
 * status adds a message naming the input with notAFileReason's text.
 */
#include "cli/document_input.h"

#include "cli/cli.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/platform/clock.h"
#include "core/platform/file_replace.h"
#include "core/platform/services.h"
#include "core/platform/user_prompts.h"

#include <QFileInfo>

bool openInput(FingerprintDocument &document, const QString &input, const QString &author, CliContext &context,
               UserPrompts &prompts)
{
    document.setHeader(startDocumentHeader(context.clock.today(), author));

    Services services;
    services.prompts = &prompts;
    services.clock = &context.clock;
    const OpenResult result = openXmlFile(document, QFileInfo(input).absoluteFilePath(), services);
    if (result.status == OpenResult::Status::Missing)
        prompts.error(QStringLiteral("Cannot open \"%1\".\r%2").arg(input, notAFileReason(input)));
    return result.opened();
}
