/*
 * Builds the "New Version Available" window for one offer: the release notes in a read-only memo,
 * plus buttons that hand the advertised installer to the download flow or open the version's web
 * page through the shell in the install context. The dialog keeps its own copies of the offer and
 * the context, so it needs nothing from its caller after construction. OK only accepts.
 */
#include "gui/dialogs/update_notify_dialog.h"

#include "core/platform/shell.h"
#include "gui/widgets/control_fonts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

UpdateNotifyDialog::UpdateNotifyDialog(const UpdateOffer &offer, const UpdateInstallContext &context, QWidget *parent)
    : QDialog(parent), offer_(offer), context_(context)
{
    setObjectName(QStringLiteral("UpdateNotifyDialog"));
    setWindowTitle(tr("New Version Available"));
    applyDefaultFont(this, DefaultFontKind::Interface);

    readmeMemo_ = new QPlainTextEdit(this);
    readmeMemo_->setObjectName(QStringLiteral("ReadmeMemo"));
    readmeMemo_->setReadOnly(true);
    readmeMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    readmeMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyDefaultFont(readmeMemo_, DefaultFontKind::Text);
    readmeMemo_->setPlainText(offer_.releaseNotes);

    downloadButton_ = new QPushButton(tr("Download"), this);
    downloadButton_->setObjectName(QStringLiteral("DownloadButton"));
    // Download is only offered when the offer names an installer location, so downloadClicked is
    // not reached from the button with an empty one.
    downloadButton_->setEnabled(!offer_.info.downloadFileUrl.isEmpty());
    auto *webPageButton = new QPushButton(tr("Open Web Page"), this);
    webPageButton->setObjectName(QStringLiteral("OpenWebPageButton"));
    webPageButton->setEnabled(!offer_.info.updatePageUrl.isEmpty());
    auto *okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    connect(downloadButton_, &QPushButton::clicked, this, &UpdateNotifyDialog::downloadClicked);
    connect(webPageButton, &QPushButton::clicked, this, &UpdateNotifyDialog::openWebPageClicked);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(downloadButton_);
    buttons->addWidget(webPageButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(readmeMemo_, 1);
    layout->addLayout(buttons);
    resize(560, 380);
}

void UpdateNotifyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base show so the geometry is final, then centres the window on the available
    // area of the screen it appeared on. With no screen, the window stays where Qt put it.
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void UpdateNotifyDialog::downloadClicked()
{
    // The notify window goes first; the download window takes its place.
    accept();
    // The download window is parented to this dialog's parent, not to the dialog that was just
    // accepted. The returned window is not kept here: per its declaration it deletes itself when
    // done, and a null result has already been reported to the user.
    downloadAndInstall(offer_.info, context_, parentWidget());
}

void UpdateNotifyDialog::openWebPageClicked()
{
    // The button is enabled only for a non-empty page URL.
    shellOpen(*context_.services.shell, offer_.info.updatePageUrl);
}
