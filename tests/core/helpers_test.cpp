// The helpers on the board: the suggest search with each of its rules, undo order, shuffle,
// revive and the idle gift with its blockers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Level 905: tiles "9" … "17" on floor 1 are touchable; "j" on floor 0 lies under "9 + j" until
// that one leaves.
struct SuggestCase {
    const char* name;
    std::vector<int> kinds;       // kinds of tiles 0 … 17
    std::vector<int> taps;        // tiles sent to the tray first, in order
    std::vector<int> suggestion;  // names of the tiles found, in order
};

class Suggest : public BoardFixture, public ::testing::WithParamInterface<SuggestCase> {
  protected:
    static std::vector<int> Search() {
        GameLevelManager* b = Board();
        b->listSuggest_ItemTiles = b->GatherBoardTiles();
        b->Split_ListSuggest_ItemTiles();
        std::vector<int> names;
        for (const auto& t : b->AI_Suggest()) names.push_back(std::stoi(t->gameObject()->name()));
        return names;
    }
};

TEST_P(Suggest, FindsTheTilesOfTheRuleThatApplies) {
    const SuggestCase& c = GetParam();
    PlayLevel(905);
    for (int i = 0; i < 18; ++i) SetKind(TileNamed(i), c.kinds[size_t(i)]);
    for (int t : c.taps) TapAndLand(TileNamed(t));
    Step(0.2);  // uncovered tiles become touchable
    EXPECT_THAT(Search(), ElementsAreArray(c.suggestion));
}

