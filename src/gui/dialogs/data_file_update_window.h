#pragma once

#include "core/net/data_file_update.h"

#include <QDialog>

#include <memory>

class QProgressBar;
class QPushButton;
class TransferPanel;

// "Update Data Files": shows what the data-file update reports, with a bar for the current
// file and one for all files, and offers Cancel while the files are fetched. Not modal: the
// main window stays usable during the update.
class DataFileUpdateWindow : public QDialog, private DataFileUpdateView {
    Q_OBJECT
public:
    explicit DataFileUpdateWindow(UserPrompts &prompts, QWidget *parent = nullptr);
    ~DataFileUpdateWindow() override;

    // Starts the update and returns; finished() follows once it has ended and its outcome
    // message was shown. The window stays open for the caller to close.
    void start(const DataFileUpdateSettings &settings, const Services &services, DefinitionFiles *definitionFiles);
    // Cancels the running update without a question (the main window is closing).
    void cancelQuietly();

signals:
    void finished(const DataFileUpdateOutcome &outcome);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFile(const QString &file) override;
    void showStatus(const QString &text) override;
    void showProgress(const DataFileProgress &progress, bool withTransferText) override;
    void showConverting() override;
    void blockCopied() override {}
    void showCancellable(bool cancellable) override;

    void askToCancel();
    void ended(const DataFileUpdateOutcome &outcome);
    void setBusyCursor(bool busy);

    UserPrompts &prompts_;
    TransferPanel *panel_ = nullptr;
    QProgressBar *fileBar_ = nullptr;
    QProgressBar *overallBar_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    DataFileProgress progress_;
    std::unique_ptr<DataFileUpdate> update_;
    bool busyCursor_ = false;
};
