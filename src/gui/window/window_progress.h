#pragma once

#include "core/platform/progress.h"

class QLabel;
class QProgressBar;

// The main window's progress bar and status text. Repaints about a hundred times per
// operation, not once per step.
class WindowProgress final : public Progress {
public:
    WindowProgress(QProgressBar *bar, QLabel *status) : bar_(bar), status_(status) {}

    void setRange(int minimum, int maximum) override;
    void step() override;
    void finish() override;
    void setStatusText(const QString &text) override;

private:
    QProgressBar *bar_;
    QLabel *status_;
    qint64 value_ = 0;
    qint64 shown_ = 0;
    qint64 stride_ = 1;
};
