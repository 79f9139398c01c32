#pragma once

#include "core/platform/clipboard.h"

// The clipboard of the tests: plain text in memory; a null text is an empty clipboard.
class MemoryClipboard final : public Clipboard {
public:
    bool hasText() const override { return !content.isNull(); }
    QString text() const override { return content; }
    void setText(const QString &text) override { content = text; }
    QString content;
};
