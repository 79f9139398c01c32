// Entry point of the widget tests: one QApplication (offscreen) for the whole program.
#include "support/isolated_folders.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Folders under ~/.qttest, in each test's own home: the tests never touch the user's files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const IsolatedTestFolders folders;
    return RUN_ALL_TESTS();
}
