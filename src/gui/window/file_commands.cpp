#include "gui/window/file_commands.h"

#include "gui/platform/file_dialogs.h"
#include "gui/window/main_window.h"
#include "core/platform/clock.h"
#include "core/platform/progress.h"
#include "core/platform/program_launcher.h"
#include "core/platform/shell_link.h"
#include "core/platform/user_prompts.h"
#include "gui/dialogs/file_properties_dialog.h"
#include "core/model/csv_export.h"
#include "core/model/file_properties.h"
#include "core/model/fingerprint_reader.h"
#include "core/model/fingerprint_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kXmlFilter = QStringLiteral("XML files (*.xml);;All files (*.*)");

} // namespace

bool hasXmlExtension(const QString &fileName, Qt::CaseSensitivity sensitivity)
{
    return QFileInfo(fileName).fileName().endsWith(QLatin1StringView(".xml"), sensitivity);
}

FileCommands::FileCommands(MainWindow &window) : QObject(&window), window_(window) {}

QString FileCommands::documentFolder() const
{
    const QString &fileName = window_.document().fileName();
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
}

void FileCommands::saveCurrent()
{
    const FingerprintDocument &document = window_.document();
    const bool unsavedNew = !document.isEmpty() && document.fileName().isEmpty();
    if (!document.isModified() && !unsavedNew)
        return;
    if (window_.services().prompts->confirm(tr("Do you want to save the current file?")))
        save();
    else
        window_.document().setModified(false);
}

void FileCommands::newDocument()
{
    saveCurrent();
    const QDate today = window_.services().clock->today();
    FileProperties properties;
    properties.created = today;
    properties.lastUpdated = today;
    properties.author = window_.options().defaultAuthorEmailAddress;
    properties.category = Category::DHCP;
    FilePropertiesDialog &dialog = window_.filePropertiesDialog();
    dialog.setProperties(properties);
    if (dialog.exec() != QDialog::Accepted)
        return;
    window_.services().progress->setStatusText(QString());
    window_.services().progress->setRange(0, 0);
    applyNewDocument(window_.document(), dialog.properties());
    window_.rebuildTestPane();
    window_.updateStatusBar();
}

void FileCommands::open()
{
    saveCurrent();
    FileDialogRequest request;
    request.title = tr("Open");
    request.folder = documentFolder().isEmpty() ? window_.commonDefFilesPath() : documentFolder();
    request.filter = kXmlFilter;
    request.defaultSuffix = QStringLiteral("xml");
    const QString fileName = window_.environment().fileDialogs->openFileName(&window_, request);
    if (!fileName.isEmpty() && hasXmlExtension(fileName, Qt::CaseSensitive))
        openFile(fileName);
}

void FileCommands::openRecent(const QString &fileName)
{
    saveCurrent();
    if (QFileInfo(fileName).isFile()) {
        if (hasXmlExtension(fileName, Qt::CaseInsensitive))
            openFile(fileName);
        return;
    }
    window_.services().prompts->error(
        tr("Cannot open \"%1\".\rThe file has been deleted or moved.").arg(QDir::toNativeSeparators(fileName)));
    window_.removeRecentFile(fileName);
}

void FileCommands::openDropped(const QStringList &fileNames)
{
    for (QString fileName : fileNames) {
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
        if (hasXmlExtension(fileName, Qt::CaseInsensitive)) {
            saveCurrent();
            openFile(fileName);
        }
    }
}

void FileCommands::openFile(const QString &fileName)
{
    window_.beginLongOperation(true);
    const OpenResult result = openXmlFile(window_.document(), fileName, window_.services());
    if (result.opened()) {
        if (!result.merged && fileName != kClipboardSentinel)
            window_.addRecentFile(fileName);
        window_.rebuildTestPane();
        window_.updateFindEnabled();
        window_.services().progress->finish();
        window_.showOpenedDocument();
    }
    window_.updateStatusBar();
    window_.endLongOperation();
}

bool FileCommands::writeFile(const QString &fileName)
{
    window_.beginLongOperation(false);
    const bool written =
        saveXmlFile(window_.document(), fileName, SaveSettings{window_.options().defaultAuthorEmailAddress},
                    window_.services());
    if (written)
        window_.addRecentFile(fileName);
    window_.updateStatusBar();
    window_.endLongOperation();
    return written;
}

void FileCommands::save()
{
    const QString &fileName = window_.document().fileName();
    if (!fileName.endsWith(QLatin1StringView(".xml")) || !QFileInfo(fileName).isFile())
        saveAs();
    else
        writeFile(fileName);
}

void FileCommands::saveAs()
{
    FileDialogRequest request;
    request.title = tr("Save As");
    request.folder = documentFolder();
    request.proposedName = QFileInfo(window_.document().fileName()).fileName();
    request.filter = kXmlFilter;
    request.defaultSuffix = QStringLiteral("xml");
    request.confirmOverwrite = window_.options().promptBeforeOverwritingFiles;
    const QString fileName = window_.environment().fileDialogs->saveFileName(&window_, request);
    if (!fileName.isEmpty() && hasXmlExtension(fileName, Qt::CaseSensitive))
        writeFile(fileName);
}

void FileCommands::exportCsv()
{
    const QString &documentName = window_.document().fileName();
    FileDialogRequest request;
    request.title = tr("Export");
    request.folder = documentName.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                            : documentFolder();
    if (!documentName.isEmpty())
        request.proposedName = QFileInfo(documentName).completeBaseName() + QStringLiteral(".csv");
    request.filter = QStringLiteral("CSV files (*.csv);;All files (*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = window_.options().promptBeforeOverwritingFiles;
    const QString fileName = window_.environment().fileDialogs->saveFileName(&window_, request);
    if (fileName.isEmpty())
        return;

    window_.beginLongOperation(true);
    const int exported = exportFingerprintsToCsvFile(window_.document(), fileName, window_.services());
    window_.updateStatusBar();
    window_.endLongOperation();
    // A failed write has been reported as an error already.
    if (exported > 0 || window_.document().isEmpty())
        window_.services().prompts->information(exportedMessage(exported));
}

void FileCommands::properties()
{
    FileProperties properties;
    QString error;
    if (!filePropertiesOf(window_.document(), window_.services().clock->today(), &properties, &error)) {
        window_.services().prompts->error(error);
        return;
    }
    FilePropertiesDialog &dialog = window_.filePropertiesDialog();
    dialog.setProperties(properties);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (applyFileProperties(window_.document(), dialog.properties(), *window_.services().prompts))
        window_.rebuildTestPane();
    window_.updateStatusBar();
}

bool editFile(Shell &shell, const QString &editorPath, const QString &fileName)
{
    ProgramLauncher launcher(shell);
    const QFileInfo editor(editorPath);
    launcher.setExePath(editor.path() == QLatin1StringView(".") ? QString() : editor.path());
    launcher.exeName = editor.fileName();
    launcher.exeParams = {u'"' + fileName + u'"'};
    try {
        launcher.execute();
    } catch (const ShellError &) {
        // The command shows no message of its own.
    }
    return true;
}

void FileCommands::editInExternalEditor()
{
    const QString fileName = window_.document().fileName();
    if (!QFileInfo(fileName).isFile())
        return;
    saveCurrent();
    editFile(*window_.services().shell, window_.options().editorPath, fileName);
}
