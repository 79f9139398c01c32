// Entry point of the core tests: a QCoreApplication, so queued events and Qt's paths work
// as they do in the programs.
#include "support/isolated_folders.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const IsolatedTestFolders folders;
    return RUN_ALL_TESTS();
}
