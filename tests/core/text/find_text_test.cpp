/*
 * Tests the find feature's pieces: how text is folded before matching, the substring matcher built
 * on that folding, the row-stepping state that remembers where the next search starts, and the
 * status messages. Folding and matching are checked through case tables. FindState is driven by a
 * local step helper that calls search and then finish, the order a caller keeps so that the start
 * positions advance.
 */
#include "core/text/find_text.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// One folding example: the input, the options it is folded under, and the exact folded output.
struct NormalizeCase {
    const char16_t *text;
    FindOptions options;
    const char16_t *expected;
};

// The default folds accents and ignores case. The second constant folds accents but keeps case, so
// 'ÉcoLE' becomes 'EcoLE' instead of being lowered.
const FindOptions kDefault = FindOption::IgnoreAccentedChars;
const FindOptions kFoldCaseSensitive = FindOption::IgnoreAccentedChars | FindOption::CaseSensitive;

} // namespace

TEST(NormalizeFindText, FoldsByTheSearchTableAndLowersOnlyAsciiLetters)
{
    // The fold is partial. ì, ú, Ì and Ú pass through while their neighbours fold, and ý, ÿ, æ, œ
    // and ß are left as they are.
    const NormalizeCase cases[] = {
        {u"àáâãäå ç èéêë", kDefault, u"aaaaaa c eeee"},
        {u"ì íîï ñ òóôõöø", kDefault, u"ì iii n oooooo"},
        {u"ù ú û ü", kDefault, u"u ú u u"},
        {u"ÀÁÂÃÄÅ Ç ÈÉÊË", kDefault, u"aaaaaa c eeee"},
        {u"Ì ÍÎÏ Ñ ÒÓÔÕÖØ Ù Ú ÛÜ", kDefault, u"Ì iii n oooooo u Ú uu"},
        {u"`´‘’", kDefault, u"''''"},
        {u"ýÿÝæœßÆ", kDefault, u"ýÿÝæœßÆ"},
        {u"ÉcoLE", kFoldCaseSensitive, u"EcoLE"},
        {u"ÉcoLE", FindOptions(), u"École"},
        {u"ÉcoLE", FindOption::CaseSensitive, u"ÉcoLE"},
        {u"", kDefault, u""},
    };
    for (const NormalizeCase &c : cases) {
        EXPECT_EQ(normalizeFindText(QStringView(c.text), c.options), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    }
    // Only A to Z are lowered, so É keeps its capital.
    EXPECT_EQ(lowerAsciiLetters(u"ABC Été Z"), QStringLiteral("abc Été z"));
}

TEST(FindMatcher, MatchesSubstringsAfterFolding)
{
    struct Case {
        const char16_t *find;
        FindOptions options;
        const char16_t *cell;
        bool hit;
    };
    // 'e' finds 'É' only with accent folding. Without it, case is still ignored, so 'E' hits but
    // 'é' does not. 'i' misses 'ì', which the table leaves unfolded, and a find text longer than
    // the cell never hits.
    const Case cases[] = {
        {u"e", kDefault, u"É", true},
        {u"e", FindOptions(), u"E", true},
        {u"e", FindOptions(), u"é", false},
        {u"cafe", kDefault, u"Le Café noir", true},
        {u"i", kDefault, u"ì", false},
        {u"Linux", FindOption::CaseSensitive, u"linux", false},
        {u"long text", kDefault, u"long", false},
    };
    for (const Case &c : cases) {
        const FindMatcher matcher(QString::fromUtf16(c.find), c.options);
        EXPECT_EQ(matcher.matches(QStringView(c.cell)), c.hit)
            << QString::fromUtf16(c.find).toStdString() << " in " << QString::fromUtf16(c.cell).toStdString();
    }
}

TEST(FindState, StepsForwardAndNeverWraps)
{
    const QStringList rows{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    // Mirrors a caller: search the rows from the current start, then commit the result with
    // finish.
    auto step = [&](FindState &state, const QString &text) {
        const auto result = state.search(int(rows.size()), [&](int row) { return rows[row] == text; });
        state.finish(result);
        return result;
    };
    using O = FindState::Outcome;

    FindState state;
    // Rows 0 and 2 hold 'a'. The first step hits row 0 and moves the start to 1, and the second
    // step hits row 2.
    EXPECT_EQ(step(state, QStringLiteral("a")).row, 0);
    EXPECT_EQ(state.startPos(), 1);
    EXPECT_EQ(step(state, QStringLiteral("a")).row, 2);
    // Exhausted: the message repeats and the positions stay.
    EXPECT_EQ(step(state, QStringLiteral("a")).outcome, O::NoMoreInstances);
    EXPECT_EQ(step(state, QStringLiteral("a")).outcome, O::NoMoreInstances);
    EXPECT_EQ(state.startPos(), 3);
    EXPECT_EQ(state.oldStartPos(), 3);

    // Repositioned on the selected row: that row itself can be found again.
    state.refresh(2);
    // refresh sets the start to the selected row itself, not the row after it, so row 2 is hit
    // again.
    EXPECT_EQ(step(state, QStringLiteral("a")).row, 2);
    state.refresh(-1); // nothing selected
    EXPECT_EQ(state.startPos(), 0);

    // A text found nowhere since the reset starts the next step at the top again.
    state.reset();
    state.refresh(1);
    // After reset, a text with no hit reports NotFound instead of NoMoreInstances. The start goes
    // back to 0 and oldStartPos to -1.
    EXPECT_EQ(step(state, QStringLiteral("z")).outcome, O::NotFound);
    EXPECT_EQ(state.startPos(), 0);
    EXPECT_EQ(state.oldStartPos(), -1);
}

TEST(FindState, AHitIsCommittedAfterTheClickHandlerRepositioned)
{
    FindState state;
    // The hit at row 3 is found before the click handler's refresh runs, and finish must still
    // move both positions past the hit, to 4.
    const auto hit = state.search(5, [](int row) { return row == 3; });
    state.refresh(3); // the click handler's findRefresh on the selected hit
    state.finish(hit);
    EXPECT_EQ(state.startPos(), 4);
    EXPECT_EQ(state.oldStartPos(), 4);
}

TEST(FindStepMessage, QuotesTheSearchText)
{
    // The text is quoted as given: '%1' inside it is not filled in as a placeholder.
    EXPECT_EQ(findStepMessage(FindState::Outcome::NotFound, QStringLiteral("x%1y")),
              QStringLiteral("Search string \"x%1y\" not found."));
    EXPECT_EQ(findStepMessage(FindState::Outcome::NoMoreInstances, QStringLiteral("cafe")),
              QStringLiteral("No more instances of \"cafe\" found."));
}
