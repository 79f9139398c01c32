#pragma once

#include "core/platform/clipboard.h"

// The desktop clipboard, plain text only.
class SystemClipboard final : public Clipboard {
public:
    bool hasText() const override;
    QString text() const override;
    void setText(const QString &text) override;
};
