#pragma once

#include "core/platform/user_prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records every message and answers questions from a queue. A question without a queued
// answer fails the test, so a prompt nobody expected never passes unnoticed.
class ScriptedPrompts final : public UserPrompts {
public:
    struct Message {
        QString kind; // "error", "warning", "information", "confirm", "confirmAll", "searchResults"
        QString text;
        friend bool operator==(const Message &, const Message &) = default;
    };

    void queueAnswer(Answer answer) { answers_.append(answer); }

    void error(const QString &text) override { messages_.append({QStringLiteral("error"), text}); }
    void warning(const QString &text) override { messages_.append({QStringLiteral("warning"), text}); }
    void information(const QString &text) override { messages_.append({QStringLiteral("information"), text}); }
    bool confirm(const QString &text) override;
    Answer confirmAll(const QString &text) override;
    void searchResults(const QString &text) override { messages_.append({QStringLiteral("searchResults"), text}); }

    const QList<Message> &messages() const { return messages_; }
    QStringList texts() const;
    // The texts of one kind of message.
    QStringList texts(const QString &kind) const;
    int pendingAnswers() const { return int(answers_.size()); }

private:
    Answer nextAnswer(const QString &kind, const QString &text);

    QList<Message> messages_;
    QList<Answer> answers_;
};
