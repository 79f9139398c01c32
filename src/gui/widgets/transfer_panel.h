#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// The rows every transfer window shows: "File :", "Speed :", "Status :", the elapsed and
// remaining times and "Transfer :", each a caption and a value label. While running, a
// one-second timer shows the average speed, the elapsed time and the time left from the
// byte counts the window reports.
class TransferPanel : public QWidget {
    Q_OBJECT
public:
    struct Captions {
        QString elapsed;           // "Elapsed time :" or "Elapsed Time :"
        QString remaining;         // "Remaining time :" or "Remaining Time :"
        const char *fileLabelName; // the file value label's object name
    };
    // progress gives the bytes done and the bytes expected, read on every tick.
    TransferPanel(const Captions &captions, std::function<std::pair<qint64, qint64>()> progress,
                  QWidget *parent = nullptr);

    // The path or URL, shortened with an ellipsis in the middle to the label's width.
    void setFile(const QString &path);
    void setStatus(const QString &text);
    void setTransfer(qint64 position, qint64 maximum);
    void setSpeed(const QString &text);
    void setRemaining(const QString &text);

    // Starts the clock and the one-second timer; stop() freezes the texts.
    void start();
    void stop();
    bool isTiming() const;

    QLabel *fileLabel() const { return fileLabel_; }
    QLabel *statusLabel() const { return statusLabel_; }

private:
    void tick();

    std::function<std::pair<qint64, qint64>()> progress_;
    QLabel *fileLabel_ = nullptr;
    QLabel *speedLabel_ = nullptr;
    QLabel *statusLabel_ = nullptr;
    QLabel *elapsedTimeLabel_ = nullptr;
    QLabel *remainingTimeLabel_ = nullptr;
    QLabel *transferLabel_ = nullptr;
    QTimer *timer_ = nullptr;
    QElapsedTimer clock_;
};

// Shows bytes on a bar: past its integer range it counts kilobytes, and a count past the
// maximum (a server sending more than it announced) keeps the bar full.
void setBarBytes(QProgressBar *bar, qint64 position, qint64 maximum);
