/*
 * Shows a transfer's file, speed, status, elapsed time, remaining time and byte count as a form of
 * plain-text labels. Callers set the file, status, transfer, speed and remaining texts directly.
 * start restarts an elapsed clock and a one-second timer. Each tick polls the progress callback
 * for bytes done and the total, then derives speed and remaining time from those and the whole
 * seconds elapsed. setBarBytes maps 64-bit byte counts onto a QProgressBar's int range.
 */
#include "gui/widgets/transfer_panel.h"

#include "core/net/transfer_texts.h"
#include "core/text/text_utils.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <climits>

namespace {

// This is the minimum width of every value label. It is also the least width used when shortening
// the file path.
constexpr int kValueWidth = 320;

} // namespace

TransferPanel::TransferPanel(const Captions &captions, std::function<std::pair<qint64, qint64>()> progress,
                             QWidget *parent)
    : QWidget(parent), progress_(std::move(progress))
{
    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setLabelAlignment(Qt::AlignRight);
    const auto addRow = [this, layout](const QString &caption, const char *name, const QString &initial) {
        auto *value = new QLabel(initial, this);
        value->setObjectName(QString::fromLatin1(name));
        // Server texts land here: never rich text.
        value->setTextFormat(Qt::PlainText);
        value->setMinimumWidth(kValueWidth);
        layout->addRow(caption, value);
        return value;
    };
    // The file label's object name comes from the captions, so each owner can name it differently.
    fileLabel_ = addRow(tr("File :"), captions.fileLabelName, QStringLiteral("-"));
    speedLabel_ = addRow(tr("Speed :"), "SpeedLabel", speedText(0, 0));
    statusLabel_ = addRow(tr("Status :"), "StatusLabel", downloadingFileText());
    elapsedTimeLabel_ = addRow(captions.elapsed, "ElapsedTimeLabel", durationText(0));
    remainingTimeLabel_ = addRow(captions.remaining, "RemainingTimeLabel", durationText(0));
    transferLabel_ = addRow(tr("Transfer :"), "TransferLabel", tr("0 KB of 0 KB"));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // One-second ticks match the whole-second arithmetic in tick.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TransferPanel::tick);
}

void TransferPanel::setFile(const QString &path)
{
    const QFontMetrics metrics(fileLabel_->font());
    // Before layout, the label can be narrower than it will be, so the path is shortened to at
    // least kValueWidth. The tool tip keeps the full path.
    const int width = std::max(fileLabel_->width(), kValueWidth);
    fileLabel_->setText(compactPathText(path, width, EllipsisKind::Path,
                                        [&metrics](const QString &text) { return metrics.horizontalAdvance(text); }));
    fileLabel_->setToolTip(path);
}

void TransferPanel::setStatus(const QString &text)
{
    statusLabel_->setText(text);
}

void TransferPanel::setTransfer(qint64 position, qint64 maximum)
{
    transferLabel_->setText(transferText(position, maximum));
}

void TransferPanel::setSpeed(const QString &text)
{
    speedLabel_->setText(text);
}

void TransferPanel::setRemaining(const QString &text)
{
    remainingTimeLabel_->setText(text);
}

void TransferPanel::start()
{
    // The clock restarts on every start, so elapsed time counts from the latest start. stop only
    // halts the timer, which freezes the labels.
    clock_.start();
    timer_->start();
}

void TransferPanel::stop()
{
    timer_->stop();
}

bool TransferPanel::isTiming() const
{
    return timer_->isActive();
}

void TransferPanel::tick()
{
    // Seconds are truncated, so 1999 ms counts as 1.
    const qint64 seconds = clock_.elapsed() / 1000;
    const auto [position, maximum] = progress_();
    speedLabel_->setText(speedText(position, seconds));
    elapsedTimeLabel_->setText(durationText(seconds));
    // Until any bytes have arrived, the remaining-time label keeps its previous text instead of an
    // estimate from zero.
    if (position > 0)
        remainingTimeLabel_->setText(durationText(remainingSeconds(position, maximum, seconds)));
}

void setBarBytes(QProgressBar *bar, qint64 position, qint64 maximum)
{
    // Totals beyond INT_MAX are counted in KiB. For example, 3221225472 bytes gives a maximum of
    // 3145728. A zero or negative total still gives a maximum of 1, and the value is clamped into
    // 0..maximum.
    const qint64 scale = maximum > INT_MAX ? 1024 : 1;
    bar->setMaximum(int(std::max<qint64>(maximum / scale, 1)));
    bar->setValue(int(std::clamp<qint64>(position / scale, 0, bar->maximum())));
}
