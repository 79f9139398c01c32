/*
 * Tests TestListModel on its own, without a window. The tests cover which columns it offers for
 * each category, how its rows show one fingerprint's tests, and how it follows edits to the
 * FingerprintDocument it watches. Each test builds a document from DHCP fingerprints made by
 * withWeights and wraps the model in a QAbstractItemModelTester. It reads headers, cells and
 * RowDataRole through small helpers. RowDataRole holds each row's test index in the fingerprint,
 * which is how rows map back to tests after sorting or deleting.
 */
#include "core/lists/test_list_model.h"
#include "core/model/document_edits.h"
#include "core/platform/services.h"
#include "gui/widgets/list_view.h"
#include "support/document_builder.h"
#include "support/document_texts.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Makes the tester stop the run at the first model rule broken, rather than only logging it.
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

// A DHCP fingerprint whose tests have the weights given and field values "v<weight>".
Fingerprint withWeights(const QString &name, std::initializer_list<int> weights)
{
    Fingerprint fingerprint = makeFingerprint(name);
    // {5, 7} gives two tests: weight 5 with value v5, then weight 7 with value v7.
    for (int weight : weights) {
        fingerprint.tests().push_back(
            makeTest(Category::DHCP, {{TestField::Weight, QString::number(weight)},
                                      {TestField::DHCPFieldValue, QStringLiteral("v%1").arg(weight)}}));
    }
    return fingerprint;
}

QStringList headersOf(const TestListModel &model)
{
    QStringList captions;
    for (int column = 0; column < model.columnCount(); ++column)
        captions.append(model.headerData(column, Qt::Horizontal).toString());
    return captions;
}

// One column from top to bottom in the given role, as strings.
QStringList column(const TestListModel &model, int column, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, column), role).toString());
    return texts;
}

} // namespace

