#include "gui/widgets/control_fonts.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A window that had a font of its own gets the platform's, and its controls inherit it.
TEST(ApplyDefaultFont, ReplacesAWindowsOwnFontAndItsControlsInheritIt)
{
    const QFont own(QStringLiteral("Serif"), 31);
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    ASSERT_NE(own, general); // else the test could not fail

    QWidget window;
    window.setFont(own);
    auto *button = new QPushButton(&window);
    auto *edit = new QPlainTextEdit(&window);
    ASSERT_EQ(button->font(), own);
    applyDefaultFont(&window);
    EXPECT_EQ(window.font(), general);
    EXPECT_EQ(button->font(), general);
    EXPECT_EQ(edit->font(), general);

    QFont font = own;
    applyDefaultFont(font);
    EXPECT_EQ(font, general);
}
