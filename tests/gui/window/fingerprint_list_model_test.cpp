/*
 * Tests FingerprintListModel over its own document: columns and widths, foreground colours,
 * sorting that reorders the document itself, row signals in place of resets, and name lookup
 * through findListItem. Most cases run the model under QAbstractItemModelTester in fatal mode, so
 * any breach of the item-model rules during the test stops it at once.
 */
#include "core/lists/control_helpers.h"
#include "core/model/document_edits.h"
#include "gui/widgets/list_view.h"
#include "gui/window/fingerprint_list_model.h"
#include "support/document_builder.h"
#include "support/document_texts.h"
#include "support/test_environment.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Tester = QAbstractItemModelTester;
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

// Adds tests DHCP tests whose weights run from 0 to tests − 1.
Fingerprint withTests(const QString &name, const QString &author, int tests)
{
    Fingerprint fingerprint = makeFingerprint(name, {{FingerprintField::Author, author}});
    for (int t = 0; t < tests; ++t)
        fingerprint.tests().push_back(makeTest(Category::DHCP, {{TestField::Weight, QString::number(t)}}));
    return fingerprint;
}

// An invalid result means the row uses the default colour.
QVariant foreground(const FingerprintListModel &model, int row)
{
    return model.data(model.index(row, 0), Qt::ForegroundRole);
}

} // namespace

TEST(FingerprintListModel, ColumnsAndRowColours)
{
    FingerprintDocument document;
    document.append(withTests(QStringLiteral("none"), QStringLiteral("me@example.org"), 0));
    document.append(withTests(QStringLiteral("mine"), QStringLiteral("me@example.org"), 1));
    document.append(withTests(QStringLiteral("theirs"), QStringLiteral("Me@example.org"), 1));
    FingerprintListModel model(&document);
    Tester tester(&model, kFatal);

    ASSERT_EQ(model.columnCount(), 11);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fingerprint Name"));
    EXPECT_EQ(model.headerData(10, Qt::Horizontal).toString(), QStringLiteral("Last Updated"));
    // Widths come from ColumnWidthRole on the horizontal header, one per column.
    const int widths[] = {250, 200, 200, 200, 250, 200, 200, 250, 200, 150, 150};
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, ColumnWidthRole).toInt(), widths[column]) << column;
    // Column 9 holds the author.
    EXPECT_EQ(model.data(model.index(1, 9)).toString(), QStringLiteral("me@example.org"));

    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    // Row 0 has no tests, so it is red even though its author would match the default author set
    // below.
    EXPECT_EQ(foreground(model, 0).value<QColor>(), QColor(Qt::red)); // no tests wins over the author
    // Before a default author is set, no row is highlighted.
    EXPECT_FALSE(foreground(model, 1).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setDefaultAuthor(QStringLiteral("me@example.org"));
    // Setting the author emits one dataChanged.
    EXPECT_EQ(changed.count(), 1);
    // Row 1's author equals the default author, so it takes the palette's highlight colour.
    EXPECT_EQ(foreground(model, 1).value<QColor>(), highlight);
    EXPECT_FALSE(foreground(model, 2).isValid()); // compared case-sensitively

    // Colours follow the tests: the last one deleted turns the row red, a new one black.
    document.removeTest(1, 0);
    // Removing row 1's only test turns it red.
    EXPECT_EQ(foreground(model, 1).value<QColor>(), QColor(Qt::red));
    document.appendTest(1, TestData());
    EXPECT_EQ(foreground(model, 1).value<QColor>(), highlight);
    // The last dataChanged starts at row 1.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);

    // Without an address nobody's rows are "mine", not even those without an author.
    document.at(2).setValue(FingerprintField::Author, QString());
    // With an empty default author, even row 2, whose author is now empty, is not highlighted.
    model.setDefaultAuthor(QString());
    EXPECT_FALSE(foreground(model, 1).isValid());
    EXPECT_FALSE(foreground(model, 2).isValid());
}

TEST(FingerprintListModel, SortingReordersTheDocumentAndKeepsTheSelection)
{
    FingerprintDocument document;
    // Ascending gives 9, 10, A, b: numbers are compared by value, not character by character.
    for (const char *name : {"b", "10", "A", "9"})
        document.append(withTests(QString::fromLatin1(name), QString(), 1));
    FingerprintListModel model(&document);
    Tester tester(&model, kFatal);
    ListView view;
    view.setModel(&model);
    // Row 2 is "A". The selection must stay on it through both sorts.
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    view.sort(0, true);
    EXPECT_EQ(names(document),
              (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("b")}));
    view.sort(0, false);
    EXPECT_EQ(names(document).first(), QStringLiteral("b")); // the save order is the list order
    ASSERT_EQ(view.selectedRowCount(), 1);
    EXPECT_EQ(document.at(view.firstSelectedRow()).name(), QStringLiteral("A"));

    // Row changes reach the view without a reset.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // After the descending sort the rows are b, A, 10, 9. "new" becomes row 4, and removing rows 0
    // and 4 leaves A, 10, 9.
    document.appendFingerprint(makeFingerprint(QStringLiteral("new")));
    EXPECT_EQ(deleteFingerprints(document, {0, 4}), 2);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(document.at(view.firstSelectedRow()).name(), QStringLiteral("A"));

    // Clearing the document is the one change that resets the model.
    clearFingerprints(document);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.count(), 1);
}

// Lookup is exact and case-sensitive and returns the first matching row, or -1. Column 1 searches
// OS names.
TEST(FingerprintListModel, FindsNamesThroughItsIndexFirstRowFirst)
{
    FingerprintDocument document;
    for (const char *name : {"x", "y", "x"})
        document.append(
            makeFingerprint(QString::fromLatin1(name), {{FingerprintField::OSName, QStringLiteral("Linux")}}));
    FingerprintListModel model(&document);

    EXPECT_EQ(findListItem(model, QStringLiteral("x"), 0), 0);
    EXPECT_EQ(findListItem(model, QStringLiteral("X"), 0), -1);
    EXPECT_EQ(findListItem(model, QStringLiteral("Linux"), 1), 0);

    // The index follows renames, moves and removals.
    document.at(0).setValue(FingerprintField::Name, QStringLiteral("z"));
    // Without this notice the index would not see the rename. The first "x" is then row 2.
    document.notifyFingerprintChanged(0);
    EXPECT_EQ(findListItem(model, QStringLiteral("x"), 0), 2);
    // Reversing the rows moves that "x" to row 0.
    document.reorder({2, 1, 0});
    EXPECT_EQ(findListItem(model, QStringLiteral("x"), 0), 0);
    // Removing it leaves y and z, so no "x" remains and "z" is at row 1.
    document.removeFingerprints({0});
    EXPECT_EQ(findListItem(model, QStringLiteral("x"), 0), -1);
    EXPECT_EQ(findListItem(model, QStringLiteral("z"), 0), 1);
}
