#pragma once

#include "gui/window/command_context.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class FilePropertiesDialog;
class QWidget;
class Shell;

// The file commands of the main window: New, Open, the recent files, dropped files, Save,
// Save As, Export, Properties and the save question that guards every replacement of the
// document. Each wraps a core operation in the window's busy state and refreshes.
class FileCommands : public QObject {
    Q_OBJECT
public:
    // Dialogs open over dialogParent (may be null).
    FileCommands(const CommandContext &context, QWidget *dialogParent);
    ~FileCommands() override;

    // The file named by the command line (all arguments joined with blanks) or the last
    // opened file, else the empty start document.
    void openAtStartup(const QStringList &arguments, const QStringList &recentFiles);

    void newDocument();
    void open();
    void openRecent(const QString &fileName);
    void openDropped(const QStringList &fileNames);
    // True when the document was written.
    bool save();
    bool saveAs();
    void exportCsv();
    void properties();
    // Opens the document's file in the user's text editor (after the save question).
    void editInExternalEditor();
    // "Do you want to save the current file?" when there is something to lose. False when
    // the user said Yes and the save failed or was cancelled: the caller must then leave
    // the document alone, or the edits are lost.
    bool saveCurrent();

    // Reads a file (or the clipboard sentinel) into the document with the window's effects.
    void openFile(const QString &fileName);
    // Writes the document to fileName with the window's effects.
    bool writeFile(const QString &fileName);

    FilePropertiesDialog &filePropertiesDialog();

private:
    // In repository mode: folds the file into the repository and refreshes its names.
    void foldIntoRepository(const QString &fileName, bool updateFile);
    QString documentFolder() const;
    void makeStartDocument();

    CommandContext context_;
    QWidget *dialogParent_;
    std::unique_ptr<FilePropertiesDialog> filePropertiesDialog_;
};

// Starts editorPath with the file name as its one argument, exactly as it is. The launcher's
// errors show no message; false when the editor did not start.
bool editFile(Shell &shell, const QString &editorPath, const QString &fileName);

// ".xml" exactly (the Open and Save As dialogs) or in any case (command line, drops, recent).
bool hasXmlExtension(const QString &fileName, Qt::CaseSensitivity sensitivity);
