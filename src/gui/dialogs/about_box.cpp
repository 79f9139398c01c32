/*
 * Builds an about dialog: a rich-text label with the program's version, the Qt version it runs on
 * and was built with, the operating system and CPU architecture, the memory the process uses and a
 * licence link, above a single OK button that accepts.
 */
#include "gui/dialogs/about_box.h"

#include "core/platform/process_memory.h"
#include "core/platform/program_info.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Tessaly"));

    const qint64 memory = memoryInUseBytes();
    // A negative byte count means the size could not be read; otherwise it is shown with one
    // decimal in powers of 1024, so 1572864 bytes reads as 1.5 MB.
    const QString memoryText =
        memory < 0 ? tr("unknown") : QLocale().formattedDataSize(memory, 1, QLocale::DataSizeTraditionalFormat);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("AboutText"));
    text->setTextFormat(Qt::RichText);
    // Lets the licence link open in the system browser without a handler of its own.
    text->setOpenExternalLinks(true);
    text->setText(tr("<h2>Tessaly %1</h2>"
                     "<p>An editor for XML files of network fingerprints.</p>"
                     "<p>Qt %2 (built with %3)<br>%4, %5<br>Memory in use: %6</p>"
                     "<p>Licence: <a href=\"%7\">%8</a></p>")
                      .arg(QStringLiteral(TESSALY_VERSION), QString::fromLatin1(qVersion()),
                           QStringLiteral(QT_VERSION_STR), QSysInfo::prettyProductName(),
                           QSysInfo::currentCpuArchitecture(), memoryText, QString::fromLatin1(kLicenceUrl),
                           QString::fromLatin1(kLicenceName)));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Holds the dialog at the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
