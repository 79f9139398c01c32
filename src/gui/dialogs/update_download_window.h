#pragma once

#include "core/net/update_checker.h"

#include <QDialog>

#include <functional>
#include <memory>

class NetworkFileCopy;
class QFile;

class QProgressBar;
class QPushButton;
class TransferPanel;

// What downloading and starting an installer needs beyond the advertised values.
struct UpdateInstallContext {
    Services services;       // prompts, shell and http
    UpdateSettings settings; // the proxy and the hash type
    // Closes the program's windows (the main window asks its save question); false when the
    // user kept them open, and the installer is then not started.
    std::function<bool()> closeProgram;
};

// "Download New Version": fetches the installer with progress, speed and times, and a Cancel
// that asks first. Modal to the program while it runs: nothing closes the program under it.
class UpdateDownloadWindow : public QDialog {
    Q_OBJECT
public:
    UpdateDownloadWindow(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent = nullptr);
    ~UpdateDownloadWindow() override;

    // Shows the window and starts downloading the installer; false at once when the location
    // names no file (said so), and nothing follows. Else finished() follows from the event
    // loop once the download was checked.
    bool start();
    // The downloaded installer after a successful download().
    QString targetFile() const { return target_.path(); }

    void reject() override;

signals:
    // Whether the installer came and was verified; when not (failed or cancelled) what the
    // download wrote is gone again.
    void finished(bool downloaded);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void transferUrl(const QString &url);
    void headed(const HttpResponse &head);
    void received(const HttpResponse &response);
    void transferNetworkPath(const QString &path);
    void copyBlock();
    void end(bool done);
    // Shows the expected size and enables Cancel; false when nothing is to come.
    bool beginTransfer(qint64 expected);
    void showReceived(qint64 received);
    void cancelDownload();

    UpdateInfo info_;
    UpdateInstallContext context_;
    InstallerTarget target_;
    TransferPanel *panel_ = nullptr;
    QProgressBar *progressBar_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    qint64 expected_ = 0;
    qint64 received_ = 0;
    bool downloading_ = false;
    HttpRequest request_;
    std::unique_ptr<HttpJob> job_;
    std::unique_ptr<HttpJob> retiredJob_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<NetworkFileCopy> copy_;
};

// Downloads the installer and, once it is checked, says the program will close, closes it
// and opens the installer with the desktop. Returns at once with the download window, which
// deletes itself when all is done; null when nothing was started.
UpdateDownloadWindow *downloadAndInstall(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent);
