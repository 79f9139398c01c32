#include "gui/dialogs/update_download_window.h"

#include "core/net/network_path.h"
#include "core/net/transfer_texts.h"
#include "core/platform/internet.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"
#include "gui/widgets/control_fonts.h"
#include "gui/widgets/transfer_panel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What a server that announces no length is assumed to send.
constexpr qint64 kUnannouncedSize = 4194304;

} // namespace

UpdateDownloadWindow::UpdateDownloadWindow(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent)
    : QDialog(parent), info_(info), context_(context), target_(QString())
{
    setObjectName(QStringLiteral("UpdateDownloadWindow"));
    setWindowTitle(tr("Download New Version"));
    // The rest of the program waits: it shares the HTTP client and must not close under us.
    setWindowModality(Qt::ApplicationModal);
    applyDefaultFont(this, DefaultFontKind::Interface);

    panel_ = new TransferPanel(
        {tr("Elapsed Time :"), tr("Remaining Time :"), "FileLabel"},
        [this] {
            return std::pair{received_, expected_};
        },
        this);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    progressBar_->setValue(0);
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setDefault(true);
    cancelButton_->setEnabled(false);
    connect(cancelButton_, &QPushButton::clicked, this, &UpdateDownloadWindow::cancelDownload);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(progressBar_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

UpdateDownloadWindow::~UpdateDownloadWindow() = default;

bool UpdateDownloadWindow::start()
{
    if (downloading_)
        return false;
    const QString &location = info_.downloadFileUrl;
    // Only a bare name: an empty one or one with a path in it would write outside the folder.
    const QString name = sourceToFileName(location, *context_.services.prompts);
    if (name.isEmpty())
        return false;
    target_ = InstallerTarget(name);
    panel_->setFile(name);
    progressBar_->setValue(0);
    downloading_ = true;
    show();
    if (isUrl(location))
        transferUrl(location);
    else
        transferNetworkPath(location);
    return true;
}

void UpdateDownloadWindow::end(bool done)
{
    UserPrompts &prompts = *context_.services.prompts;
    job_.reset();
    copy_.reset();
    file_.reset();
    const bool started = expected_ > 0;
    // Cancel disabled before this point means the user cancelled.
    const bool cancelled = started && !cancelButton_->isEnabled();
    cancelButton_->setEnabled(false);
    panel_->stop();
    progressBar_->setValue(progressBar_->maximum());
    if (cancelled)
        done = false;

    bool reported = cancelled;
    if (done && info_.sha256Hash.trimmed().isEmpty()) {
        // Nothing to check it against: kept for the user to judge, never started.
        prompts.warning(tr("The downloaded file cannot be verified: the update information gives no SHA-256 "
                           "digest. It has not been started.\rIt was saved as \"%1\".")
                            .arg(QDir::toNativeSeparators(target_.path())));
        downloading_ = false;
        emit finished(false);
        return;
    }
    if (done && !installerMatches(target_.path(), info_, context_.settings.hashType)) {
        prompts.error(tr("The downloaded file is corrupted."));
        done = false;
        reported = true;
    }
    if (!done) {
        // The status line shows why; without a message the window would just vanish.
        if (!reported)
            prompts.error(tr("The update was not completed."));
        target_.discard();
    }
    downloading_ = false;
    emit finished(done);
}

// Ends from the event loop, as every transfer does, never inside start().
void UpdateDownloadWindow::transferUrl(const QString &url)
{
    HttpClient *http = context_.services.http;
    if (!http) {
        QMetaObject::invokeMethod(
            this, [this] { end(false); }, Qt::QueuedConnection);
        return;
    }
    request_ = context_.settings.request(url);
    panel_->setStatus(gettingFileInformationText());
    job_ = http->head(request_);
    connect(job_.get(), &HttpJob::finished, this, &UpdateDownloadWindow::headed);
    job_->start();
}

void UpdateDownloadWindow::headed(const HttpResponse &head)
{
    // Called from the job's own signal: it goes with the next one, or with the window.
    retiredJob_ = std::move(job_);
    if (head.outcome == HttpResponse::Outcome::Aborted) {
        end(false);
        return;
    }
    if (!head.completed()) {
        panel_->setStatus(head.failureText());
        end(false);
        return;
    }
    panel_->setStatus(downloadingFileText(request_.proxy));
    if (!beginTransfer(head.contentLength >= 0 ? head.contentLength : kUnannouncedSize)) {
        end(false);
        return;
    }
    file_ = std::make_unique<QFile>(target_.prepare());
    if (file_->fileName().isEmpty() || !file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        end(false);
        return;
    }
    job_ = context_.services.http->get(request_, *file_);
    connect(job_.get(), &HttpJob::progress, this, &UpdateDownloadWindow::showReceived);
    connect(job_.get(), &HttpJob::finished, this, &UpdateDownloadWindow::received);
    job_->start();
}

void UpdateDownloadWindow::received(const HttpResponse &response)
{
    retiredJob_ = std::move(job_);
    file_->close();
    const bool written = file_->error() == QFileDevice::NoError;
    if (response.outcome == HttpResponse::Outcome::Aborted) {
        end(false);
        return;
    }
    if (!response.completed()) {
        panel_->setStatus(response.failureText());
        end(false);
        return;
    }
    showReceived(response.received);
    end(written);
}

void UpdateDownloadWindow::transferNetworkPath(const QString &path)
{
    panel_->setStatus(downloadingFileText());
    const QString target = beginTransfer(std::max<qint64>(networkFileSize(path), 0)) ? target_.prepare() : QString();
    if (!target.isEmpty()) {
        copy_ = std::make_unique<NetworkFileCopy>(path, target);
        if (copy_->open() != NetworkCopy::Completed)
            copy_.reset();
    }
    // A block per turn of the event loop, so that Cancel is heard between blocks.
    QMetaObject::invokeMethod(this, &UpdateDownloadWindow::copyBlock, Qt::QueuedConnection);
}

void UpdateDownloadWindow::copyBlock()
{
    if (!copy_) {
        end(false);
        return;
    }
    NetworkCopy result = NetworkCopy::Completed;
    if (copy_->copyBlock(&result)) {
        end(result == NetworkCopy::Completed);
        return;
    }
    showReceived(copy_->copied());
    // Cancelled: the copy's partial file goes with it.
    if (!cancelButton_->isEnabled()) {
        end(false);
        return;
    }
    QMetaObject::invokeMethod(this, &UpdateDownloadWindow::copyBlock, Qt::QueuedConnection);
}

bool UpdateDownloadWindow::beginTransfer(qint64 expected)
{
    expected_ = expected;
    setBarBytes(progressBar_, 0, expected_);
    panel_->setTransfer(0, expected_);
    if (expected_ <= 0)
        return false;
    cancelButton_->setEnabled(true);
    panel_->start();
    return true;
}

void UpdateDownloadWindow::showReceived(qint64 received)
{
    received_ = received;
    if (expected_ <= 0)
        return;
    panel_->setTransfer(received_, expected_);
    setBarBytes(progressBar_, received_, expected_);
}

void UpdateDownloadWindow::cancelDownload()
{
    if (!cancelButton_->isEnabled() || !context_.services.prompts->confirm(tr("Do you want to cancel the download?")) ||
        !cancelButton_->isEnabled())
        return;
    if (job_)
        job_->abort();
    cancelButton_->setEnabled(false);
    panel_->stop();
    context_.services.prompts->error(tr("The update was not completed."));
}

void UpdateDownloadWindow::reject()
{
    // Escape while downloading means Cancel, not hiding a window that still works.
    if (downloading_)
        cancelDownload();
    else
        QDialog::reject();
}

void UpdateDownloadWindow::closeEvent(QCloseEvent *event)
{
    if (downloading_) {
        event->ignore();
        cancelDownload();
        return;
    }
    QDialog::closeEvent(event);
}

UpdateDownloadWindow *downloadAndInstall(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent)
{
    auto *window = new UpdateDownloadWindow(info, context, parent);
    QObject::connect(window, &UpdateDownloadWindow::finished, window, [window, context](bool downloaded) {
        if (!downloaded) {
            window->deleteLater();
            return;
        }
        context.services.prompts->information(
            UpdateDownloadWindow::tr("The application will close to start the update."));
        window->close();
        // The installer starts only once the program's windows are gone; a user who keeps the
        // document open keeps the program too.
        if (!context.closeProgram || !context.closeProgram()) {
            window->deleteLater();
            return;
        }
        // After the closed windows were taken down, from the event loop.
        QMetaObject::invokeMethod(
            window,
            [window, context] {
                shellOpen(*context.services.shell, window->targetFile());
                window->deleteLater();
            },
            Qt::QueuedConnection);
    });
    if (!window->start()) {
        delete window;
        return nullptr;
    }
    return window;
}
