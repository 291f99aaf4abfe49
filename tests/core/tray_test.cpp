// The tray: insertion next to the kind, triples (also while flying), the voices, the slide,
// a full tray, and the win and loss reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using ::testing::ElementsAre;

// Level 905: tiles "9" … "17" on floor 1 are touchable, "0" … "8" lie under them.
class Tray : public BoardFixture {
  protected:
    void SetUp() override { PlayLevel(905); }
    static ItemTile* Top(int i) { return TileNamed(9 + i); }
    /// Gives the nine touchable tiles these kinds, left to right.
    static void TopKinds(std::initializer_list<int> kinds) {
        int i = 0;
        for (int k : kinds) SetKind(Top(i++), k);
    }
    static int Voices(const std::vector<std::string>& s, std::initializer_list<int> which) {
        int n = 0;
        for (int v : which) n += CountOf(s, "voice_" + std::to_string(v));
        return n;
    }
};

TEST_F(Tray, ATileGoesRightAfterTheRightmostTileOfItsKind) {
    TopKinds({1, 2, 2, 3, 2, 4});
    for (int i : {0, 1, 2, 3}) TapAndLand(Top(i));
    EXPECT_THAT(TrayKinds(), ElementsAre(1, 2, 2, 3));
    EXPECT_EQ(Board()->FindIndexAddItemTileSlot(Top(4)), 3);
    EXPECT_EQ(Board()->FindIndexAddItemTileSlot(Top(5)), 4) << "a new kind goes to the right end";
}

TEST_F(Tray, TheOtherCellsSlideToMakeRoom) {
    TopKinds({1, 2, 1});
    TapAndLand(Top(0));
    TapAndLand(Top(1));
    ItemTileSlot* b = Board()->listItemSlots[1].get();
    EXPECT_NEAR(b->transform()->localPosition().x, -2.4f, 1e-4);
    Tap(Top(2));
    EXPECT_THAT(TrayKinds(), ElementsAre(1, 1, 2));
    EXPECT_EQ(Board()->listItemSlots[1]->itemTile.get(), Top(2));
    Step(0.25);
    EXPECT_NEAR(b->transform()->localPosition().x, 1.2f * 2 - 3.6f, 1e-4);
    EXPECT_EQ(b->itemTile->bg->sortingOrder, 20);
}

TEST_F(Tray, AfterATripleTheCellsBeyondItCloseTheGapByThemselves) {
    TopKinds({1, 1, 2, 3, 1});
    for (int i : {0, 1, 2, 3}) TapAndLand(Top(i));
    ItemTileSlot* b = Board()->listItemSlots[2].get();
    ItemTileSlot* c = Board()->listItemSlots[3].get();
    TapAndLand(Top(4));  // [1, 1, 1, 2, 3]: the triple goes as the third 1 lands
    EXPECT_THAT(TrayKinds(), ElementsAre(2, 3));
    // Still in the cells they moved to for the third 1, while the triple's removal plays.
    EXPECT_NEAR(b->transform()->localPosition().x, 0.0f, 1e-4);
    EXPECT_NEAR(c->transform()->localPosition().x, 1.2f, 1e-4);
    Step(0.2);
    EXPECT_NEAR(b->transform()->localPosition().x, 0.0f, 1e-4);
    // 0.3 s after the removal they slide into the freed cells in 0.2 s, with no further tap.
    Step(0.3);
    EXPECT_NEAR(b->transform()->localPosition().x, -3.6f, 1e-4);
    EXPECT_NEAR(c->transform()->localPosition().x, -2.4f, 1e-4);
    EXPECT_EQ(b->itemTile->bg->sortingOrder, 0);
    EXPECT_EQ(c->itemTile->bg->sortingOrder, 10);
}

