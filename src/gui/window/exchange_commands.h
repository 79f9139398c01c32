#pragma once

#include "gui/window/command_context.h"

#include <QObject>
#include <QString>

#include <functional>

// One fingerprint leaving the editor (clipboard, export file, mail) and coming back from the
// clipboard or the repository. Rows are rows of the fingerprint list, which are the
// document's order.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    // openFile reads a file, or the clipboard sentinel, with the window's effects.
    ExchangeCommands(const CommandContext &context, std::function<void(const QString &)> openFile);

    // Whether the clipboard holds something worth pasting.
    bool clipboardHoldsFingerprint() const;

    void copyToClipboard(int row);
    void pasteFromClipboard();
    void exportFingerprint(int row);
    void mailFingerprint(int row);
    // One entry of "Paste Fingerprint From Repository".
    void pasteFromRepository(const QString &name);

private:
    CommandContext context_;
    std::function<void(const QString &)> openFile_;
};
