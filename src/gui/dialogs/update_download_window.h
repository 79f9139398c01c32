#pragma once

#include "core/net/update_checker.h"

#include <QDialog>

#include <functional>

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
// that asks first. Modal to the program while it runs, so nothing else uses the HTTP client.
class UpdateDownloadWindow : public QDialog {
    Q_OBJECT
public:
    UpdateDownloadWindow(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent = nullptr);

    // Downloads and checks the installer; false when it failed or was cancelled, and what it
    // wrote is then gone again.
    bool download();
    // The downloaded installer after a successful download().
    QString targetFile() const { return target_.path(); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool transferUrl(const QString &url);
    bool transferNetworkPath(const QString &path);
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
};

// Downloads the installer and, once it is checked, says the program will close, closes it
// and opens the installer with the desktop.
void downloadAndInstall(const UpdateInfo &info, const UpdateInstallContext &context, QWidget *parent);