TEST_F(Tray, APairAndATappedTileClearTogether) {
    TopKinds({1, 1, 1});
    TapAndLand(Top(0));
    TapAndLand(Top(1));
    Sounds();
    const int piggy = Config::currPiggyBankCoin;
    TapAndLand(Top(2));
    auto sounds = Sounds();
    EXPECT_EQ(CountOf(sounds, "free_block"), 1);
    EXPECT_EQ(Config::currPiggyBankCoin, piggy + 5) << "one piggy bank payment";
    EXPECT_EQ(TrayCount(), 0) << "the cells leave the tray lists at once";
    EXPECT_TRUE(Board()->listCheckUndo_ItemTileSlots.empty());
    Step(0.35);
    EXPECT_EQ(TileNamed(9), nullptr) << "destroyed with its cell after the 0.3 s removal";
    EXPECT_EQ(TileNamed(11), nullptr);
}

TEST_F(Tray, ThreeTilesTappedInQuickSuccessionClearWhileTwoStillFly) {
    TopKinds({1, 1, 1});
    Tap(Top(0));
    Tap(Top(1));
    Tap(Top(2));
    // The first lands 0.3 s after its tap; the other two are still in the air then.
    Step(0.24);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(Top(2)->itemTileState, Config::ITEMTILE_STATE::MOVE_TO_SLOT);
    Step(0.4);
    EXPECT_EQ(TileNamed(9), nullptr);
    EXPECT_EQ(TileNamed(10), nullptr);
    EXPECT_EQ(TileNamed(11), nullptr);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "GAME OVER"), 0);
}

TEST_F(Tray, CheerOnTheFirstAndFourthTripleWarnAtFourAndSixCells) {
    // Triples one after another: 1st and 4th cheer (voice 1 or 2), the others do not.
    for (int i = 0; i < 18; ++i) SetKind(TileNamed(i), 1 + (i % 9) / 3);
    std::vector<int> cheers;
    for (int t = 0; t < 3; ++t) {
        for (int j = 0; j < 3; ++j) TapAndLand(Top(3 * t + j));
        cheers.push_back(Voices(Sounds(), {1, 2}));
    }
    EXPECT_THAT(cheers, ElementsAre(1, 0, 0));
    // The tiles left (floor 0, uncovered now) make three more triples: the 4th cheers again.
    Step(0.2);
    for (int t = 0; t < 3; ++t) {
        for (int j = 0; j < 3; ++j) TapAndLand(TileNamed(3 * t + j));
        cheers.push_back(Voices(Sounds(), {1, 2}));
    }
    EXPECT_THAT(cheers, ElementsAre(1, 0, 0, 1, 0, 0));
}

TEST_F(Tray, WarningVoiceOnlyWhenALandingLeavesFourOrSixCells) {
    TopKinds({1, 2, 3, 4, 5, 6, 7});
    std::vector<int> warnings;
    for (int i = 0; i < 7; ++i) {
        TapAndLand(Top(i));
        warnings.push_back(Voices(Sounds(), {3, 4, 5}));
    }
    EXPECT_THAT(warnings, ElementsAre(0, 0, 0, 1, 0, 1, 0));
}

TEST_F(Tray, AFullTrayRefusesTapsAndLosesOneSecondAfterTheLanding) {
    TopKinds({1, 2, 3, 4, 5, 6, 7, 8});
    // Every landing checks for a loss one second later: let those checks pass first.
    for (int i = 0; i < 6; ++i) {
        TapAndLand(Top(i));
        Step(1.0);
    }
    Sounds();
    Tap(Top(6));
    EXPECT_FALSE(Board()->IsItemTileMoveToSlot());
    Step(0.32);  // the seventh has landed
    EXPECT_EQ(CountOf(Sounds(), "no_more_move"), 1);

    // A tap now finds no room: logged, no sound, the tile stays on the board as it was.
    Tap(Top(7));
    EXPECT_GE(LogExact(eng::LogLevel::Log, "Chua the chuyen xuong slot"), 1);
    EXPECT_EQ(CountOf(Sounds(), "block_click"), 0);
    EXPECT_EQ(Top(7)->itemTileState, Config::ITEMTILE_STATE::FLOOR);
    EXPECT_EQ(Top(7)->CurrentLayer(), "Floor2");
    EXPECT_EQ(TrayCount(), 7);

    Step(0.5);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_FALSE(Board()->isOver);
    Step(0.55);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME OVER"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE);
    EXPECT_TRUE(Board()->isOver);
}

