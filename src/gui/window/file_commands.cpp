/*
 * Carries out the main window's File menu on the document through the service seams, wrapping each
 * core read or write in the window's busy state and refreshing the window afterwards. New, Open,
 * the recent files, drops and the external editor first call saveCurrent and stop when it returns
 * false, so unsaved edits are not replaced. openFile and writeFile are the shared read and write
 * paths; in repository mode both fold the file into the repository, before reading and after a
 * successful write. The properties dialog is created on first use and owned here, and the
 * constructor and destructor install and remove the registry's problem handler.
 */
#include "gui/window/file_commands.h"

#include "core/model/csv_export.h"
#include "core/model/file_properties.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"
#include "core/model/repository.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/program_launcher.h"
#include "core/platform/progress.h"
#include "core/platform/services.h"
#include "core/platform/shell_link.h"
#include "core/platform/user_prompts.h"
#include "core/settings/options.h"
#include "core/settings/registry_store.h"
#include "gui/dialogs/file_properties_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kXmlFilter = QStringLiteral("XML files (*.xml);;All files (*.*)");

} // namespace

bool hasXmlExtension(const QString &fileName, Qt::CaseSensitivity sensitivity)
{
    // Only the name part is tested, so a folder called "x.xml" in the path does not count; "a.XML"
    // passes only with Qt::CaseInsensitive.
    return QFileInfo(fileName).fileName().endsWith(QLatin1StringView(".xml"), sensitivity);
}

FileCommands::FileCommands(const CommandContext &context, QWidget *dialogParent)
    : context_(context), dialogParent_(dialogParent)
{
    // A settings file that is refused or cannot be written is named to the user once.
    if (RegistryStore *registry = context_.services.registry) {
        UserPrompts *prompts = context_.services.prompts;
        // The handler captures the prompts pointer rather than this, so it calls only the prompts
        // service.
        registry->setProblemHandler([prompts](const QString &text) { prompts->error(text); });
    }
}

// The dialog goes before its parent window would delete it.
FileCommands::~FileCommands()
{
    if (context_.services.registry)
        context_.services.registry->setProblemHandler(nullptr);
}

FilePropertiesDialog &FileCommands::filePropertiesDialog()
{
    // Built on first use with dialogParent_ as its parent and kept for later commands; the
    // unique_ptr owns it.
    if (!filePropertiesDialog_)
        filePropertiesDialog_ = std::make_unique<FilePropertiesDialog>(dialogParent_);
    return *filePropertiesDialog_;
}

void FileCommands::openAtStartup(const QStringList &arguments, const QStringList &recentFiles)
{
    if (!arguments.isEmpty()) {
        // Joining with blanks puts back a path the command line split at its spaces: "My" and
        // "prints.xml" give "My prints.xml". A joined name without ".xml" in any case opens
        // nothing.
        const QString fileName = arguments.join(u' ');
        if (hasXmlExtension(fileName, Qt::CaseInsensitive))
            openFile(QFileInfo(fileName).absoluteFilePath());
    } else if (context_.options.openLastOpenedFileAtStartup && !recentFiles.isEmpty() &&
               hasXmlExtension(recentFiles.first(), Qt::CaseInsensitive)) {
        openFile(recentFiles.first());
    }
    // Progress is finished whether or not a file was opened.
    context_.services.progress->finish();
    // When no existing file ended up open (no name, or a name that is not a file), the empty start
    // document is set up instead.
    if (!QFileInfo(context_.document.fileName()).isFile())
        makeStartDocument();
}

void FileCommands::makeStartDocument()
{
    context_.document.setHeader(
        startDocumentHeader(context_.services.clock->today(), context_.options.defaultAuthorEmailAddress));
    // The history is reset after the header is set, so the start document begins with nothing to
    // undo.
    context_.document.resetHistory();
    context_.window.rebuildTestPane();
    context_.window.updateStatusBar();
}

QString FileCommands::documentFolder() const
{
    const QString &fileName = context_.document.fileName();
    // An empty name gives an empty folder, which Open turns into the common folder and the save
    // dialogs leave to themselves.
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
}

bool FileCommands::saveCurrent()
{
    const FingerprintDocument &document = context_.document;
    // A document that has content but has never been saved counts as having something to lose,
    // even when it is not marked modified.
    const bool unsavedNew = !document.isEmpty() && document.fileName().isEmpty();
    if (!document.isModified() && !unsavedNew)
        return true;
    if (context_.services.prompts->confirm(tr("Do you want to save the current file?")))
        return save();
    // When the user declines to save, the modified flag is cleared so the edits are dropped and
    // the command goes on.
    context_.document.setModified(false);
    return true;
}