TEST(TestListModel, ColumnSetsComeFromTheCategory)
{
    FingerprintDocument document;
    document.append(withWeights(QStringLiteral("a"), {5, 7}));
    TestListModel model(&document);
    QAbstractItemModelTester tester(&model, kFatal);

    // Before the first fill.
    EXPECT_EQ(headersOf(model), texts({"Weight", "Match Type"}));
    // Column widths come from headerData under ColumnWidthRole; the second column is 125 wide
    // before any fill.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, ColumnWidthRole).toInt(), 125);
    EXPECT_EQ(model.rowCount(), 0);

    struct Case {
        Category category;
        int columns;
        const char *first;
        const char *last;
        int lastWidth;
    };
    // For each category: the column count, the first and last captions, and the width of the last
    // column.
    const Case cases[] = {
        {Category::DHCP, 5, "Weight", "DHCP Field Value", 300},
        {Category::REPOSITORY, 7, "Dataset", "Fingerprint Last Updated", 250},
        {Category::ICMP, 9, "Weight", "IP TTL", 100},
        {Category::SMB, 4, "Weight", "SMB Native Lanman", 400},
    };
    for (const Case &c : cases) {
        // Fingerprint index -1 sets the category's columns and shows no rows.
        model.displayTests(c.category, -1);
        const QStringList headers = headersOf(model);
        ASSERT_EQ(headers.size(), c.columns) << infoOf(c.category).key;
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(headers.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(headers.last(), QString::fromLatin1(c.last));
        EXPECT_EQ(model.headerData(c.columns - 1, Qt::Horizontal, ColumnWidthRole).toInt(), c.lastWidth);
    }

    // Index 0 shows fingerprint a's two tests in list order.
    model.displayTests(Category::DHCP, 0);
    EXPECT_EQ(column(model, 0), texts({"5", "7"}));
    EXPECT_EQ(column(model, 4), texts({"v5", "v7"}));
    // Row data is each test's index in the fingerprint, as text.
    EXPECT_EQ(column(model, 0, RowDataRole), texts({"0", "1"}));
    // Going back to -1 drops the rows and keeps the five DHCP columns.
    model.displayTests(Category::DHCP, -1);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(TestListModel, DeletingSortedSelectedRowsRemovesThoseTests)
{
    FingerprintDocument document;
    document.append(withWeights(QStringLiteral("a"), {0, 1, 2, 3, 4}));
    TestListModel model(&document);
    QAbstractItemModelTester tester(&model, kFatal);
    ListView view;
    view.setModel(&model);
    model.displayTests(Category::DHCP, 0);

    view.sort(0, false); // the pane shows 4 3 2 1 0; the test list keeps its order
    EXPECT_EQ(column(model, 0), texts({"4", "3", "2", "1", "0"}));
    EXPECT_EQ(weights(document.at(0)), texts({"0", "1", "2", "3", "4"}));

    // The second and fourth rows: the tests weighted 3 and 1.
    for (int row : {1, 3})
        view.selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ScriptedPrompts prompts;
    prompts.queueAnswer(UserPrompts::Answer::No);
    FixedClock clock;
    const Services services{&prompts, &clock, nullptr, nullptr};
    // testIndexes maps view rows 1 and 3 through row data to tests 3 and 1; a No is queued for any
    // prompt the deletion raises, and two tests go.
    EXPECT_EQ(deleteTests(document, model.fingerprint(), model.testIndexes(view.selectedRowsInOrder()), services), 2);

    EXPECT_EQ(weights(document.at(0)), texts({"0", "2", "4"}));
    // The view keeps its descending order after the removal.
    EXPECT_EQ(column(model, 0), texts({"4", "2", "0"}));
    // Every row's data still names the test it shows.
    const QStringList rowData = column(model, 0, RowDataRole);
    // Rows showing 4, 2 and 0 now point at tests 2, 1 and 0, since removing two tests shifted the
    // later indexes down.
    EXPECT_EQ(rowData, texts({"2", "1", "0"}));
    // Maps each row back through its row data and checks that the test's weight matches the cell.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(document.at(0).tests()[std::size_t(rowData[row].toInt())].value(TestField::Weight),
                  column(model, 0)[row]);

    prompts.queueAnswer(UserPrompts::Answer::No);
    // Clearing all tests empties the model as well as the fingerprint.
    clearTests(document, model.fingerprint(), services);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(document.at(0).tests().empty());
}

TEST(TestListModel, FollowsItsFingerprintThroughDocumentChanges)
{
    FingerprintDocument document;
    document.append(withWeights(QStringLiteral("a"), {1}));
    document.append(withWeights(QStringLiteral("b"), {2}));
    document.append(withWeights(QStringLiteral("c"), {3, 4}));
    TestListModel model(&document);
    QAbstractItemModelTester tester(&model, kFatal);
    // The model shows c, the third fingerprint, with its two tests.
    model.displayTests(Category::DHCP, 2);

    // Removing a moves c to index 1; the model follows it and keeps c's two tests.
    document.removeFingerprints({0});
    EXPECT_EQ(model.fingerprint(), 1);
    EXPECT_EQ(column(model, 0), texts({"3", "4"}));
    // Swapping the two remaining fingerprints moves c to index 0.
    document.reorder({1, 0});
    EXPECT_EQ(model.fingerprint(), 0);

    // A new test appears with its index as row data; changes to other fingerprints do not.
    document.appendTest(0, makeTest(Category::DHCP, {{TestField::Weight, QStringLiteral("9")}}));
    // An empty test added to fingerprint 1, which the model does not show, must leave the rows as
    // they are.
    document.appendTest(1, TestData());
    EXPECT_EQ(column(model, 0), texts({"3", "4", "9"}));
    EXPECT_EQ(column(model, 0, RowDataRole), texts({"0", "1", "2"}));

    // Removing the shown fingerprint leaves the model on -1 with no rows.
    document.removeFingerprints({0});
    EXPECT_EQ(model.fingerprint(), -1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 5); // the columns stay

    model.displayTests(Category::DHCP, 0);
    // A reset that clears every fingerprint also drops the model's fingerprint.
    document.beginReset();
    document.clearFingerprints();
    document.endReset();
    EXPECT_EQ(model.fingerprint(), -1);
    EXPECT_EQ(model.rowCount(), 0);
}
