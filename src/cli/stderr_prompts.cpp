#include "cli/stderr_prompts.h"

void StderrPrompts::write(const QString &text)
{
    stream_ << OneLine(text) << '\n';
    stream_.flush();
}
