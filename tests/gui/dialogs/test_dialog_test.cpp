#include "gui/dialogs/test_dialog.h"

#include "support/scripted_prompts.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// Up and Down in the weight and TTL edits step as the joined arrows do, within the range, from
// the number shown (brought into the range) or, without one, from the arrows' position.
TEST(TestDialogSpinEdits, UpAndDownStepWithinTheRange)
{
    struct Case {
        const char *edit;
        const char *before;
        int key;
        const char *after;
    };
    const Case cases[] = {
        {"WeightEdit", "5", Qt::Key_Up, "6"},      {"WeightEdit", "5", Qt::Key_Down, "4"},
        {"WeightEdit", "10", Qt::Key_Up, "10"},    {"WeightEdit", "0", Qt::Key_Down, "0"},
        {"WeightEdit", "99", Qt::Key_Up, "10"},    {"WeightEdit", "99", Qt::Key_Down, "9"},
        {"ICMPTTLEdit", "255", Qt::Key_Up, "255"}, {"ICMPTTLEdit", "2", Qt::Key_Down, "2"},
        {"ICMPTTLEdit", "1", Qt::Key_Up, "3"},     {"ICMPTTLEdit", "64", Qt::Key_Up, "65"},
    };
    ScriptedPrompts prompts;
    TestDialog dialog(Category::ICMP, prompts);
    dialog.setMode(DialogMode::Modify);
    dialog.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " " << c.before << " "
                                        << QKeySequence(c.key).toString().toStdString());
        auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(c.edit));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(QString::fromLatin1(c.before));
        QTest::keyClick(edit, Qt::Key(c.key));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
    }

    // An emptied TTL steps from where the arrows stood; a read-only edit does not step.
    auto *ttl = dialog.findChild<QLineEdit *>(QStringLiteral("ICMPTTLEdit"));
    ttl->setText(QStringLiteral("100"));
    QTest::keyClick(ttl, Qt::Key_Up);
    ttl->clear();
    QTest::keyClick(ttl, Qt::Key_Down);
    EXPECT_EQ(ttl->text(), QStringLiteral("100"));
    dialog.setMode(DialogMode::View);
    QTest::keyClick(ttl, Qt::Key_Up);
    EXPECT_EQ(ttl->text(), QStringLiteral("100"));
}

// The arrows beside an edit show no number of their own, not even a clipped part of one.
TEST(TestDialogSpinEdits, TheArrowBoxShowsOnlyArrows)
{
    ScriptedPrompts prompts;
    TestDialog dialog(Category::ICMP, prompts);
    dialog.setMode(DialogMode::Add);
    dialog.show();
    for (const char *name : {"WeightUpDown", "ICMPTTLUpDown"}) {
        SCOPED_TRACE(name);
        auto *arrows = dialog.findChild<QSpinBox *>(QString::fromLatin1(name));
        ASSERT_NE(arrows, nullptr);
        arrows->stepBy(1);
        const auto *text = arrows->findChild<QLineEdit *>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QString());
        EXPECT_LT(arrows->width(), arrows->sizeHint().height() * 2);
    }
}
