/*
 * Gives the main window its object name, title and an 800 by 600 size.
 */
#include "app/main_window.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tessaly"));
    resize(800, 600);
}
