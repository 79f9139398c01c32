/*
 * Answers a test's prompts from a queue the test fills. Each confirm or confirmAll logs its kind
 * and text, then takes the next queued answer. An unexpected question fails the test and gets No.
 * texts returns the logged texts, optionally only those of one kind.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

UserPrompts::Answer ScriptedPrompts::nextAnswer(const QString &kind, const QString &text)
{
    messages_.append({kind, text});
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::No;
    }
    return answers_.takeFirst();
}

bool ScriptedPrompts::confirm(const QString &text)
{
    // Any answer other than Yes counts as a refusal.
    return nextAnswer(QStringLiteral("confirm"), text) == Answer::Yes;
}

UserPrompts::Answer ScriptedPrompts::confirmAll(const QString &text)
{
    return nextAnswer(QStringLiteral("confirmAll"), text);
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const Message &message : messages_)
        result.append(message.text);
    return result;
}

QStringList ScriptedPrompts::texts(const QString &kind) const
{
    QStringList result;
    for (const Message &message : messages_) {
        if (message.kind == kind)
            result.append(message.text);
    }
    return result;
}
