#pragma once

#include "core/platform/user_prompts.h"

#include <QTextStream>

// The command-line tool's message boxes: each message is one line on the error stream, after
// the program's name as GNU tools do. Nobody is there to answer, so questions are written
// and answered No.
class StderrPrompts final : public UserPrompts {
public:
    // Keep: a message's second line stays a line of its own (the update names each failed
    // file on a line).
    enum class LineBreaks { Join, Keep };

    explicit StderrPrompts(QTextStream &stream, LineBreaks lineBreaks = LineBreaks::Join)
        : stream_(stream), lineBreaks_(lineBreaks)
    {
    }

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

    // The line for a box's text: its second line is joined with a carriage return, which on
    // a terminal becomes a blank.
    static QString message(QString text) { return QStringLiteral("tessaly-cli: ") + text.replace(u'\r', u' '); }

private:
    void write(const QString &text);

    QTextStream &stream_;
    LineBreaks lineBreaks_;
};
