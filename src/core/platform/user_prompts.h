#pragma once

#include <QString>

// The message boxes of the program. Core code reports through this interface only, so the
// editor shows boxes, the command-line tool writes to stderr and tests script the answers.
class UserPrompts {
public:
    enum class Answer { Yes, No, NoToAll, YesToAll };

    virtual ~UserPrompts() = default;

    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // Yes/No/No to All/Yes to All question.
    virtual Answer confirmAll(const QString &text) = 0;
    // The list view's "Search Results" box: OK only, no icon.
    virtual void searchResults(const QString &text) = 0;
};
