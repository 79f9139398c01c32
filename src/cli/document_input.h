#pragma once

#include <QString>

struct CliContext;
class FingerprintDocument;
class UserPrompts;

// The editor's empty start document (by author), then input read into it as the editor
// opens a file: a fragment merges into that document. False, with the reader's message
// given to prompts, when input cannot be read.
bool openInput(FingerprintDocument &document, const QString &input, const QString &author, CliContext &context,
               UserPrompts &prompts);
