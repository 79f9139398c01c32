/*
 * The interface through which plain text is read from and written to the clipboard.
 */
#pragma once

#include <QString>

// Plain-text clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool hasText() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};
