/*
 * Tests ListView over a StringTableModel: header clicks and sort calls, the arrows the header
 * paints, column replacement, custom sort and find hooks, and the find box. The fixture's show
 * builds the model under a fatal QAbstractItemModelTester, attaches it and the scripted prompts to
 * the view, and shows the view, so every test starts from a laid-out view. arrows() reads the
 * arrows from a grab of the header and checks each one against sortArrow, so each call both
 * reports and checks the painted state. Prompts record every message the view shows, which lets
 * the find tests check "not found" and "no more" texts.
 */
#include "gui/widgets/list_view.h"
#include "support/document_texts.h"
#include "support/scripted_prompts.h"
#include "support/string_table_model.h"
#include "support/test_environment.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Arrow = ListView::SortArrow;

class ListViewTest : public ::testing::Test {
protected:
    // The tester checks the model's consistency on every change and stops the test at the first
    // violation; processEvents lets layout and painting settle before tests click or grab the
    // header.
    void show(QStringList captions, std::vector<QStringList> rows, std::vector<int> widths = {})
    {
        model_ = std::make_unique<StringTableModel>(std::move(captions), std::move(rows), std::move(widths));
        tester_ = std::make_unique<QAbstractItemModelTester>(model_.get(),
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
        view_.setModel(model_.get());
        view_.setPrompts(&prompts_);
        view_.resize(600, 300);
        view_.show();
        QApplication::processEvents();
    }
    void clickHeader(int column)
    {
        QHeaderView *header = view_.header();
        // Clicks in the middle of the column's header section, as a user would.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void select(int row)
    {
        view_.selectionModel()->select(model_->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QString selectedText() const
    {
        // A negative row means nothing is selected, which gives an empty string.
        const int row = view_.firstSelectedRow();
        return row < 0 ? QString() : model_->column(0).value(row);
    }
    // The arrows as the header paints them, checked against the state it reports.
    std::vector<Arrow> arrows() const
    {
        const QImage image = view_.header()->grab().toImage();
        // Only pixels of exactly this colour count as arrow pixels.
        const QRgb grey = qRgb(0xAC, 0xA8, 0x99);
        std::vector<Arrow> result;
        for (int column = 0; column < model_->columnCount(); ++column) {
            const int left = view_.header()->sectionViewportPosition(column);
            // top is the first row holding arrow pixels, topWidth how many of them that row has,
            // pixels the total over the section.
            int top = -1, topWidth = 0, pixels = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = left; x < left + view_.header()->sectionSize(column); ++x) {
                    if (image.pixel(x, y) != grey)
                        continue;
                    ++pixels;
                    if (top < 0)
                        top = y;
                    if (y == top)
                        ++topWidth;
                }
            }
            // An arrow whose top row is one pixel wide points up, a wider top row means it points
            // down; no pixels means no arrow.
            const Arrow drawn = pixels == 0 ? Arrow::None : (topWidth == 1 ? Arrow::Up : Arrow::Down);
            // An arrow is always exactly 25 pixels, which catches a clipped arrow or two arrows in
            // one section.
            EXPECT_EQ(pixels == 0 || pixels == 25, true) << "column " << column << ": " << pixels << " pixels";
            EXPECT_EQ(drawn, view_.sortArrow(column)) << "column " << column;
            result.push_back(drawn);
        }
        return result;
    }

    ScriptedPrompts prompts_;
    std::unique_ptr<StringTableModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    ListView view_;
};

} // namespace

TEST_F(ListViewTest, HeaderClicksSortWithOneArrowAndKeepTheSelection)
{
    // Column 0 mixes numbers and letters: ascending puts the numbers first in numeric order (9
    // before 10), then the letters without regard to case (A before b).
    show(texts({"Name", "Address"}), {texts({"b", "10.0.0.2"}), texts({"10", "9.255.255.255"}),
                                      texts({"A", "1.2.3.256"}), texts({"9", "0.0.0.0"})});
    EXPECT_EQ(view_.lastSortIndex(), -1);
    EXPECT_EQ(arrows(), (std::vector<Arrow>{Arrow::None, Arrow::None}));
    // Selects "A" by its row before sorting; the checks below show the selection follows that row
    // wherever the sort moves it.
    select(2); // "A"

    clickHeader(0);
    EXPECT_EQ(model_->column(0), texts({"9", "10", "A", "b"}));
    EXPECT_EQ(arrows(), (std::vector<Arrow>{Arrow::Up, Arrow::None}));
    EXPECT_EQ(selectedText(), QStringLiteral("A"));

    // A second click on the same column reverses the order and flips the arrow to Down.
    clickHeader(0);
    EXPECT_EQ(model_->column(0), texts({"b", "A", "10", "9"}));
    EXPECT_EQ(arrows(), (std::vector<Arrow>{Arrow::Down, Arrow::None}));
    EXPECT_FALSE(view_.lastSortAscending());

    // Another column starts ascending and takes the arrow. Dotted quads compare by value;
    // 0.0.0.0 and 1.2.3.256 are text and so sort before the digits' quads.
    clickHeader(1);
    EXPECT_EQ(model_->column(1), texts({"0.0.0.0", "1.2.3.256", "9.255.255.255", "10.0.0.2"}));
    EXPECT_EQ(arrows(), (std::vector<Arrow>{Arrow::None, Arrow::Up}));
    EXPECT_EQ(view_.lastSortIndex(), 1);
    EXPECT_TRUE(view_.lastSortAscending());
    EXPECT_EQ(selectedText(), QStringLiteral("A"));

    // A sort call gives the same order and arrow as clicking the header.
    view_.sort(0, false);
    EXPECT_EQ(model_->column(0), texts({"b", "A", "10", "9"}));
    EXPECT_EQ(arrows(), (std::vector<Arrow>{Arrow::Down, Arrow::None}));
}

TEST_F(ListViewTest, NewColumnSetGetsItsWidthsAndLosesTheArrow)
{
    // The third argument gives the column widths, which the header applies as section sizes.
    show(texts({"Weight", "Match Type"}), {texts({"5", "exact"})}, {100, 125});
    EXPECT_EQ(view_.header()->sectionSize(1), 125);
    view_.sort(1, true);
    EXPECT_EQ(view_.sortArrow(1), Arrow::Up);

    // Replacing the column set applies the new widths and clears the arrow, but lastSortIndex and
    // lastSortAscending are kept.
    model_->setColumns(texts({"Dataset", "Created", "Last Updated"}), {200, 150, 150});
    EXPECT_EQ(view_.header()->sectionSize(0), 200);
    EXPECT_EQ(view_.header()->sectionSize(2), 150);
    EXPECT_EQ(view_.sortArrow(1), Arrow::None);
    EXPECT_EQ(view_.lastSortIndex(), 1); // the last sort is still known to SortAsIs

    // With no columns, a sort call changes neither the last column nor the direction.
    model_->setColumns({}, {});
    view_.sort(0, false); // no columns: ignored
    EXPECT_EQ(view_.lastSortIndex(), 1);
    EXPECT_TRUE(view_.lastSortAscending());
}

TEST_F(ListViewTest, CustomSortResultsAreUsedAndNegatedWhenDescending)
{
    show(texts({"Name", "Note"}), {texts({"ccc", "x"}), texts({"a", "y"}), texts({"bb", "z"})});
    std::vector<int> columnsSeen;
    // Column 0 by length; column 1 left to the usual comparison.
    view_.setOnCustomSort(
        [&](ListView *sender, int column, const QString &a, const QString &b, int &res, bool &handled) {
            EXPECT_EQ(sender, &view_);
            columnsSeen.push_back(column);
            if (column == 0) {
                // Compares by length, for example "a" (1) against "bb" (2) gives -1.
                res = a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
                handled = true;
            }
        });
    view_.sort(0, true);
    EXPECT_EQ(model_->column(0), texts({"a", "bb", "ccc"}));
    view_.sort(0, false);
    // Descending negates the hook's result, so the longest text comes first.
    EXPECT_EQ(model_->column(0), texts({"ccc", "bb", "a"}));
    view_.sort(1, false);
    // Column 1 leaves handled false, so the usual comparison orders it, yet columnsSeen shows the
    // hook was still asked about it.
    EXPECT_EQ(model_->column(1), texts({"z", "y", "x"}));
    EXPECT_NE(std::find(columnsSeen.begin(), columnsSeen.end(), 1), columnsSeen.end());

    // A hook that calls everything greater is no order at all; sorting must survive it.
    view_.setOnCustomSort([](ListView *, int, const QString &, const QString &, int &res, bool &handled) {
        res = 1;
        handled = true;
    });
    // sortAsIs sorts again by the last column and direction; the row count shows no row was lost
    // or duplicated.
    view_.sortAsIs();
    EXPECT_EQ(model_->rowCount(), 3);
}

TEST_F(ListViewTest, FindStepsForwardSelectsAndReportsLikeAClick)
{
    show(texts({"Name", "OS"}),
         {texts({"Café", "Linux"}), texts({"b", "x"}), texts({"c", "Le cafe"}), texts({"d", "y"})});
    QSignalSpy clicked(&view_, &ListView::listClicked);
    // The window's click handler repositions the search on the selection; the next step
    // still goes past the hit.
    QObject::connect(&view_, &ListView::listClicked, &view_, &ListView::findRefresh);

    // "CAFE" matches "Café" regardless of case and accent; the first hit is selected, made
    // current, and reported through listClicked once.
    view_.findText(QStringLiteral("CAFE"));
    EXPECT_EQ(view_.firstSelectedRow(), 0);
    EXPECT_EQ(view_.currentIndex().row(), 0);
    EXPECT_EQ(clicked.count(), 1);
    // The next hit is in the OS column, so find searches every column, not only the first.
    view_.findNext();
    EXPECT_EQ(view_.firstSelectedRow(), 2);
    EXPECT_EQ(view_.selectedRowCount(), 1);

    // Both steps past the last hit show the "no more" message under the "searchResults" key, leave
    // the selection on row 2 and emit no click.
    view_.findNext();
    view_.findNext();
    EXPECT_EQ(view_.firstSelectedRow(), 2);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(prompts_.texts(QStringLiteral("searchResults")),
              QStringList(2, QStringLiteral("No more instances of \"CAFE\" found.")));

    // findRefresh on the selected row finds that row again.
    view_.findRefresh();
    // After the refresh on row 2, the next step finds row 2 again and reports it as a click.
    view_.findNext();
    EXPECT_EQ(clicked.count(), 3);

    // A text found nowhere gives the "not found" message and leaves the selection as it was.
    view_.findText(QStringLiteral("zzz"));
    EXPECT_EQ(prompts_.texts().last(), QStringLiteral("Search string \"zzz\" not found."));
    EXPECT_EQ(view_.firstSelectedRow(), 2); // the selection stays

    // With accent folding off, "cafe" no longer finds "Café".
    view_.setFindOptions({});
    view_.findText(QStringLiteral("cafe"));
    EXPECT_EQ(view_.firstSelectedRow(), 2);
}

TEST_F(ListViewTest, FindBoxHasOnlyTheTextAndTwoButtons)
{
    show(texts({"Name"}), {texts({"alpha"}), texts({"beta"})});
    // Before a find box exists, findNext does nothing.
    view_.findNext(); // no find box yet: nothing
    view_.find();
    auto *box = view_.findDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    // The box has no option check boxes and exactly two buttons.
    EXPECT_TRUE(box->findChildren<QCheckBox *>().isEmpty());
    EXPECT_EQ(box->findChildren<QPushButton *>().size(), 2);
    auto *edit = box->findChild<QLineEdit *>(QStringLiteral("FindTextEdit"));
    auto *findNext = box->findChild<QPushButton *>(QStringLiteral("FindNextButton"));
    auto *cancel = box->findChild<QPushButton *>(QStringLiteral("CancelButton"));
    ASSERT_TRUE(edit && findNext && cancel);
    // No empty band under the buttons.
    EXPECT_LE(box->height() - cancel->geometry().bottom(), box->layout()->contentsMargins().bottom() + 2);
    EXPECT_TRUE(edit->text().isEmpty());
    // An empty search text neither steps nor prompts.
    view_.findNext(); // empty text: no step, no message
    EXPECT_TRUE(prompts_.texts().isEmpty());

    QTest::keyClicks(edit, QStringLiteral("bet"));
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(view_.firstSelectedRow(), 1);
    // Find Next hides the box whether or not it found anything.
    EXPECT_FALSE(box->isVisible()); // closed, hit or not

    // A click handler may start a new search from inside the old box's button.
    view_.find();
    QDialog *old = view_.findDialog();
    // listClicked now opens a new find box while the old box's button click is still being
    // handled; the checks below require a new, visible box, different from the old one.
    QObject::connect(&view_, &ListView::listClicked, &view_, &ListView::find);
    QTest::keyClicks(old->findChild<QLineEdit *>(QStringLiteral("FindTextEdit")), QStringLiteral("alp"));
    QTest::mouseClick(old->findChild<QPushButton *>(QStringLiteral("FindNextButton")), Qt::LeftButton);
    EXPECT_EQ(view_.firstSelectedRow(), 0);
    EXPECT_NE(view_.findDialog(), old);
    EXPECT_TRUE(view_.findDialog()->isVisible());
}

TEST_F(ListViewTest, CustomFindCanWidenOrDecideTheMatch)
{
    show(texts({"Name"}), {texts({"alpha"}), texts({"beta"}), texts({"gamma"})});
    QStringList textsSeen;
    // Res without Handled: every row is a hit.
    view_.setOnCustomFind([&](ListView *, int, const QString &text, bool &res, bool &) {
        textsSeen.append(text);
        res = true;
    });
    // The search stops at the first hit, so the hook is called once and row 0 is selected.
    view_.findText(QStringLiteral("ÉX"));
    EXPECT_EQ(view_.firstSelectedRow(), 0);
    EXPECT_EQ(textsSeen, QStringList{QStringLiteral("ÉX")}); // as typed, not folded

    // Handled without Res: the default test is not run, so "beta" is not found.
    view_.setOnCustomFind([](ListView *, int, const QString &, bool &, bool &handled) { handled = true; });
    // With the default test skipped and res left false, no row matches and the "not found" message
    // is shown.
    view_.findText(QStringLiteral("beta"));
    EXPECT_EQ(prompts_.texts().last(), QStringLiteral("Search string \"beta\" not found."));

    // Neither: the default test decides.
    view_.setOnCustomFind([](ListView *, int, const QString &, bool &, bool &) {});
    // Only "gamma" contains "mm", so the default test selects row 2.
    view_.findText(QStringLiteral("mm"));
    EXPECT_EQ(view_.firstSelectedRow(), 2);
}
