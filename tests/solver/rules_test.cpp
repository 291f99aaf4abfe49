// The play model's rules on small boards: tray insertion and triples, win and loss, the tap
// gate, undo order, the suggest search case by case, shuffle and revive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "solver_fixture.h"

namespace {

using solver::Action;
using solver_test::Game;
using solver_test::RowLevel;
using solver_test::TrayLetters;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// ---- Tray -------------------------------------------------------------------------------------

struct TrayCase {
    const char* name;
    const char* kinds;  // one floor of touchable cells
    std::vector<int> taps;
    const char* tray;
};

class Tray : public ::testing::TestWithParam<TrayCase> {};

TEST_P(Tray, InsertsAfterTheRightmostOfItsKindAndRemovesTriples) {
    const TrayCase& c = GetParam();
    Game g(RowLevel(int(std::string(c.kinds).size()), 0), c.kinds);
    g.Taps(c.taps);
    EXPECT_EQ(TrayLetters(g.state), c.tray);
}

INSTANTIATE_TEST_SUITE_P(
    Insertion, Tray,
    ::testing::Values(TrayCase{"PairGoesTogether", "ABA", {0, 1, 2}, "AAB"},
                      TrayCase{"TripleLeaves", "AAAB", {0, 1, 2}, ""},
                      TrayCase{"NewKindGoesRight", "ABBCD", {0, 1, 2, 3, 4}, "ABBCD"},
                      TrayCase{"TripleInTheMiddle", "ABBCB", {0, 1, 2, 3, 4}, "AC"},
                      TrayCase{"ThirdKindBetween", "BABC", {0, 1, 2, 3}, "BBAC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rules, SevenCellsWithoutATripleLoseAndRefuseMoreTaps) {
    Game g(RowLevel(9, 0), "ABCDEFGAA");
    g.Taps({0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(g.state.Lost());
    g.Taps({6});
    EXPECT_TRUE(g.state.Lost());
    EXPECT_FALSE(g.state.Won());
    EXPECT_FALSE(g.Tap(7));  // no room
    EXPECT_TRUE(g.state.onBoard[7]);
    EXPECT_EQ(g.state.taps, 7);
}

TEST(Rules, TheSeventhTileCompletingATripleIsNoLoss) {
    Game g(RowLevel(9, 0), "ABCDEAAFF");
    g.Taps({0, 1, 2, 3, 4, 5});
    g.Taps({6});
    EXPECT_FALSE(g.state.Lost());
    EXPECT_EQ(TrayLetters(g.state), "BCDE");
}

TEST(Rules, ACoveredCellTakesNoTapUntilItsCoverHasLeft) {
    Game g(RowLevel(3, 3), "ABCABC");  // cell j lies under cell 3 + j
    EXPECT_FALSE(g.state.Touchable(0));
    EXPECT_FALSE(g.Tap(0));
    EXPECT_TRUE(g.state.tray.empty());
    g.Taps({3});
    EXPECT_TRUE(g.state.Touchable(0));
    EXPECT_FALSE(g.state.Touchable(1));
    EXPECT_FALSE(g.Tap(3));  // already sent
}

TEST(Rules, ClearingTheBoardWins) {
    Game g(RowLevel(3, 3), "AAABBB");
    g.Taps({3, 0, 4, 1, 5});
    EXPECT_FALSE(g.state.Won());
    g.Taps({2});
    EXPECT_TRUE(g.state.Won());
    EXPECT_TRUE(g.state.tray.empty());
}

// ---- Undo -------------------------------------------------------------------------------------

TEST(Undo, TakesTilesBackInTheReverseOrderOfArrival) {
    Game g(RowLevel(4, 3), "XYZAXYZ");  // X, Y, Z on floor 1 over cells 0 … 2
    g.Taps({4, 5, 6});
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.Do(Action::Undo));
        back.push_back(g.state.lastUndone);
    }
    EXPECT_THAT(back, ElementsAre(6, 5, 4));
    EXPECT_TRUE(g.state.tray.empty());
    EXPECT_EQ(g.state.undoUsed, 3);
    EXPECT_FALSE(g.state.Touchable(0));  // covered again by the returned tile
    // Returned tiles go to the end of their floor, the last returned last.
    EXPECT_THAT(g.state.BoardCells(), ElementsAre(0, 1, 2, 3, 6, 5, 4));
}

TEST(Undo, TilesRemovedInATripleDoNotComeBack) {
    Game g(RowLevel(6, 0), "ABAACC");
    g.Taps({0, 1, 2, 3});  // A B A A: the A triple leaves, B stays
    ASSERT_EQ(TrayLetters(g.state), "B");
    ASSERT_TRUE(g.Do(Action::Undo));
    EXPECT_EQ(g.state.lastUndone, 1);
    EXPECT_FALSE(g.Do(Action::Undo));  // nothing left to undo: nothing spent
    EXPECT_EQ(g.state.left.undo, 8);
    EXPECT_FALSE(g.state.onBoard[0]);
}

TEST(Undo, WithNoneLeftDoesNothing) {
    Game g(RowLevel(3, 0), "ABC", {0, 1, 1, true});
    g.Taps({0});
    EXPECT_FALSE(g.Do(Action::Undo));
    EXPECT_EQ(TrayLetters(g.state), "A");
}

// ---- Suggest ----------------------------------------------------------------------------------

// 18 cells: 0 … 8 on floor 0, 9 … 17 on floor 1, cell j under cell 9 + j. A kind's list starts
// with its tile on the highest floor, last child first: 17 … 9, then 8 … 0.
struct SuggestCase {
    const char* name;
    const char* kinds;  // cells 0 … 17
    std::vector<int> taps;
    std::vector<int> suggestion;
    const char* trayAfter;  // after the suggestion has landed
};

class Suggest : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(Suggest, SendsTheTilesOfTheRuleThatApplies) {
    const SuggestCase& c = GetParam();
    Game g(RowLevel(9, 9), c.kinds);
    g.Taps(c.taps);
    EXPECT_THAT(solver::SuggestCells(g.state), ElementsAreArray(c.suggestion));
    const int before = g.state.left.suggest;
    EXPECT_EQ(g.Do(Action::Suggest), !c.suggestion.empty());
    EXPECT_EQ(g.state.left.suggest, before - (c.suggestion.empty() ? 0 : 1));
    EXPECT_EQ(TrayLetters(g.state), c.trayAfter);
    for (int cell : c.suggestion) EXPECT_FALSE(g.state.onBoard[size_t(cell)]);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Suggest,
    ::testing::Values(
        // Tray [A, A], one touchable A: it completes the pair.
        SuggestCase{"PairTakesATouchableTile", "BCDEFGHIJAAABCDEFG", {9, 10}, {11}, ""},
        // Tray [A], two touchable A's: both, the later one first.
        SuggestCase{"SingleTakesTwoTouchableTiles", "BCDEFGHIJABCADAEFG", {9}, {14, 12}, ""},
        // Tray [A], one touchable A: a whole triple of touchable tiles instead.
        SuggestCase{
            "SingleWithoutTwoFallsBackToATriple", "FGHIJKLMNAACDEFBBB", {9}, {17, 16, 15}, "A"},
        // Tray [A, A, B] with two touchable B's but no touchable A: the walk stops at the
        // second A; the first kind with three touchable tiles goes.
        SuggestCase{
            "TheWalkStopsAtARepeatedKind", "EFGHIAJKLAABBBCCCD", {9, 10, 11}, {16, 15, 14}, "AAB"},
        // Empty tray, no kind with three touchable tiles: three of one kind, covered or not.
        SuggestCase{"CoveredTripleWhenNoneIsTouchable", "AABBCCDDEABCDEFGHI", {}, {12, 7, 6}, ""},
        // Tray of six [A, A, B, C, D, E] and a touchable A: it completes the pair, though
        // another A lies covered.
        SuggestCase{"SixCellsCompleteAPairFromATouchableTile",
                    "JKLMNOPAQAABCDEAFG",
                    {9, 10, 11, 12, 13, 14},
                    {15},
                    "BCDE"},
        // Tray of six [A, A, B, B, C, C], no touchable A: the last of A's tiles, covered.
        SuggestCase{"SixCellsCompleteAPairFromCoveredTiles",
                    "DEFGHIAJAAABBCCKLM",
                    {9, 10, 11, 12, 13, 14},
                    {6},
                    "BBCC"},
        // Tray of five [A, B, B, C, C], nothing of them touchable: A's last two tiles.
        SuggestCase{"FiveCellsTakeTwoCoveredTiles",
                    "DEFGHAIAJABBCCKLMN",
                    {9, 10, 11, 12, 13},
                    {5, 7},
                    "BBCC"},
        // Tray of seven: no room, nothing found, nothing spent.
        SuggestCase{"SevenCellsFindNothing",
                    "ABCDEFGHIJKLMNOPQR",
                    {9, 10, 11, 12, 13, 14, 15},
                    {},
                    "JKLMNOP"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuggestLanding, EveryTileIsInTheTrayBeforeTheFirstLands) {
    // Tray [A, A, B, C, D] and A's last two tiles covered: both are inserted after the pair,
    // the first landing removes the pair with the first of them, and the second stays where it
    // went in, left of B.
    Game g(RowLevel(9, 9), "EFGHIAJAKAABCDLMNO");
    g.Taps({9, 10, 11, 12, 13});
    ASSERT_EQ(TrayLetters(g.state), "AABCD");
    EXPECT_THAT(solver::SuggestCells(g.state), ElementsAre(5, 7));
    ASSERT_TRUE(g.Do(Action::Suggest));
    EXPECT_EQ(TrayLetters(g.state), "ABCD");
    EXPECT_EQ(g.state.tray.front(), 7);
}

// ---- Shuffle and revive -----------------------------------------------------------------------

std::map<int, int> BoardKindCounts(const solver::State& s) {
    std::map<int, int> out;
    for (int c : s.BoardCells()) ++out[s.kinds[size_t(c)]];
    return out;
}

TEST(Shuffle, KeepsEveryCellAndTheCountOfEachKindOnTheBoard) {
    Game g(RowLevel(12, 6), "AAABBBCCCDDDEEEFFF");
    g.Taps({12, 13});
    const std::vector<int> trayBefore = g.state.tray;
    const std::vector<int> cellsBefore = g.state.BoardCells();
    const auto countsBefore = BoardKindCounts(g.state);
    std::vector<int> kindsBefore = g.state.kinds;
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.Do(Action::Shuffle));
        EXPECT_EQ(g.state.BoardCells(), cellsBefore);
        EXPECT_EQ(BoardKindCounts(g.state), countsBefore);
        EXPECT_EQ(g.state.tray, trayBefore);
        for (int c : trayBefore) EXPECT_EQ(g.state.kinds[size_t(c)], kindsBefore[size_t(c)]);
        changed = changed || g.state.kinds != kindsBefore;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(g.state.shuffleUsed, 3);
    EXPECT_EQ(g.state.left.shuffle, 6);
}

TEST(Revive, AfterALossEmptiesTheTrayOntoTheBoardOnceAndShuffles) {
    Game g(RowLevel(12, 0), "ABCDEFGAABBC");
    EXPECT_FALSE(g.Do(Action::Revive));  // only after a loss
    g.Taps({0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(g.state.Lost());
    std::map<int, int> all;
    for (int k : g.state.kinds) ++all[k];
    ASSERT_TRUE(g.Do(Action::Revive));
    EXPECT_TRUE(g.state.tray.empty());
    EXPECT_TRUE(g.state.arrivals.empty());
    EXPECT_EQ(g.state.BoardCells().size(), 12u);
    EXPECT_EQ(BoardKindCounts(g.state), all);
    EXPECT_TRUE(g.state.revived);
    EXPECT_FALSE(g.state.left.revive);
    // The tiles returned last-arrived first, behind the ones that stayed.
    std::vector<int> order = g.state.BoardCells();
    EXPECT_THAT(std::vector<int>(order.begin(), order.begin() + 5), ElementsAre(7, 8, 9, 10, 11));
    EXPECT_THAT(std::vector<int>(order.begin() + 5, order.end()), ElementsAre(6, 5, 4, 3, 2, 1, 0));

    // With the revive spent, a loss stays a loss.
    Game spent(RowLevel(9, 0), "ABCDEFGHI", {0, 0, 0, false});
    spent.Taps({0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(spent.state.Lost());
    EXPECT_FALSE(spent.Do(Action::Revive));
}

}  // namespace

// ---- Any sequence of actions ------------------------------------------------------------------

namespace {

TEST(AnyActions, KeepTheTrayAndTheBoardConsistent) {
    // Random actions, many of them refused (covered or missing cells, helpers run out), on a
    // dealt board: every cell stays on the board, in the tray or gone with a triple; the tray
    // holds at most seven cells and no triple; each kind keeps a multiple of three on the board
    // and in the tray together.
    const LevelFile f = RowLevel(30, 15, {1, 2, 3, 4, 5, 6, 7});
    solver::Board b = solver::Layout(f, 0);
    std::mt19937_64 rng(21);
    solver::Deal(b, f, 0, rng);
    for (int run = 0; run < 20; ++run) {
        solver::State s = solver::State::Start(b, {5, 5, 5, true});
        for (int step = 0; step < 300; ++step) {
            const int pick = int(rng() % 16);
            solver::Action a{solver::Action::Tap, int(rng() % 50) - 2};
            if (pick == 12) a = {Action::Undo, -1};
            if (pick == 13) a = {Action::Suggest, -1};
            if (pick == 14) a = {Action::Shuffle, -1};
            if (pick == 15) a = {Action::Revive, -1};
            solver::Apply(s, a, rng);

            ASSERT_LE(s.tray.size(), 7u);
            std::vector<int> sortedTray = s.tray, sortedArrivals = s.arrivals;
            std::sort(sortedTray.begin(), sortedTray.end());
            std::sort(sortedArrivals.begin(), sortedArrivals.end());
            ASSERT_EQ(sortedTray, sortedArrivals);
            std::map<int, int> live;
            for (int c : s.tray) {
                ASSERT_FALSE(s.onBoard[size_t(c)]);
                ASSERT_LT(s.TrayCount(s.kinds[size_t(c)]), 3);
                ++live[s.kinds[size_t(c)]];
            }
            for (int c : s.BoardCells()) ++live[s.kinds[size_t(c)]];
            for (const auto& [kind, n] : live) ASSERT_EQ(n % 3, 0) << "kind " << kind;
        }
    }
}

}  // namespace
