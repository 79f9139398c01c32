/*
 * Tests RegistrySettings, which reads and writes settings below one root key of an in-memory
 * RegistryStore, along with the free functions that turn form placements and column widths into
 * text and back. Each fixture test writes through `registry`, rooted at kProgram, and then checks
 * the result in one of two ways. Some read back through `registry`; others read `store` directly
 * to see the exact key path and value kind that landed. The store-level checks therefore build
 * full paths by prefixing kProgram. The non-fixture tests call the text helpers alone and need no
 * store.
 */
#include "core/settings/registry_settings.h"
#include "core/settings/registry_store.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral("Software\\Orvane\\Tessaly");

// Each test gets a fresh, empty store. `store` is declared before `registry`, so it is already
// constructed when `registry` is built from it.
class RegistryEnhancedTest : public ::testing::Test {
protected:
    InMemoryRegistryStore store;
    RegistrySettings registry{store, kProgram};
};

TEST_F(RegistryEnhancedTest, ValuePathsNameKeysBelowKeyAndTheLastSegmentIsTheValue)
{
    registry.setValue(QStringLiteral("FormInfo\\HorizontalSplitter"), qint32(250));
    // The path holds two backslashes in a row, yet the value lands in the Options key, so an empty
    // segment between them is skipped. The bool is stored as the number 1, not as text.
    registry.setValue(QStringLiteral("Options\\\\EnableRepositoryMode"), true);
    // A path with no backslash names a value directly in the root key.
    registry.setValue(QStringLiteral("Version"), QStringLiteral("1.2"));
    EXPECT_EQ(store.value(kProgram + QStringLiteral("\\FormInfo"), QStringLiteral("HorizontalSplitter")),
              RegistryValue(qint32(250)));
    EXPECT_EQ(store.value(kProgram + QStringLiteral("\\Options"), QStringLiteral("EnableRepositoryMode")),
              RegistryValue(qint32(1)));
    EXPECT_EQ(store.value(kProgram, QStringLiteral("Version")), RegistryValue(QStringLiteral("1.2")));
    // keyExists takes a path relative to the root key, and it is true for a key created only by
    // writing a value below it.
    EXPECT_TRUE(registry.keyExists(QStringLiteral("FormInfo")));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("ListViewInfo")));
}

