#pragma once

#include "core/platform/user_prompts.h"

#include <QTextStream>

// The command-line tool's message boxes: each message is one line on the error stream.
// Nobody is there to answer, so questions are written and answered No.
class StderrPrompts final : public UserPrompts {
public:
    explicit StderrPrompts(QTextStream &stream) : stream_(stream) {}

    void error(const QString &text) override { write(text); }
    void warning(const QString &text) override { write(text); }
    void information(const QString &text) override { write(text); }
    bool confirm(const QString &text) override
    {
        write(text);
        return false;
    }
    Answer confirmAll(const QString &text) override
    {
        write(text);
        return Answer::No;
    }
    void searchResults(const QString &text) override { write(text); }

    // A box's second line is joined with a carriage return; on a terminal it becomes a blank.
    static QString oneLine(QString text) { return text.replace(u'\r', u' '); }

private:
    void write(const QString &text);

    QTextStream &stream_;
};
