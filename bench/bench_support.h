/*
 * Implements the prompt, shell and clipboard interfaces with versions that print, decline or do
 * nothing, so benchmarks can build services with no user present. millis() times one synchronous
 * call of a callable.
 */
#pragma once

// What the benchmark programs share: seams that do nothing and a stopwatch.
#include "core/platform/clipboard.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"

#include <QElapsedTimer>

#include <cstdio>

// Errors and search results go to stderr; questions are answered No.
class StderrOnlyPrompts final : public UserPrompts {
public:
    // Errors and search results are printed with a trailing newline; warnings and information are
    // dropped.
    void error(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void warning(const QString &) override {}
    void information(const QString &) override {}
    // Every question is declined, so no code path that needs a Yes runs.
    bool confirm(const QString &) override { return false; }
    Answer confirmAll(const QString &) override { return Answer::No; }
    void searchResults(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

class NoShell final : public Shell {
public:
    bool open(const QString &) override { return false; }
    // A default-constructed LaunchResult is returned without starting anything.
    LaunchResult startProgram(const ProgramLaunch &) override { return {}; }
    bool composeMail(const QString &, const QString &, const QString &) override { return false; }
};

class NoClipboard final : public Clipboard {
public:
    bool hasText() const override { return false; }
    QString text() const override { return {}; }
    void setText(const QString &) override {}
};

// Runs the callable once on the calling thread and returns wall time in milliseconds from the
// nanosecond count, e.g. 2,500,000 ns gives 2.5.
template <typename F> double millis(F &&run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}