void FileCommands::newDocument()
{
    if (!saveCurrent())
        return;
    const QDate today = context_.services.clock->today();
    FileProperties properties;
    QString error;
    // The dialog opens filled with the properties of a fresh start header dated today.
    filePropertiesOf(startDocumentHeader(today, context_.options.defaultAuthorEmailAddress), today, &properties,
                     &error);
    FilePropertiesDialog &dialog = filePropertiesDialog();
    dialog.setProperties(properties);
    if (dialog.exec() != QDialog::Accepted)
        return;
    context_.services.progress->setStatusText(QString());
    context_.services.progress->setRange(0, 0);
    applyNewDocument(context_.document, dialog.properties());
    context_.window.rebuildTestPane();
    context_.window.updateStatusBar();
}

void FileCommands::open()
{
    if (!saveCurrent())
        return;
    FileDialogRequest request;
    request.title = tr("Open");
    // Without a document folder, the dialog starts in the common definition files folder.
    request.folder = documentFolder().isEmpty() ? context_.commonDefFilesPath : documentFolder();
    request.filter = kXmlFilter;
    request.defaultSuffix = QStringLiteral("xml");
    const QString fileName = context_.services.fileDialogs->openFileName(request);
    // Names from this dialog need an exact lower-case ".xml"; "prints.XML" is ignored here, while
    // recent files and drops accept any case.
    if (!fileName.isEmpty() && hasXmlExtension(fileName, Qt::CaseSensitive))
        openFile(fileName);
}

void FileCommands::openRecent(const QString &fileName)
{
    if (!saveCurrent())
        return;
    // An existing file is opened if it has an XML name; an existing file with another name returns
    // quietly and stays in the recent list, while a missing file is reported and removed from it.
    if (QFileInfo(fileName).isFile()) {
        if (hasXmlExtension(fileName, Qt::CaseInsensitive))
            openFile(fileName);
        return;
    }
    context_.services.prompts->error(
        tr("Cannot open \"%1\".\rThe file has been deleted or moved.").arg(QDir::toNativeSeparators(fileName)));
    context_.window.removeRecentFile(fileName);
}

void FileCommands::openDropped(const QStringList &fileNames)
{
    for (QString fileName : fileNames) {
        // A shell link is replaced by its target before the extension is checked, so a link to an
        // XML file opens that file.
        if (isShellLink(fileName)) {
            ShellLink link;
            link.fileName = fileName;
            try {
                link.read();
                fileName = link.target;
            } catch (const ShellLinkError &) {
                continue; // a broken link opens nothing
            }
        }
        // Files without an XML name are skipped; each XML file is opened in turn, with the save
        // question asked again before each one.
        if (hasXmlExtension(fileName, Qt::CaseInsensitive)) {
            if (!saveCurrent())
                return; // the rest of the drop would replace the unsaved edits too
            openFile(fileName);
        }
    }
}

void FileCommands::openFile(const QString &fileName)
{
    // True disables the toolbar for the whole read.
    context_.window.beginLongOperation(true);
    if (fileName != kClipboardSentinel)
        foldIntoRepository(fileName, true);
    const OpenResult result = openXmlFile(context_.document, fileName, context_.services);
    if (result.opened()) {
        // Only a file read as the new document joins the recent files; a read with merged set, or
        // the clipboard, does not.
        if (!result.merged && fileName != kClipboardSentinel)
            context_.window.addRecentFile(fileName);
        context_.window.rebuildTestPane();
        context_.window.updateFindEnabled();
        context_.services.progress->finish();
        context_.window.showOpenedDocument();
    }
    // The status bar update and the end of the busy state run after a failed read as well, so the
    // window never stays busy.
    context_.window.updateStatusBar();
    context_.window.endLongOperation();
}

void FileCommands::foldIntoRepository(const QString &fileName, bool updateFile)
{
    const Options &options = context_.options;
    // Folding needs both repository mode and a named repository file; otherwise nothing happens.
    if (!options.enableRepositoryMode || options.repositoryFile.isEmpty())
        return;
    const RepositoryFold fold =
        updateRepositoryFromXmlFile(fileName, options.repositoryFile, updateFile, context_.services);
    // The window's repository names are refreshed only when the fold actually took place.
    if (fold.status == RepositoryFold::Status::Folded)
        context_.window.repositoryNamesChanged(repositoryFingerprintNames(options.repositoryFile));
}

