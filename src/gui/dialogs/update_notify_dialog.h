#pragma once

#include "gui/dialogs/update_download_window.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "New Version Available": the release notes of the advertised version, its installer to
// download and its web page.
class UpdateNotifyDialog : public QDialog {
    Q_OBJECT
public:
    UpdateNotifyDialog(const UpdateOffer &offer, const UpdateInstallContext &context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void downloadClicked();
    void openWebPageClicked();

    UpdateOffer offer_;
    UpdateInstallContext context_;
    QPlainTextEdit *readmeMemo_ = nullptr;
    QPushButton *downloadButton_ = nullptr;
};
