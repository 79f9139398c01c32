/*
 * Checks that the main window shows, stays visible after pending events are processed, and closes
 * on request.
 */
#include "app/main_window.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(MainWindow, StartsAndCloses)
{
    MainWindow window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
