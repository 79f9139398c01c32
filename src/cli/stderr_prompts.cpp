#include "cli/stderr_prompts.h"

void StderrPrompts::write(const QString &text)
{
    stream_ << oneLine(text) << '\n';
    stream_.flush();
}