bool FileCommands::writeFile(const QString &fileName)
{
    // False keeps the toolbar enabled during a save.
    context_.window.beginLongOperation(false);
    const bool written = saveXmlFile(context_.document, fileName,
                                     SaveSettings{context_.options.defaultAuthorEmailAddress}, context_.services);
    if (written) {
        context_.window.addRecentFile(fileName);
        // A failed fold has been reported; the save itself stands.
        foldIntoRepository(fileName, false);
    }
    context_.window.updateStatusBar();
    context_.window.endLongOperation();
    return written;
}

bool FileCommands::save()
{
    const QString &fileName = context_.document.fileName();
    // A name without an exact ".xml" ending, or one whose file no longer exists, goes through Save
    // As; an unsaved document has an empty name and so always does.
    if (!fileName.endsWith(QLatin1StringView(".xml")) || !QFileInfo(fileName).isFile())
        return saveAs();
    return writeFile(fileName);
}

bool FileCommands::saveAs()
{
    FileDialogRequest request;
    request.title = tr("Save As");
    request.folder = documentFolder();
    // Only the file name part is proposed; for an unsaved document it is empty.
    request.proposedName = QFileInfo(context_.document.fileName()).fileName();
    request.filter = kXmlFilter;
    request.defaultSuffix = QStringLiteral("xml");
    request.confirmOverwrite = context_.options.promptBeforeOverwritingFiles;
    const QString fileName = context_.services.fileDialogs->saveFileName(request);
    // The write happens only for a non-empty name that ends exactly in ".xml"; a cancelled dialog
    // returns false like a failed write.
    return !fileName.isEmpty() && hasXmlExtension(fileName, Qt::CaseSensitive) && writeFile(fileName);
}

void FileCommands::exportCsv()
{
    const QString &documentName = context_.document.fileName();
    FileDialogRequest request;
    request.title = tr("Export");
    // Without a document file the dialog starts in the user's documents folder; with one it
    // proposes its base name with ".csv", so "a.b.xml" gives "a.b.csv".
    request.folder =
        documentName.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : documentFolder();
    if (!documentName.isEmpty())
        request.proposedName = QFileInfo(documentName).completeBaseName() + QStringLiteral(".csv");
    request.filter = QStringLiteral("CSV files (*.csv);;All files (*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = context_.options.promptBeforeOverwritingFiles;
    const QString fileName = context_.services.fileDialogs->saveFileName(request);
    if (fileName.isEmpty())
        return;

    context_.window.beginLongOperation(true);
    const int exported = exportFingerprintsToCsvFile(context_.document, fileName, context_.services);
    context_.window.updateStatusBar();
    context_.window.endLongOperation();
    // A failed write has been reported as an error already.
    if (exported > 0 || context_.document.isEmpty())
        context_.services.prompts->information(exportedMessage(exported));
}

void FileCommands::properties()
{
    FileProperties properties;
    QString error;
    // A header that cannot be turned into properties is reported and the dialog is not shown.
    if (!filePropertiesOf(context_.document.header(), context_.services.clock->today(), &properties, &error)) {
        context_.services.prompts->error(error);
        return;
    }
    FilePropertiesDialog &dialog = filePropertiesDialog();
    dialog.setProperties(properties);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The test pane is rebuilt only when applyFileProperties returns true; the status bar is
    // refreshed after any accepted dialog.
    if (applyFileProperties(context_.document, dialog.properties(), *context_.services.prompts))
        context_.window.rebuildTestPane();
    context_.window.updateStatusBar();
}

bool editFile(Shell &shell, const QString &editorPath, const QString &fileName)
{
    ProgramLauncher launcher(shell);
    const QFileInfo editor(editorPath);
    // A bare editor name has the path "." and leaves the program path empty; "tools/ed.exe" gives
    // the path "tools" and the name "ed.exe".
    launcher.setExePath(editor.path() == QLatin1StringView(".") ? QString() : editor.path());
    launcher.exeName = editor.fileName();
    // One argument, unchanged: a quote in the name or a very long path must still reach it.
    launcher.exeArguments = {fileName};
    // Only ShellError is caught here; any other exception from the launcher reaches the caller.
    try {
        launcher.execute();
        return true;
    } catch (const ShellError &) {
        // The command shows no message of its own; the caller learns that nothing started.
        return false;
    }
}

void FileCommands::editInExternalEditor()
{
    const QString fileName = context_.document.fileName();
    // A document without an existing file has nothing to hand to the editor.
    if (!QFileInfo(fileName).isFile())
        return;
    // The save question comes first so that, when the user saves, the editor opens the file with
    // the current edits written.
    if (!saveCurrent())
        return;
    editFile(*context_.services.shell, context_.options.editorPath, fileName);
}
