#include "gui/widgets/control_fonts.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ApplyDefaultFont, GivesWindowsThePlatformFont)
{
    QPushButton button;
    QPlainTextEdit edit;
    button.setFont(QFont(QStringLiteral("Serif"), 31));
    applyDefaultFont(&button);
    applyDefaultFont(&edit);
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(button.font(), general);
    EXPECT_EQ(edit.font(), general);
    QFont font(QStringLiteral("Serif"), 31);
    applyDefaultFont(font, DefaultFontKind::Text);
    EXPECT_EQ(font, defaultFont(DefaultFontKind::Text));
}
