/*
 * Records what a Progress is told, for tests to read: the last range, steps since it was set,
 * whether finish came, and each status text in order.
 */
#pragma once

#include "core/platform/progress.h"

#include <QStringList>

class RecordingProgress final : public Progress {
public:
    void setRange(int minimum, int maximum) override
    {
        this->minimum = minimum;
        this->maximum = maximum;
        steps = 0;
    }
    void step() override { ++steps; }
    void finish() override { finished = true; }
    void setStatusText(const QString &text) override { statusTexts.append(text); }

    int minimum = 0;
    int maximum = 0;
    int steps = 0;
    bool finished = false;
    QStringList statusTexts;
};
