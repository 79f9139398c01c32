#include "gui/window/window_progress.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

void WindowProgress::setRange(int minimum, int maximum)
{
    // Before the window is shown (a file opened at start-up) the bar gets the widest range.
    if (!bar_->window()->isVisible())
        maximum = std::numeric_limits<int>::max();
    // An empty range (New clears the bar with one) would make Qt's busy animation: keep a
    // still, empty bar instead.
    bar_->setRange(minimum, std::max(minimum + 1, maximum));
    bar_->setValue(minimum);
    value_ = shown_ = minimum;
    stride_ = std::max<qint64>(1, (qint64(maximum) - minimum) / 100);
}

void WindowProgress::step()
{
    ++value_;
    if (value_ - shown_ < stride_)
        return;
    shown_ = value_;
    bar_->setValue(int(std::min<qint64>(value_, bar_->maximum())));
    bar_->repaint();
}

void WindowProgress::finish()
{
    bar_->setValue(bar_->maximum());
}

void WindowProgress::setStatusText(const QString &text)
{
    status_->setText(text);
    status_->repaint();
}
