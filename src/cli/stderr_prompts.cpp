#include "cli/stderr_prompts.h"

void StderrPrompts::write(const QString &text)
{
    stream_ << message(text) << '\n';
    stream_.flush();
}