// Kinds: A = 1, B = 2, … Tiles 0-8 are floor 0 (covered until their cover is sent), 9-17
// floor 1. Within a kind's list the highest floor's last tile comes first.
INSTANTIATE_TEST_SUITE_P(
    Rules, Suggest,
    ::testing::Values(
        // Tray [A, A], one touchable A: it completes the pair.
        SuggestCase{"PairTakesATouchableTile",
                    {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 1, 1, 2, 3, 4, 5, 6, 7},
                    {9, 10},
                    {11}},
        // Tray [A], two touchable A's: both, highest first.
        SuggestCase{"SingleTakesTwoTouchableTiles",
                    {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 1, 4, 1, 5, 6, 7},
                    {9},
                    {14, 12}},
        // Tray [A], one touchable A and nothing else: a whole triple of touchable tiles.
        SuggestCase{"SingleWithoutTwoFallsBackToATriple",
                    {6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 1, 3, 4, 5, 6, 2, 2, 2},
                    {9},
                    {17, 16, 15}},
        // Tray [A, A, B], no touchable A, two touchable B: step 1 stops at the second A; the
        // first kind with three touchable tiles goes instead.
        SuggestCase{"TheWalkStopsAtARepeatedKind",
                    {3, 3, 3, 7, 8, 9, 10, 11, 12, 1, 1, 2, 2, 2, 4, 4, 4, 5},
                    {9, 10, 11},
                    {16, 15, 14}},
        // Empty tray, no kind with three touchable tiles: three of one kind, covered or not.
        SuggestCase{"CoveredTripleWhenNoneIsTouchable",
                    {8, 9, 6, 9, 6, 9, 6, 7, 6, 4, 3, 2, 1, 5, 4, 3, 2, 1},
                    {},
                    {8, 6, 4}},
        // Tray of six [A, A, B, B, C, C], no touchable A: the last of A's tiles, covered.
        SuggestCase{"SixCellsCompleteTheFirstPairFromCoveredTiles",
                    {4, 4, 5, 5, 6, 6, 1, 8, 9, 1, 1, 2, 2, 3, 3, 7, 7, 8},
                    {9, 10, 11, 12, 13, 14},
                    {6}},
        // Tray of five [A, B, B, C, C], none of A, B, C touchable: A's last two tiles.
        SuggestCase{"FiveCellsTakeTheLastTwoOfTheFirstKind",
                    {4, 4, 5, 5, 6, 1, 9, 1, 10, 1, 2, 2, 3, 3, 7, 7, 8, 8},
                    {9, 10, 11, 12, 13},
                    {5, 7}},
        // Tray of six whose first pair has no tile left anywhere: the walk stops at its
        // second cell, though B still has a tile on the board.
        SuggestCase{"SixCellsStopAtTheRepeatedFirstKind",
                    {4, 4, 5, 5, 6, 2, 9, 10, 11, 1, 1, 2, 2, 3, 3, 7, 7, 8},
                    {9, 10, 11, 12, 13, 14},
                    {}},
        // Tray of five where no kind of the tray has two tiles left.
        SuggestCase{"FiveCellsWithoutTwoLeftFindNothing",
                    {4, 4, 5, 5, 6, 2, 9, 10, 11, 1, 2, 2, 3, 3, 7, 7, 8, 8},
                    {9, 10, 11, 12, 13},
                    {}},
        // A full tray leaves no room.
        SuggestCase{"SevenCellsFindNothing",
                    {8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 8},
                    {9, 10, 11, 12, 13, 14, 15},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

class Helpers : public BoardFixture {
  protected:
    void SetUp() override { PlayLevel(905); }
};

TEST_F(Helpers, SuggestSendsTheTilesAndSpendsOnlyWhenItFindsSome) {
    for (int i = 0; i < 18; ++i) SetKind(TileNamed(i), 2 + i % 6);
    for (int i : {9, 10, 11}) SetKind(TileNamed(i), 1);
    const int before = Count(Config::ITEMHELP_TYPE::SUGGEST);
    TapAndLand(TileNamed(9));
    TapAndLand(TileNamed(10));
    Board()->SetSuggest();
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), before - 1);
    EXPECT_EQ(TileNamed(11)->itemTileState, Config::ITEMTILE_STATE::FLOOR) << "sent 0.02 s later";
    Step(0.05);
    EXPECT_EQ(TileNamed(11)->itemTileState, Config::ITEMTILE_STATE::MOVE_TO_SLOT);
    Step(0.7);
    EXPECT_EQ(TrayCount(), 0) << "the triple formed";

    // A full tray: nothing found, nothing spent.
    for (int i = 0; i < 7; ++i) SetKind(TileNamed(12 + (i < 6 ? i : -9)), 10 + i);
    for (int i = 12; i < 18; ++i) TapAndLand(TileNamed(i));
    TapAndLand(TileNamed(3));
    ASSERT_EQ(TrayCount(), 7);
    Board()->SetSuggest();
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), before - 1);
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "listItemTileSuggests:0"), 1);
}

TEST_F(Helpers, UndoBringsTilesBackInTheReverseOrderOfArrival) {
    for (int i : {12, 9, 15}) SetKind(TileNamed(i), i);
    TapAndLand(TileNamed(12));
    TapAndLand(TileNamed(9));
    TapAndLand(TileNamed(15));
    std::vector<std::string> back;
    for (int u = 0; u < 3; ++u) {
        ASSERT_TRUE(Board()->CheckUndoAvaiable());
        std::vector<ItemTile*> before = BoardTiles();
        Board()->SetUndo();
        for (ItemTile* t : BoardTiles())
            if (std::find(before.begin(), before.end(), t) == before.end())
                back.push_back(t->gameObject()->name());
        Step(0.25);
    }
    EXPECT_THAT(back, ElementsAre("15", "9", "12"));
    EXPECT_FALSE(Board()->CheckUndoAvaiable());
    Board()->SetUndo();  // nothing left: nothing happens
    ItemTile* t = TileNamed(9);
    EXPECT_EQ(t->itemTileState, Config::ITEMTILE_STATE::FLOOR);
    EXPECT_EQ(t->transform()->localPosition(), t->BoardPosition());
    EXPECT_TRUE(t->GetTouch_Avaiable());
    EXPECT_EQ(t->CurrentLayer(), "Floor2");
    EXPECT_EQ(t->bg->sortingOrder, 400 + (-4 + 0) - 0);
}