// The default's type chooses the kind to read. Number 7 read as text gives "7". Text "12" read as
// a number gives 12. Text "abc" cannot become a number, so the default 5 comes back.
TEST_F(RegistryEnhancedTest, GetValueDefaultConvertsKindsOrFallsBack)
{
    registry.setValue(QStringLiteral("n"), qint32(7));
    registry.setValue(QStringLiteral("t"), QStringLiteral("12"));
    registry.setValue(QStringLiteral("word"), QStringLiteral("abc"));
    EXPECT_EQ(registry.valueOr(QStringLiteral("n"), QStringLiteral("d")), QStringLiteral("7"));
    EXPECT_EQ(registry.valueOr(QStringLiteral("t"), qint32(0)), 12);
    EXPECT_EQ(registry.valueOr(QStringLiteral("word"), qint32(5)), 5);
    EXPECT_TRUE(registry.valueOr(QStringLiteral("n"), false)); // any non-zero number
    // A path through a key that was never written gives the default rather than an error.
    EXPECT_EQ(registry.valueOr(QStringLiteral("Missing\\n"), qint32(400)), 400);
    EXPECT_EQ(registry.valueOr(QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
}

// A RegistrySettings built without a root key ignores every write, menu writes included, and every
// read gives the default.
TEST_F(RegistryEnhancedTest, AnEmptyKeyDoesNothing)
{
    RegistrySettings unset(store);
    unset.setValue(QStringLiteral("Version"), QStringLiteral("1"));
    unset.setMenuEntries(QStringLiteral("History Lists\\Open"), {QStringLiteral("a")});
    EXPECT_FALSE(store.keyExists(QStringLiteral("Version")));
    // subKeyNames of the empty path lists the store's top-level keys. An empty list shows that the
    // menu write did not create a key either.
    EXPECT_TRUE(store.subKeyNames(QString()).isEmpty());
    EXPECT_EQ(unset.valueOr(QStringLiteral("Version"), QStringLiteral("d")), QStringLiteral("d"));
    // Deleting with an empty name never takes the program's whole key.
    registry.setValue(QStringLiteral("Version"), QStringLiteral("1"));
    // An empty name refers to the root key itself, so deleteKey refuses it, and
    // keyExists(QString()) still finds the root.
    EXPECT_FALSE(registry.deleteKey(QString()));
    EXPECT_TRUE(registry.keyExists(QString()));
}

// The numbers come out in the order height, left, top, width, as the parse test reads them back,
// each followed by ", ". Minimized has no word, so the text ends in ", " with an empty fifth slot.
TEST(FormPlacementText, WritesFourNumbersAndTheState)
{
    EXPECT_EQ(formPlacementText({700, 120, 80, 950, FormPlacement::State::Normal}),
              QStringLiteral("700, 120, 80, 950, wsNormal"));
    EXPECT_EQ(formPlacementText({700, -8, -8, 950, FormPlacement::State::Maximized}),
              QStringLiteral("700, -8, -8, 950, wsMaximized"));
    EXPECT_EQ(formPlacementText({700, 120, 80, 950, FormPlacement::State::Minimized}),
              QStringLiteral("700, 120, 80, 950, "));
}

// Parsing splits on comma plus space and needs exactly five pieces, with a number in each of the
// first four.
TEST(FormPlacementText, ParsesOnlyFiveWellFormedPieces)
{
    const auto normal = parseFormPlacementText(QStringLiteral("700, 120, 80, 950, wsNormal"));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->height, 700);
    EXPECT_EQ(normal->left, 120);
    EXPECT_EQ(normal->top, 80);
    EXPECT_EQ(normal->width, 950);
    EXPECT_TRUE(normal->stateKnown);
    EXPECT_FALSE(normal->maximized);

    const auto maximized = parseFormPlacementText(QStringLiteral("1, 2, 3, 4, wsMaximized"));
    ASSERT_TRUE(maximized);
    EXPECT_TRUE(maximized->maximized);
    const auto minimized = parseFormPlacementText(QStringLiteral("1, 2, 3, 4, "));
    ASSERT_TRUE(minimized);
    // An empty fifth piece still parses, but with stateKnown false rather than a default state.
    EXPECT_FALSE(minimized->stateKnown); // keeps the window's state

    // Each of these is refused: an empty text, four pieces, six pieces, a word where a number
    // belongs, and commas with no space after them. Streaming `ignored` names the failing input in
    // the test output.
    for (const char *ignored : {"", "700, 120, 80, 950", "700, 120, 80, 950, wsNormal, x", "700, x, 80, 950, wsNormal",
                                "700,120,80,950,wsNormal"})
        EXPECT_FALSE(parseFormPlacementText(QString::fromLatin1(ignored))) << ignored;
}

// Writing joins the widths with ", ", and no widths give an empty string. Parsing keeps one slot
// per piece, with nullopt for a word, a negative number or an empty piece. Later widths therefore
// stay at their column positions, so 90 is still fifth.
TEST(ColumnWidthsText, RoundTripsAndSkipsPiecesThatAreNoWidth)
{
    EXPECT_EQ(columnWidthsText({250, 200, 150}), QStringLiteral("250, 200, 150"));
    EXPECT_EQ(columnWidthsText({}), QString());
    EXPECT_EQ(parseColumnWidthsText(QStringLiteral("250, 200")), (QList<std::optional<int>>{250, 200}));
    EXPECT_EQ(parseColumnWidthsText(QStringLiteral("250, abc, -3, , 90")),
              (QList<std::optional<int>>{250, std::nullopt, std::nullopt, std::nullopt, 90}));
    EXPECT_TRUE(parseColumnWidthsText(QString()).isEmpty());
}

// importFormInfo reads Height, Left, Top, Width and WindowState from an older key and writes one
// placement text under the new name. With the last argument true it deletes the older key. Here
// both names are the same path, so the key "Main Window" is replaced by a value "Main Window" in
// FormInfo.
TEST_F(RegistryEnhancedTest, ImportFormInfoTurnsTheOlderKeyIntoAPlacementText)
{
    const QString path = QStringLiteral("FormInfo\\Main Window");
    struct Case {
        const char *windowState; // nullptr: missing
        const char *expected;
    };
    // As these cases show, WindowState "0" gives wsMaximized, while "2" or a missing WindowState
    // gives wsNormal.
    for (const Case &c : {Case{"0", "600, 10, 20, 800, wsMaximized"}, Case{"2", "600, 10, 20, 800, wsNormal"},
                          Case{nullptr, "600, 10, 20, 800, wsNormal"}}) {
        registry.setValue(path + QStringLiteral("\\Height"), QStringLiteral("600"));
        registry.setValue(path + QStringLiteral("\\Left"), QStringLiteral("10"));
        registry.setValue(path + QStringLiteral("\\Top"), QStringLiteral("20"));
        registry.setValue(path + QStringLiteral("\\Width"), QStringLiteral("800"));
        if (c.windowState)
            registry.setValue(path + QStringLiteral("\\WindowState"), QString::fromLatin1(c.windowState));
        // The older key is deleted on each pass, which is why every iteration writes its four
        // values again.
        registry.importFormInfo(path, path, true);
        EXPECT_FALSE(registry.keyExists(path));
        EXPECT_EQ(registry.valueOr(path, QString()), QString::fromLatin1(c.expected));
    }
    // No older key: nothing changes; missing numbers become 0.
    registry.importFormInfo(QStringLiteral("Gone"), path, true);
    // The value from the last loop pass is still there, so a missing source key writes nothing.
    EXPECT_EQ(registry.valueOr(path, QString()), QStringLiteral("600, 10, 20, 800, wsNormal"));
    registry.setValue(QStringLiteral("Old\\WindowState"), QStringLiteral("0"));
    // With false the older key stays. Its missing Height, Left, Top and Width are each written as
    // 0.
    registry.importFormInfo(QStringLiteral("Old"), QStringLiteral("New"), false);
    EXPECT_EQ(registry.valueOr(QStringLiteral("New"), QString()), QStringLiteral("0, 0, 0, 0, wsMaximized"));
    EXPECT_TRUE(registry.keyExists(QStringLiteral("Old")));
}

// A menu key holds Count plus Item0 through ItemN-1. Writing four entries and then three must
// leave no Item3, so the key is rewritten whole rather than updated value by value.
TEST_F(RegistryEnhancedTest, MenuKeyIsRewrittenWhole)
{
    const QString key = QStringLiteral("History Lists\\Open");
    // A missing key gives an empty optional, which is distinct from an empty list.
    EXPECT_FALSE(registry.menuEntries(key));
    registry.setMenuEntries(
        key, {QStringLiteral("/a.xml"), QStringLiteral("/b.xml"), QStringLiteral("/c.xml"), QStringLiteral("/d.xml")});
    registry.setMenuEntries(key, {QStringLiteral("/c.xml"), QStringLiteral("/a.xml"), QStringLiteral("/b.xml")});
    const QString keyPath = kProgram + QStringLiteral("\\History Lists\\Open");
    EXPECT_EQ(store.value(keyPath, QStringLiteral("Count")), RegistryValue(qint32(3)));
    EXPECT_EQ(store.value(keyPath, QStringLiteral("Item0")), RegistryValue(QStringLiteral("/c.xml")));
    EXPECT_FALSE(store.value(keyPath, QStringLiteral("Item3")));
    EXPECT_EQ(registry.menuEntries(key),
              (QStringList{QStringLiteral("/c.xml"), QStringLiteral("/a.xml"), QStringLiteral("/b.xml")}));
}

// The damaged keys are planted through the store's replaceKey, bypassing setMenuEntries. A missing
// Item slot becomes an empty string, and later items keep their positions.
TEST_F(RegistryEnhancedTest, DamagedMenuKeysGiveBoundedMenus)
{
    const QString keyPath = kProgram + QStringLiteral("\\History Lists\\Open");
    store.replaceKey(keyPath,
                     {{QStringLiteral("Count"), qint32(2)}, {QStringLiteral("Item1"), QStringLiteral("/b.xml")}});
    EXPECT_EQ(registry.menuEntries(QStringLiteral("History Lists\\Open")),
              (QStringList{QString(), QStringLiteral("/b.xml")}));
    // A huge count never makes more entries than the key holds values.
    store.replaceKey(
        keyPath, {{QStringLiteral("Count"), qint32(2147483647)}, {QStringLiteral("Item0"), QStringLiteral("/a.xml")}});
    // The key holds two values, Count and Item0, so the list is capped at two entries.
    EXPECT_EQ(registry.menuEntries(QStringLiteral("History Lists\\Open"))->size(), 2);
    store.replaceKey(keyPath, {{QStringLiteral("Item0"), QStringLiteral("/a.xml")}});
    // Without Count the result is an empty list, not a missing one, because the key exists.
    EXPECT_EQ(registry.menuEntries(QStringLiteral("History Lists\\Open")), QStringList());
    store.replaceKey(keyPath, {{QStringLiteral("Count"), qint32(-4)}});
    EXPECT_EQ(registry.menuEntries(QStringLiteral("History Lists\\Open")), QStringList());
}

// A check list stores one value per entry, named by the entry's text, with a number for its state.
// setCheckListEntries replaces the whole key, so Stale is gone. Names differing only in case make
// one entry: Router true then ROUTER false leaves "Router" with false. A backslash or slash in a
// name stays part of the value name.
TEST_F(RegistryEnhancedTest, CheckListEntriesAreValueNamesThatIgnoreCase)
{
    registry.setValue(QStringLiteral("Device Types\\Stale"), qint32(1));
    registry.setCheckListEntries(QStringLiteral("Device Types"), {{QStringLiteral("Router"), true},
                                                                  {QStringLiteral("Access\\Point/AP"), false},
                                                                  {QStringLiteral("ROUTER"), false}});
    const auto entries = registry.checkListEntries(QStringLiteral("Device Types"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries,
              (QList<CheckListEntry>{{QStringLiteral("Router"), false}, {QStringLiteral("Access\\Point/AP"), false}}));
    // A key that was never written gives an empty optional.
    EXPECT_FALSE(registry.checkListEntries(QStringLiteral("OS Classes")));

    // A value that is no number keeps its entry checked.
    store.replaceKey(kProgram + QStringLiteral("\\OS Classes"),
                     {{QStringLiteral("Linux"), QStringLiteral("zero")}, {QStringLiteral("BSD"), QStringLiteral("0")}});
    // The text "0" reads as the number 0, so BSD is unchecked.
    EXPECT_EQ(*registry.checkListEntries(QStringLiteral("OS Classes")),
              (QList<CheckListEntry>{{QStringLiteral("Linux"), true}, {QStringLiteral("BSD"), false}}));
}

} // namespace
