// A tile's cover state, hover, taps and their gates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/render/camera.h"

namespace {

// Checks three signs of being covered that must agree: the count of higher tiles, the touch flag
// and the shadow.
class TileCover : public BoardFixture {
  protected:
    // Level 904: floor 0 cells (-3,0) "0", (0,0) "1", (3,0) "2"; floor 1 (0,0) "3" and (4,0) "4"
    // half a cell up; floor 2 (-1,0) "5" half a cell right. Tile 1 lies under 3 and 5; tile 3
    // under 5; tiles 2 and 4 only share an edge.
    void SetUp() override { PlayLevel(904); }
    static bool Touchable(int i) { return TileNamed(i)->GetTouch_Avaiable(); }
    static bool Shadow(int i) { return TileNamed(i)->shadow->gameObject()->activeSelf(); }
    // Counts the higher tiles lying over this one; the tile opens when it reaches zero and the
    // wait has passed.
    static int Covers(int i) { return TileNamed(i)->itemTileCheckCollision->countCollision; }
};

TEST_F(TileCover, ATileUnderTwoHigherTilesWaitsForBoth) {
    EXPECT_EQ(Covers(1), 2);
    EXPECT_FALSE(Touchable(1));
    EXPECT_TRUE(Shadow(1));
    EXPECT_EQ(Covers(3), 1);

    // Tile 5 lies over both 1 and 3, so one tap lowers two counts: tile 1 goes from 2 to 1 and
    // stays shut, tile 3 from 1 to 0 and opens.
    TapAndLand(TileNamed(5));
    EXPECT_EQ(Covers(1), 1);
    EXPECT_FALSE(Touchable(1)) << "the floor-1 tile still covers it";
    EXPECT_TRUE(Touchable(3));

    // Tap without waiting for the landing, so that the next check falls inside the 0.1 s wait; the
    // two steps add up to 0.15 s, just past it.
    Tap(TileNamed(3));
    Step(0.05);
    EXPECT_FALSE(Touchable(1)) << "uncovered tiles wait 0.1 s";
    Step(0.1);
    EXPECT_TRUE(Touchable(1));
    EXPECT_FALSE(Shadow(1));
}

// With cells 1.2 wide, tile 2 has its centre at x = 3.6 and ends at 4.2, exactly where tile 4,
// centred at 4.8, begins. Such a shared edge must not count as cover. Tiles 4 and 5 also show that
// tiles below leave the count alone.
TEST_F(TileCover, EdgeNeighboursAndLowerTilesNeverCover) {
    for (int i : {0, 2, 4, 5}) {
        EXPECT_EQ(Covers(i), 0) << i;
        EXPECT_TRUE(Touchable(i)) << i;
        EXPECT_FALSE(Shadow(i)) << i;
    }
}

// Uncovered, the tile waits 0.1 s; a higher tile that comes back over it in that time keeps it
// covered when the wait ends.
TEST_F(TileCover, ATileCoveredAgainDuringTheWaitStaysUntouchable) {
    Tap(TileNamed(5));      // uncovers tile 3
    Board()->SetUndoAll();  // tile 5 jumps straight back over it
    // Well past the 0.1 s wait, so an unlock still pending from the first uncovering has had its
    // chance to open tile 3 wrongly.
    Step(0.3);
    EXPECT_EQ(TileNamed(5)->itemTileState, Config::ITEMTILE_STATE::FLOOR);
    EXPECT_EQ(Covers(3), 1);
    EXPECT_FALSE(Touchable(3));
    EXPECT_TRUE(Shadow(3));
    EXPECT_EQ(TrayCount(), 0);
}

TEST_F(TileCover, ACoveredTileIgnoresTaps) {
    // Tap where tile 1 peeks out from under its covers: the point is on tile 1 only.
    const eng::Vec3 p = TileNamed(1)->transform()->position() + eng::Vec3{0.5f, -0.5f, 0};
    // Relative to tile 1, tile 5 ends at x = 0 and tile 3 starts at y = 0, so the point (0.5,
    // -0.5) lies in the free lower right quarter. A tap in the centre would fall on a cover and
    // prove nothing about tile 1.
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(p);
    runner.Tap({s.x, s.y});
    // Longer than the 0.3 s flight, so a tap wrongly accepted would have landed by now.
    Step(0.4);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(TileNamed(1)->itemTileState, Config::ITEMTILE_STATE::FLOOR);
}

// Uses a touchable tile on floor 1 to follow the pointer from press to landing.
class TileTouch : public BoardFixture {
  protected:
    void SetUp() override { PlayLevel(905); }
    ItemTile* tile() { return TileNamed(12); }  // floor 1, touchable
    eng::Vec2 ScreenOf(eng::Vec3 world) {
        eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST_F(TileTouch, PressHoversAndSlidingOffCancelsTheTap) {
    runner.Press(ScreenOf(tile()->transform()->position()));
    // Pointer changes are handled in a frame, so one has to run before the state is read.
    runner.Frames(1);
    EXPECT_EQ(tile()->CurrentLayer(), "Hover");
    EXPECT_TRUE(tile()->isMouseDown);
    // Gives the hover growth time to reach its full 1.1.
    Step(0.15);
    EXPECT_NEAR(tile()->objGroup->transform()->localScale().x, 1.1f, 1e-4);

    const eng::Vec2 away = ScreenOf({0, -4, 0});
    runner.Move(away);
    runner.Frames(1);
    // The tile is back on the resting layer of its floor, so the hover ends as soon as the pointer
    // leaves, before the release.
    EXPECT_EQ(tile()->CurrentLayer(), "Floor2");
    EXPECT_FALSE(tile()->isMouseDown);
    runner.Release(away);
    Step(0.3);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(tile()->itemTileState, Config::ITEMTILE_STATE::FLOOR);
    EXPECT_NEAR(tile()->objGroup->transform()->localScale().x, 1.0f, 1e-4);
    // Reading the sounds also clears them, so the counts below cover the second tap alone.
    Sounds();

    Tap(tile());
    Step(0.4);
    EXPECT_EQ(TrayCount(), 1) << "press and release on the tile: exactly one flight";
    EXPECT_EQ(tile()->itemTileState, Config::ITEMTILE_STATE::SLOT);
    // Kept in a variable because a second call would return an empty list.
    auto sounds = Sounds();
    EXPECT_EQ(CountOf(sounds, "block_click"), 1);
    EXPECT_EQ(CountOf(sounds, "sfx_wind"), 1);
    EXPECT_EQ(CountOf(sounds, "blockMoveFinish"), 1);
}

TEST_F(TileTouch, TheFlightIntoTheTrayTakesPointThreeSeconds) {
    Tap(tile());
    ItemTileSlot* cell = Board()->listItemSlots.at(0).get();
    // The tile becomes a child of its cell at once and flies in local coordinates, so it arrives
    // when its local position reaches zero, even if the cell slides meanwhile.
    EXPECT_EQ(tile()->transform()->parent(), cell->transform());
    EXPECT_EQ(tile()->itemTileState, Config::ITEMTILE_STATE::MOVE_TO_SLOT);
    EXPECT_EQ(tile()->CurrentLayer(), "Move");
    // Switched off at the tap and not at the landing, which lets the tiles below be uncovered
    // during the flight.
    EXPECT_FALSE(tile()->itemTileCheckCollision->gameObject()->activeSelf());
    // The two steps bracket the landing: still flying at 0.25 s, landed at 0.32 s.
    Step(0.25);
    EXPECT_EQ(tile()->itemTileState, Config::ITEMTILE_STATE::MOVE_TO_SLOT);
    Step(0.07);
    EXPECT_EQ(tile()->itemTileState, Config::ITEMTILE_STATE::SLOT);
    EXPECT_NEAR(tile()->transform()->localPosition().Length(), 0, 1e-4);
    EXPECT_NEAR(tile()->objGroup->transform()->localEulerZ(), 0, 1e-3);
}

class TileGate : public BoardFixture, public ::testing::WithParamInterface<Config::GAME_STATE> {};

TEST_P(TileGate, TapsOutsidePlayDoNothing) {
    PlayLevel(905);
    // Set after PlayLevel, which brings the level into play; the state is then the one thing that
    // can block the tap on this touchable tile.
    Config::gameState = GetParam();
    Sounds();
    Tap(TileNamed(12));
    Step(0.4);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(CountOf(Sounds(), "block_click"), 0);
}

// PLAYING is left out, as taps must work there. The state's name becomes part of the test's name,
// so it has to be a valid one.
INSTANTIATE_TEST_SUITE_P(States, TileGate,
                         ::testing::Values(Config::GAME_STATE::START, Config::GAME_STATE::PAUSE,
                                           Config::GAME_STATE::SHOP, Config::GAME_STATE::WIN,
                                           Config::GAME_STATE::LOSE),
                         [](const auto& info) { return std::string(Config::NameOf(info.param)); });

TEST_F(TileTouch, TapsDuringTheEntryFlightDoNothing) {
    StartLevel(905);  // a fresh play screen: tiles are flying in
    Tap(TileNamed(12));
    // Short is enough, since an accepted tile joins the tray list at the tap and not at the
    // landing.
    Step(0.1);
    EXPECT_EQ(TrayCount(), 0);
}

}  // namespace
