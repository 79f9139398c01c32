/*
 * A non-modal window that serves as the view of a DataFileUpdate: the update calls the private
 * show* overrides, which send the file name, status, speed and remaining time to a TransferPanel
 * and byte counts to two progress bars. start creates the update once, with this window as its
 * view, and ended hands the object to deleteLater when its finished signal fires, then re-emits
 * the outcome. While an update object exists, Cancel, Escape and closing the window all lead to
 * askToCancel. A wait cursor is pushed at start and popped at the end, on cancel or on
 * destruction; busyCursor_ keeps each push matched by one restore.
 */
#include "gui/dialogs/data_file_update_window.h"

#include "core/net/transfer_texts.h"
#include "core/platform/user_prompts.h"
#include "gui/widgets/control_fonts.h"
#include "gui/widgets/transfer_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QProgressBar *makeBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    // A range of 0 to 0 would make a busy indicator; an empty bar shows until there is one.
    bar->setMaximum(1);
    bar->setValue(0);
    return bar;
}

} // namespace

DataFileUpdateWindow::DataFileUpdateWindow(UserPrompts &prompts, QWidget *parent) : QDialog(parent), prompts_(prompts)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Update Data Files"));
    setModal(false);
    applyDefaultFont(this, DefaultFontKind::Interface);

    // The panel pulls the overall byte position and maximum from progress_ whenever it needs them,
    // so showProgress must keep progress_ current.
    panel_ = new TransferPanel(
        {tr("Elapsed time :"), tr("Remaining time :"), "ZulFileLabel"},
        [this] { return std::pair(progress_.overallPosition, progress_.overallMaximum); }, this);
    fileBar_ = makeBar("ProgressBar1", this);
    overallBar_ = makeBar("ProgressBar2", this);
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    // Stays disabled until the update reports through showCancellable that it may be cancelled.
    cancelButton_->setEnabled(false);
    connect(cancelButton_, &QPushButton::clicked, this, &DataFileUpdateWindow::askToCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(fileBar_);
    layout->addWidget(overallBar_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

DataFileUpdateWindow::~DataFileUpdateWindow()
{
    setBusyCursor(false);
}

void DataFileUpdateWindow::start(const DataFileUpdateSettings &settings, const Services &services,
                                 DefinitionFiles *definitionFiles)
{
    // A second start while an update object still exists does nothing.
    if (update_)
        return;
    setBusyCursor(true);
    panel_->start();
    // The window passes itself as the update's view through its private base.
    update_ = std::make_unique<DataFileUpdate>(settings, services, static_cast<DataFileUpdateView &>(*this));
    update_->setDefinitionFiles(definitionFiles);
    connect(update_.get(), &DataFileUpdate::finished, this, &DataFileUpdateWindow::ended);
    update_->start();
}

void DataFileUpdateWindow::ended(const DataFileUpdateOutcome &outcome)
{
    panel_->stop();
    setBusyCursor(false);
    // Called from the update's own signal: it goes once that has returned.
    update_.release()->deleteLater();
    emit finished(outcome);
}

void DataFileUpdateWindow::cancelQuietly()
{
    // Nothing to cancel when there is no update or it has stopped running.
    if (!update_ || !update_->isRunning())
        return;
    update_->cancel();
    cancelButton_->setEnabled(false);
    panel_->stop();
}

void DataFileUpdateWindow::askToCancel()
{
    // The state is checked again after the question, because the update may have ended while the
    // prompt was shown.
    if (!update_ || !update_->isRunning() || !prompts_.confirm(tr("Do you want to cancel the download?")) || !update_ ||
        !update_->isRunning())
        return;
    cancelQuietly();
    prompts_.error(tr("The update was not completed."));
    // The update object stays until it reports finished; only the cursor and the window go now.
    setBusyCursor(false);
    hide();
}

void DataFileUpdateWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window is cancelling it; the update ends on its own once it converts.
    if (update_) {
        // While an update exists the window stays open; if Cancel is disabled, as during
        // conversion, the close request is dropped.
        event->ignore();
        if (cancelButton_->isEnabled())
            askToCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void DataFileUpdateWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close(), and so through closeEvent's checks, instead of the dialog's
        // reject.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DataFileUpdateWindow::showFile(const QString &file)
{
    panel_->setFile(file);
}

void DataFileUpdateWindow::showStatus(const QString &text)
{
    panel_->setStatus(text);
}

void DataFileUpdateWindow::showProgress(const DataFileProgress &progress, bool withTransferText)
{
    // Stored for the panel's callback, which reads the overall position and maximum from it.
    progress_ = progress;
    if (withTransferText)
        panel_->setTransfer(progress.overallPosition, progress.overallMaximum);
    setBarBytes(fileBar_, progress.filePosition, progress.fileMaximum);
    setBarBytes(overallBar_, progress.overallPosition, progress.overallMaximum);
}

void DataFileUpdateWindow::showConverting()
{
    // During conversion no bytes move, so speed and remaining time are shown for zero.
    panel_->setSpeed(speedText(0, 0));
    panel_->setRemaining(durationText(0));
}

void DataFileUpdateWindow::showCancellable(bool cancellable)
{
    cancelButton_->setEnabled(cancellable);
    if (!cancellable)
        panel_->stop();
}

void DataFileUpdateWindow::setBusyCursor(bool busy)
{
    // Repeated calls with the same state do nothing, so the override cursor is pushed and restored
    // in pairs and the destructor's call is harmless.
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
