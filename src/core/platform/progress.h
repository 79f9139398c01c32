#pragma once

#include <QString>

// Range and steps of a long operation (the main window's progress bar). Implementations
// throttle their own updates; callers may step once per node.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
    // Status text such as "Opening " + file name; empty clears it.
    virtual void setStatusText(const QString &text) = 0;
};

class NullProgress final : public Progress {
public:
    void setRange(int, int) override {}
    void step() override {}
    void finish() override {}
    void setStatusText(const QString &) override {}
};
