/*
 * Writes one prompt message per call and flushes at once, so it appears before any later output.
 */
#include "cli/stderr_prompts.h"

void StderrPrompts::write(const QString &text)
{
    if (lineBreaks_ == LineBreaks::Keep)
        stream_ << QStringLiteral("tessaly-cli: ") << QString(text).replace(u'\r', u'\n') << '\n';
    else
        stream_ << message(text) << '\n';
    stream_.flush();
}
