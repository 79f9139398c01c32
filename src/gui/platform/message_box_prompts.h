/*
 * Declares the UserPrompts implementation that shows each prompt as a modal Qt message box.
 */
#pragma once

#include "core/platform/user_prompts.h"

class QWidget;

// The editor's message boxes, owned by the main window.
class MessageBoxPrompts final : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget *parent) : parent_(parent) {}

    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    Answer confirmAll(const QString &text) override;
    void searchResults(const QString &text) override;

private:
    // Each box is created over this widget while it is shown; the prompts object does not own it.
    QWidget *parent_;
};
