/*
 * Checks that the open and save dialogs from QtFileDialogs open at no less than 800 by 500 pixels.
 */
#include "gui/platform/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

// Qt's own dialog once opened so small that its columns were cut.
TEST(QtFileDialogs, OpenLargeEnoughForTheirColumns)
{
    QtFileDialogs dialogs;
    for (const bool save : {false, true}) {
        QSize shown;
        // A zero-delay timer fires once the modal dialog's own event loop is running; it records
        // the dialog's size and rejects it, so the call returns an empty name.
        QTimer::singleShot(0, [&shown] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                shown = dialog->size();
                dialog->reject();
            }
        });
        FileDialogRequest request;
        request.title = QStringLiteral("Open");
        const QString chosen = save ? dialogs.saveFileName(request) : dialogs.openFileName(request);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_GE(shown.width(), 800);
        EXPECT_GE(shown.height(), 500);
    }
}
