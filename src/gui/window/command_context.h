#pragma once

#include <QString>
#include <QStringList>

class FingerprintDocument;
struct Options;
struct Services;

// What the window shows around a command. The main window implements it; tests record the
// calls, so a command runs without a window.
class WindowCallbacks {
public:
    virtual ~WindowCallbacks() = default;

    // Caption, status text and the commands that follow the document.
    virtual void updateStatusBar() = 0;
    // The Find command follows the number of fingerprints after an open.
    virtual void updateFindEnabled() = 0;
    // Refills the test pane for the document's category (no fingerprint selected).
    virtual void rebuildTestPane() = 0;
    // After an open: the list shows the sort the reader made and takes the focus.
    virtual void showOpenedDocument() = 0;

    virtual void addRecentFile(const QString &fileName) = 0;
    virtual void removeRecentFile(const QString &fileName) = 0;

    // Busy cursor (and a disabled toolbar) around a long operation.
    virtual void beginLongOperation(bool disableToolbar) = 0;
    virtual void endLongOperation() = 0;

    // The repository's fingerprint names after an update, for "Paste Fingerprint From
    // Repository".
    virtual void repositoryNamesChanged(const QStringList &names) { Q_UNUSED(names); }
};

// Everything a window command works on: the document, the seams, the options and the window's
// callbacks. The referenced objects outlive the command.
struct CommandContext {
    FingerprintDocument &document;
    const Services &services;
    const Options &options;
    WindowCallbacks &window;
    // The Open dialog's folder while the document has no file of its own.
    const QString &commonDefFilesPath;
};
