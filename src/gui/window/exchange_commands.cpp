/*
 * Moves one fingerprint at a time between the document and the clipboard, an export file, a mail
 * message or the repository. Each command that takes a row returns without doing anything for a
 * row outside 0 to count - 1. Pasting from the clipboard does not read anything here: it hands
 * kClipboardSentinel to the openFile callback, so the read takes the same path as opening a file,
 * with the same window effects. pasteFromRepository calls the core function of the same name and
 * then refreshes the window only as far as the document changed.
 */
#include "gui/window/exchange_commands.h"

#include "core/lists/control_helpers.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_text.h"
#include "core/model/repository.h"
#include "core/platform/clipboard.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/file_replace.h"
#include "core/platform/mail.h"
#include "core/platform/services.h"
#include "core/platform/user_prompts.h"
#include "core/settings/options.h"
#include "gui/window/file_commands.h"

#include <QFileInfo>

ExchangeCommands::ExchangeCommands(const CommandContext &context, std::function<void(const QString &)> openFile)
    : context_(context), openFile_(std::move(openFile))
{
}

bool ExchangeCommands::clipboardHoldsFingerprint() const
{
    const Clipboard *clipboard = context_.services.clipboard;
    // A missing clipboard service counts as an empty clipboard, so the paste command simply
    // reports nothing to paste.
    return clipboard && clipboard->hasText() && isValidFingerprint(clipboard->text());
}

void ExchangeCommands::copyToClipboard(int row)
{
    if (row < 0 || row >= context_.document.count())
        return;
    copyLinesToClipboard(*context_.services.clipboard,
                         fingerprintAsLines(context_.document.at(row), context_.document.categoryInfo()));
}

void ExchangeCommands::pasteFromClipboard()
{
    // The sentinel makes openFile read the clipboard text instead of a file on disk.
    openFile_(kClipboardSentinel);
}

void ExchangeCommands::exportFingerprint(int row)
{
    if (row < 0 || row >= context_.document.count())
        return;
    const Fingerprint &fingerprint = context_.document.at(row);
    const CategoryInfo &category = context_.document.categoryInfo();
    FileDialogRequest request;
    request.title = tr("Save As");
    // Without a file of its own, the folder is left empty for the dialog to choose.
    if (!context_.document.fileName().isEmpty())
        request.folder = QFileInfo(context_.document.fileName()).absolutePath();
    request.proposedName = fingerprintExportFileName(category, fingerprint.name());
    request.filter = QStringLiteral("XML files (*.xml);;All files (*.*)");
    request.defaultSuffix = QStringLiteral("xml");
    request.confirmOverwrite = context_.options.promptBeforeOverwritingFiles;
    const QString fileName = context_.services.fileDialogs->saveFileName(request);
    // A cancelled dialog, or a name not ending exactly in lower-case ".xml" (for example
    // "print.XML"), writes nothing.
    if (fileName.isEmpty() || !hasXmlExtension(fileName, Qt::CaseSensitive))
        return;
    QString error;
    // A failed export shows the file name together with the error text that
    // exportFingerprintToFile filled in.
    if (!exportFingerprintToFile(fingerprint, category, fileName, &error))
        context_.services.prompts->error(fileWriteErrorMessage(fileName, error));
}

void ExchangeCommands::mailFingerprint(int row)
{
    if (row < 0 || row >= context_.document.count())
        return;
    const MailMessage message = fingerprintMail(context_.document.at(row), context_.document.categoryInfo(),
                                                context_.options.fingerprintsSubmissionEmailAddress);
    composeMail(message, context_.options.emailType, *context_.services.shell, *context_.services.prompts,
                *context_.services.clipboard);
}

void ExchangeCommands::pasteFromRepository(const QString &name)
{
    const int count = context_.document.count();
    // The :: prefix calls the free function rather than this member; when it returns false the
    // window is left as it is.
    if (!::pasteFromRepository(context_.document, name, context_.options.repositoryFile,
                               context_.options.defaultAuthorEmailAddress, context_.services))
        return;
    // A changed count means a row was added, so Find and the list's sort are refreshed; a paste
    // that leaves the count the same only updates the status bar.
    if (context_.document.count() != count) {
        context_.window.updateFindEnabled();
        context_.window.showOpenedDocument(); // the new row is sorted in
    }
    context_.window.updateStatusBar();
}
