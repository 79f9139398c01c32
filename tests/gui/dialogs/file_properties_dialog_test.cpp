#include "gui/dialogs/file_properties_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

#include <gtest/gtest.h>

// The fifteen datasets once stood in one tall column beside the fields, leaving a large
// empty area under them: they now fill a grid under the fields.
TEST(FilePropertiesDialog, DatasetsFillAGridUnderTheFields)
{
    FilePropertiesDialog dialog;
    dialog.show();
    const auto *box = dialog.findChild<QGroupBox *>(QStringLiteral("DatasetRadioGroup"));
    const auto *lastField = dialog.findChild<QLineEdit *>(QStringLiteral("LastEditedWithEdit"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(lastField, nullptr);
    EXPECT_GE(box->geometry().top(), lastField->geometry().bottom());

    QSet<int> columns;
    const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>();
    EXPECT_EQ(buttons.size(), 15);
    for (const QRadioButton *button : buttons)
        columns.insert(button->x());
    EXPECT_EQ(columns.size(), 3);
}