TEST_F(Tray, AnUndoWithinTheSecondPreventsTheLoss) {
    TopKinds({1, 2, 3, 4, 5, 6, 7});
    for (int i = 0; i < 6; ++i) {
        TapAndLand(Top(i));
        Step(1.0);
    }
    TapAndLand(Top(6));
    Board()->SetUndo();
    Step(1.5);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "GAME OVER"), 0);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_EQ(TrayCount(), 6);
}

// Level 905's board is grown (its nine cells leave room across the view); the tray is not.
TEST_F(Tray, ATileOfAGrownBoardTakesTheTraysSizeInTheTrayAndItsOwnBackOnUndo) {
    ItemTile* tile = Top(0);
    const float onBoard = tile->transform()->lossyScale().x;
    const float tray = Board()->slotParentTranform->lossyScale().x;
    ASSERT_GT(onBoard, tray * 1.05f) << "the fixture's board no longer grows";
    TapAndLand(tile);
    EXPECT_NEAR(tile->transform()->lossyScale().x, tray, 1e-4);
    Board()->SetUndo();
    Step(0.3);
    EXPECT_NEAR(tile->transform()->lossyScale().x, onBoard, 1e-4);
    EXPECT_NEAR(tile->transform()->localPosition().x, tile->BoardPosition().x, 1e-4);

    // Put back at once (all the undos) in mid-flight: its own size straight away.
    Tap(tile);
    Step(0.1);
    Board()->SetUndoAll();
    EXPECT_NEAR(tile->transform()->lossyScale().x, onBoard, 1e-4);
}

TEST_F(Tray, AFullTrayWithATripleStillInFlightIsNoLoss) {
    TopKinds({1, 1, 2, 3, 4, 5, 1});
    for (int i = 0; i < 6; ++i) TapAndLand(Top(i));
    Tap(Top(6));  // completes the pair: the triple goes when it lands
    Step(1.5);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "GAME OVER"), 0);
    EXPECT_EQ(TrayCount(), 4);
}

class TrayWin : public BoardFixture {};

// Level 904: floor 0 holds "0", "1", "2", floor 1 "3" and "4", floor 2 "5"; "1" lies under
// "3" and "5", "3" under "5".
TEST_F(TrayWin, ATripleThatLeavesOneTileOnAFloorIsNoWin) {
    PlayLevel(904);
    const int kinds[] = {1, 1, 2, 2, 1, 2};  // by tile name
    for (int i = 0; i < 6; ++i) SetKind(TileNamed(i), kinds[i]);
    for (int i : {5, 3, 4, 0}) TapAndLand(TileNamed(i));
    Sounds();
    TapAndLand(TileNamed(1));  // the triple of 1s; "2" is left alone on floor 0
    EXPECT_THAT(TrayKinds(), ElementsAre(2, 2));
    EXPECT_EQ(CountOf(Sounds(), "blockClear"), 0);
    EXPECT_FALSE(Board()->isOver);
    Step(0.7);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 0);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);

    TapAndLand(TileNamed(2));  // the last one: now the board is empty
    EXPECT_TRUE(Board()->isOver);
    Step(0.5);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
}

TEST_F(TrayWin, TheLastTripleWinsHalfASecondLater) {
    PlayLevel(902);  // three tiles of one kind
    for (int i = 0; i < 2; ++i) TapAndLand(TileNamed(i));
    Sounds();
    Tap(TileNamed(2));
    Step(0.3);
    EXPECT_EQ(CountOf(Sounds(), "blockClear"), 1) << "at once";
    EXPECT_TRUE(Board()->isOver);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 0);
    Step(0.45);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 0);
    Step(0.1);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
}

}  // namespace
