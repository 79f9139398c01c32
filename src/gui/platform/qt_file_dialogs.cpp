/*
 * Shows Qt's open and save dialogs over whichever window is active at the moment of the call,
 * through one runner shared by both entry points. The accept mode chooses between picking an
 * existing file and naming any file. The dialog is grown to at least a fixed size before it opens.
 */
#include "gui/platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

constexpr QSize kFileDialogSize(820, 520);

QString run(const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    // When no window is active, activeWindow is null and the dialog opens without a parent.
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Qt's own dialog opens so small that its size column is cut ("178…KiB").
    dialog.resize(dialog.size().expandedTo(kFileDialogSize));
    if (!request.proposedName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

QString QtFileDialogs::openFileName(const FileDialogRequest &request)
{
    return run(request, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFileName(const FileDialogRequest &request)
{
    return run(request, QFileDialog::AcceptSave);
}