TEST_F(Helpers, ShuffleKeepsEveryTileOnItsCellAndTheCountOfEachKind) {
    TapAndLand(TileNamed(9));
    auto snapshot = [] {
        std::map<int, int> kinds;
        std::map<std::string, eng::Vec3> where;
        for (ItemTile* t : BoardTiles()) {
            ++kinds[int(t->itemData->itemType)];
            where[t->gameObject()->name()] = t->transform()->position();
        }
        return std::pair(kinds, where);
    };
    auto before = snapshot();
    ItemTile* inTray = Board()->listItemSlots[0]->itemTile.get();
    ItemDataRef trayKind = inTray->itemData;
    Board()->SetShuffle();
    Step(0.4);
    auto after = snapshot();
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
    EXPECT_EQ(inTray->itemData, trayKind) << "tray tiles are not touched";
    EXPECT_EQ(Board()->listShuffle_ItemTiles.size(), 17u);
}

TEST_F(Helpers, ReviveEmptiesTheTrayThenShufflesTheBoard) {
    for (int i = 0; i < 7; ++i) {
        SetKind(TileNamed(9 + i), 1 + i);
        TapAndLand(TileNamed(9 + i));
    }
    ASSERT_EQ(TrayCount(), 7);
    Board()->Revive();
    Step(0.05);
    EXPECT_EQ(TrayCount(), 7);
    Step(0.07);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(BoardTiles().size(), 18u);
    for (int i = 0; i < 7; ++i) {
        ItemTile* t = TileNamed(9 + i);
        EXPECT_EQ(t->itemTileState, Config::ITEMTILE_STATE::FLOOR);
        EXPECT_EQ(t->transform()->localPosition(), t->BoardPosition());
        EXPECT_FALSE(t->moveShuffle_Sequence.IsActive());
    }
    Step(0.1);
    for (ItemTile* t : BoardTiles()) EXPECT_TRUE(t->moveShuffle_Sequence.IsActive());
}

struct GiftCase {
    const char* name;
    bool pause, spin, over;
    bool shown;
};

class Gift : public BoardFixture, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(Gift, ShowsOnceAfterAMinuteWithoutPlayUnlessBlocked) {
    const GiftCase& c = GetParam();
    GameLevelManager* b = PlayLevel(905);
    b->isPause = c.pause;
    b->isSpin = c.spin;
    b->isOver = c.over;
    Step(58);
    EXPECT_FALSE(b->isShow);
    Step(4);
    EXPECT_EQ(b->isShow, c.shown);
    EXPECT_EQ(GamePlayManager::instance->gift->activeSelf(), c.shown);
    Step(61);
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "展示礼物"), c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Blockers, Gift,
                         ::testing::Values(GiftCase{"Idle", false, false, false, true},
                                           GiftCase{"PausePopupOpen", true, false, false, false},
                                           GiftCase{"SpinOpen", false, true, false, false},
                                           GiftCase{"LevelOver", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Helpers, SendingATileRestartsTheGiftTimerAndClosingAllowsItAgain) {
    Step(50);
    TapAndLand(TileNamed(9));
    EXPECT_LT(Board()->playTime, 1);
    Step(55);
    EXPECT_FALSE(Board()->isShow);
    Step(6);
    ASSERT_TRUE(Board()->isShow);
    Board()->GiftClose();
    EXPECT_FALSE(Board()->isShow);
    EXPECT_EQ(Board()->playTime, 0);
}

TEST_F(Helpers, TheGiftWaitsForTheTutorialLevels) {
    // Level 1 on a fresh install: its guide is due, so no gift however long the player waits.
    Config::isSelectLevel = true;
    Config::currSelectLevel = 1;
    ReloadPlay();
    ASSERT_TRUE(Config::CheckTutorial_1());
    Step(65);
    EXPECT_FALSE(Board()->isShow);
}

}  // namespace
