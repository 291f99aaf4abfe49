// Level 1's guided triple and its pointing hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

// Plays level 1 with its guide due and follows the three extra tiles from their place in the cell
// data to the end of the guide. While the guide runs, ordinary tiles ignore taps and the hand
// points at the first guided tile still on the board. Once the three have formed their triple, the
// finished flag is set, the hand goes away and ordinary tiles react.
class Guide : public BoardFixture {
  protected:
    void SetUp() override { PlayLevel(1); }
    static std::vector<ItemTile*> Guided() {
        std::vector<ItemTile*> out;
        for (const auto& t : Board()->listItemTile_Tutorials) out.push_back(t.get());
        return out;
    }
    static eng::Vec2 HandAt() { return Board()->handGuild->transform()->position().xy(); }
    static std::string SlotBGLayer() {
        return Board()->slotBG->GetComponent<eng::SpriteRenderer>()->sortingLayerName();
    }
};

TEST_F(Guide, LevelOneAddsAGuidedTripleOnFloorOne) {
    const auto& cells = Board()->listItemTileDatas;
    ASSERT_EQ(cells.size(), 12u + 3u);
    // The guided cells run from right to left, unlike the ordinary cells of a row.
    const TilePos expected[3] = {{0, 0}, {-1, 0}, {-2, 0}};
    for (int i = 0; i < 3; ++i) {
        const ItemTileData& d = cells[12 + size_t(i)];
        EXPECT_EQ(d.floorIndex, 1);
        EXPECT_EQ(d.indexOnMap, 100 + i);
        EXPECT_EQ(d.posTile, expected[i]);
        EXPECT_EQ(d.itemData, cells[12].itemData) << "one kind";
        // The object name is the position in the list, 12 to 14, and not indexOnMap, which is 100
        // to 102 here.
        ItemTile* t = TileNamed(12 + i);
        EXPECT_TRUE(t->isTileTutorial);
        EXPECT_EQ(t->CurrentLayer(), "Tut");
    }
    EXPECT_EQ(Guided().size(), 3u);
    EXPECT_EQ(SlotBGLayer(), "TutUI");
    ASSERT_TRUE(Board()->handGuild) << "play started with the guide due";
    EXPECT_EQ(HandAt(), TileNamed(12)->transform()->position().xy());
}

TEST_F(Guide, OnlyGuidedTilesReactAndTheHandFollowsTheFirstRemaining) {
    // An ordinary touchable tile does nothing while the guide is due.
    ItemTile* plain = nullptr;
    for (ItemTile* t : TouchableTiles())
        if (!t->isTileTutorial) plain = t;
    ASSERT_NE(plain, nullptr);
    // Clears the sounds so far, so that the empty list below shows that the ignored tap was silent
    // too.
    Sounds();
    TapAndLand(plain);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_TRUE(Sounds().empty());

    TapAndLand(TileNamed(14));  // the guided tile at (-2, 0) first
    EXPECT_EQ(HandAt(), TileNamed(12)->transform()->position().xy());
    // Tile 14 went first and left the hand where it was; taking the tile it points at moves it on
    // to 13.
    TapAndLand(TileNamed(12));
    EXPECT_EQ(HandAt(), TileNamed(13)->transform()->position().xy());
    EXPECT_FALSE(Config::GetTut_1_Finished());
    TapAndLand(TileNamed(13));
    Step(0.4);
    EXPECT_FALSE(Board()->handGuild);
    EXPECT_TRUE(Config::GetTut_1_Finished());
    EXPECT_EQ(SlotBGLayer(), "Default");
    EXPECT_EQ(TrayCount(), 0) << "the three formed a triple";

    TapAndLand(plain);
    EXPECT_EQ(TrayCount(), 1) << "ordinary tiles accept taps now";
}

TEST_F(Guide, AReplayAfterTheGuideHasTheTripleAsOrdinaryTiles) {
    Config::SetTut_1_Finished();
    // Reloads level 1 with the flag already set, so the extra cells are still dealt but not marked
    // as guided.
    ReloadPlay();
    Step(1.5);
    ASSERT_EQ(Board()->listItemTileDatas.size(), 15u);
    EXPECT_TRUE(Board()->listItemTile_Tutorials.empty());
    EXPECT_FALSE(TileNamed(12)->isTileTutorial);
    EXPECT_EQ(TileNamed(12)->CurrentLayer(), "Floor2");
    EXPECT_FALSE(Board()->handGuild);
}

TEST_F(Guide, TheHandStaysWhileTheGiftIsShowing) {
    const eng::Vec2 before = HandAt();
    // Sets the gift flag directly instead of waiting for the idle timer.
    Board()->isShow = true;
    TapAndLand(TileNamed(12));
    EXPECT_EQ(HandAt(), before);
}

}  // namespace
