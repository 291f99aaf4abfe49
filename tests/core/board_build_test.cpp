// Building the board: the deal in triples, the reading order of the cells, level 1's guided
// triple, a layout that is not a multiple of three, a level just under the size limit and a
// refused level file, the entry timings, the entry sides, the tile sorting orders and the tile
// pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board_fixture.h"
#include "core/item_tile_cover.h"
#include "engine/render/sorting_layers.h"
#include "scenes/game/sorting_layers.h"

namespace {

using ::testing::ElementsAre;

// Builds fixture levels in the real play scene and checks the resulting board through its cell
// data, its live tiles, the log and the global Config state. Tests that need the finished board go
// through PlayLevel, which waits for the PLAYING state and the first cover pass. Tests about the
// entry itself, or about a level that never starts, use StartLevel or load the scene by hand so
// that they can look earlier. The last test needs no scene and works on the sorting layer registry
// alone.
class BoardBuild : public BoardFixture {
  protected:
    // Counts from the level's cell data, not from the tile objects, so each cell must already have
    // been dealt its itemData.
    static std::map<int, int> KindCounts() {
        std::map<int, int> counts;
        for (const ItemTileData& d : Board()->listItemTileDatas)
            ++counts[int(d.itemData->itemType)];
        return counts;
    }
};

TEST_F(BoardBuild, ThirtyCellsOverFourKindsDealNineNineSixSix) {
    // 12 + 9 + 9 cells on three floors: 10 triples over 4 kinds, so two kinds get one more.
    for (int run = 0; run < 3; ++run) {
        // The first run boots the scene; the later ones set the same two fields as StartLevel and
        // reload, so the deal is checked again on a reloaded scene.
        if (run == 0) {
            PlayLevel(901);
        } else {
            Config::isSelectLevel = true;
            Config::currSelectLevel = 901;
            ReloadPlay();
        }
        auto counts = KindCounts();
        std::vector<int> sizes;
        for (auto [kind, n] : counts) sizes.push_back(n);
        // The map is ordered by kind, and the test does not fix which kinds get the extra triple,
        // so the sizes are sorted: 3, 3, 2 and 2 triples read as 6, 6, 9, 9.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_THAT(sizes, ElementsAre(6, 6, 9, 9));
        EXPECT_EQ(BoardTiles().size() + size_t(TrayCount()), 30u);
    }
}

TEST_F(BoardBuild, ThreeCellsOverTwoKindsUseOneKind) {
    PlayLevel(902);
    auto counts = KindCounts();
    // Three cells make a single triple, which cannot be shared between kinds. The assert also
    // keeps begin() below from being read on an empty map.
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.begin()->second, 3);
}

TEST_F(BoardBuild, IndexOnMapRunsInFloorRowColumnOrderOverTheWholeLevel) {
    PlayLevel(901);
    const auto& cells = Board()->listItemTileDatas;
    ASSERT_EQ(cells.size(), 30u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].indexOnMap, int(i) + 1);
        if (i == 0) continue;
        const ItemTileData& a = cells[i - 1];
        const ItemTileData& b = cells[i];
        // Each pair puts the row before the column, so cells compare by row first: (-2, -1)
        // becomes (-1, -2). The strict comparison also rules out two cells at one position on a
        // floor.
        if (a.floorIndex == b.floorIndex)
            EXPECT_LT(std::pair(a.posTile.second, a.posTile.first),
                      std::pair(b.posTile.second, b.posTile.first))
                << "rows bottom up, columns left to right";
        else
            EXPECT_LT(a.floorIndex, b.floorIndex);
    }
    EXPECT_EQ(cells[12].floorIndex, 1) << "floor 0 holds 12 cells";
    EXPECT_EQ(cells[12].indexOnMap, 13) << "the second floor continues the count";
    EXPECT_EQ(cells[0].posTile, (TilePos{-2, -1}));
    // The tile takes its depth from the number.
    ItemTile* first = TileNamed(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->pZ, 799);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().z, 799);
}

TEST_F(BoardBuild, ThirtyOneCellsBuildNothingAndLogTheCount) {
    // PlayLevel would fail here, as it expects the PLAYING state. Two seconds is longer than a
    // normal entry, so a late start would still be noticed.
    StartLevel(903);
    Step(2);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "Số phần tử phải là x3: 31"), 1);
    EXPECT_TRUE(BoardTiles().empty());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::START) << "the start signal never comes";
}

TEST_F(BoardBuild, ALevelJustUnderTheSizeLimitIsBuiltWholeWithTheCoverRule) {
    // 1998 cells on 20 floors of 10 × 10, every other floor half a cell up and right.
    PlayLevel(906);
    const std::vector<ItemTile*> tiles = BoardTiles();
    ASSERT_EQ(tiles.size(), 1998u);
    const GameLevelManager* board = Board();
    const float scale = board->transform()->localScale().x;
    const eng::Vec3 at = board->transform()->localPosition();
    // One box per tile, in the same order as tiles, so that index i means the same tile in both
    // lists below.
    std::vector<item_tile_cover::CheckerBox> boxes;
    for (const ItemTile* t : tiles) {
        const eng::Vec3 floor = board->listFloors[size_t(t->floorIndex)]->localPosition();
        boxes.push_back(item_tile_cover::CheckerBoxAt(scale, at.x, at.y, floor.x, floor.y,
                                                      t->posTile.first, t->posTile.second));
    }
    // The trigger pass's cover counts against the rule tested on every pair.
    int touchable = 0;
    // Compares all pairs, about four million. A tile never counts itself, because only tiles on a
    // strictly higher floor can cover it.
    for (size_t i = 0; i < tiles.size(); ++i) {
        int over = 0;
        for (size_t j = 0; j < tiles.size(); ++j)
            over += tiles[j]->floorIndex > tiles[i]->floorIndex &&
                    item_tile_cover::Overlaps(boxes[i], boxes[j]);
        // An assert rather than an expect, so one broken rule stops at the first wrong tile
        // instead of reporting up to 1998 of them.
        ASSERT_EQ(tiles[i]->itemTileCheckCollision->countCollision, over) << "tile " << i;
        ASSERT_EQ(tiles[i]->GetTouch_Avaiable(), over == 0) << "tile " << i;
        touchable += over == 0;
    }
    // The top floor's 98, and the two cells of floor 18 under its gap at the bottom left.
    EXPECT_EQ(touchable, 100);
    // Floor indexes start at 0 and layer names at 1, so the top floor, index 19, draws in
    // "Floor20".
    EXPECT_EQ(tiles.back()->CurrentLayer(), "Floor20");
    EXPECT_EQ(LogCount(eng::LogLevel::Warning, "unknown sorting layer"), 0)
        << "every floor has a layer to draw in";
}

TEST_F(BoardBuild, ARefusedLevelFileIsLoggedWithItsFaultAndThePlayScreenGoesBackToTheMenu) {
    StartLevel(907);  // board.scale 0
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 1));
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Level907.json: board.scale is 0, outside 0.01..100"),
              1);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Level 907 cannot be played"), 1);
    EXPECT_FALSE(GameLevelManager::instance);
}

TEST_F(BoardBuild, ThreeFloorsStartAfter117SecondsWithOneEntrySoundPerFloor) {
    // The level is chosen by hand instead of through StartLevel, because the timing has to be
    // sampled from the first frame after the load.
    Config::isSelectLevel = true;
    Config::currSelectLevel = 901;
    BootToLoadScene();
    // Throws away the sounds played while booting, so the loop collects only those of the play
    // screen.
    Sounds();
    eng::SceneManager::LoadScene("Play");
    double built = -1, playing = -1;
    std::vector<double> boardSounds;
    // The frame limit ends the loop if the level never starts; playing then stays -1 and the
    // timing check fails.
    for (int frame = 0; frame < 200 && playing < 0; ++frame) {
        runner.Frames(1);
        Collect();
        const double now = eng::Time::timeAsDouble();
        if (built < 0 && LogCount(eng::LogLevel::Log, "FloorGenerateItemTileDatas") > 0)
            built = now;
        for (const std::string& s : Sounds())
            if (s == "showBoard") boardSounds.push_back(now - built);
        if (Config::gameState == Config::GAME_STATE::PLAYING) playing = now - built;
    }
    ASSERT_GE(built, 0);
    // Times are read once a frame, so each may be off by up to one frame; the small extra absorbs
    // rounding.
    const double frame = runner.frameSeconds() + 1e-6;
    // Three floors at 0.04 each plus 1.05 gives 1.17 seconds from the build to the start signal.
    EXPECT_NEAR(playing, 0.04 * 3 + 1.05, frame);
    ASSERT_EQ(boardSounds.size(), 3u) << "once per floor, however many tiles it has";
    EXPECT_NEAR(boardSounds[0], 0.18, frame);
    EXPECT_NEAR(boardSounds[1], 0.38, frame);
    EXPECT_NEAR(boardSounds[2], 0.58, frame);
}

TEST_F(BoardBuild, TilesFlyInFromTheirFloorsSideAndLandOnTheirCell) {
    StartLevel(901);
    ItemTile* t = TileNamed(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->itemTileState, Config::ITEMTILE_STATE::START_TO_FLOOR);
    EXPECT_FALSE(t->itemTileCheckCollision->gameObject()->activeSelf()) << "no cover test yet";
    // Just past the 1.17 seconds that this three-floor level needs to start.
    Step(1.2);
    EXPECT_EQ(t->itemTileState, Config::ITEMTILE_STATE::FLOOR);
    EXPECT_TRUE(t->itemTileCheckCollision->gameObject()->activeSelf());
    // Cell (-2, -1) at 1.2 units a cell gives (-2.4, -1.2); the depth stays 799.
    EXPECT_EQ(t->transform()->localPosition(), (eng::Vec3{-2.4f, -1.2f, 799}));
}

TEST_F(BoardBuild, SixFloorsReuseTheSidesOfFloorsZeroAndOne) {
    StartLevel(902);
    GameLevelManager* board = Board();
    std::vector<eng::Ref<eng::Transform>> floors;
    for (int i = 0; i < 6; ++i) floors.emplace_back(eng::GameObject::Create("f")->transform());
    // Swaps the level's own floors for six empty ones, so the sides can be dealt for six floors
    // without a fixture level of that height.
    board->listFloors = floors;
    // Repeated calls must replace the list, not add to it: the size stays six in each run.
    for (int run = 0; run < 5; ++run) {
        board->InitListMoveType();
        const auto& sides = Config::listStartMoveType;
        ASSERT_EQ(sides.size(), 6u);
        // The first four floors come from four different sides; from the fifth on the sides
        // repeat, floor 4 taking that of floor 0.
        EXPECT_EQ(std::set(sides.begin(), sides.begin() + 4).size(), 4u);
        EXPECT_EQ(sides[4], sides[0]);
        EXPECT_EQ(sides[5], sides[1]);
    }
}

TEST_F(BoardBuild, SortingOrderOnTheBoardAndInTheTray) {
    PlayLevel(905);
    ItemTile* t = TileNamed(9);
    // Changes only the stored cell, not where the tile stands; the order is then worked out again
    // from it.
    t->posTile = {5, 2};
    t->SetOrderLayer_Floor();
    for (auto* r : {t->bg.get(), t->icon.get(), t->shadow.get()}) EXPECT_EQ(r->sortingOrder, 365);
    EXPECT_EQ(t->CurrentLayer(), "Floor2");
    // Five different kinds into the tray: the fifth sits in cell 4.
    for (int i = 0; i < 5; ++i) {
        // The kinds must differ, since three equal ones would form a triple and leave the tray
        // before the fifth tile arrives.
        SetKind(TileNamed(9 + i), 1 + i);
        TapAndLand(TileNamed(9 + i));
    }
    ItemTile* fifth = Board()->listItemSlots[4]->itemTile.get();
    EXPECT_EQ(fifth, TileNamed(13));
    for (auto* r : {fifth->bg.get(), fifth->icon.get(), fifth->shadow.get()}) {
        EXPECT_EQ(r->sortingOrder, 40);
        EXPECT_EQ(r->sortingLayerName(), "Move");
    }
}

TEST_F(BoardBuild, PicturesComeFromTheCardSkinInUse) {
    // A skin of the table without any art.
    UserSkin::GetList(SkinType::CARD).push_back(SkinData{97, false, false, 0});
    // Chosen before the level is played, so the tiles are built with this skin.
    UserSkin::SetUse(UserSkin::SKIN_TYPE::CARD, 97);
    PlayLevel(905);
    ItemTile* t = TileNamed(9);
    EXPECT_EQ(t->icon->sprite, nullptr);
    // The pictures carry the card face, so the template draws them over the whole cell.
    EXPECT_EQ(t->icon->Size(), (eng::Vec2{ItemTile::TILE_SIZE, ItemTile::TILE_SIZE}))
        << "a tile without a picture keeps its size";
    EXPECT_GT(LogCount(eng::LogLevel::Warning, "no picture at Skin/97/fruits/"), 0);

    UserSkin::SetLock(UserSkin::SKIN_TYPE::CARD, 3);  // a skin counts in use once owned
    UserSkin::SetUse(UserSkin::SKIN_TYPE::CARD, 3);
    // Giving the tile a new item makes it fetch its picture again, now from skin 3, without
    // rebuilding the board.
    t->SetItemTile_Shuffle(ItemData::Get(12));
    Step(0.35);
    ASSERT_NE(t->icon->sprite, nullptr);
    EXPECT_EQ(t->icon->sprite->path, "Skin/3/fruits/12");
    EXPECT_EQ(ItemTile::IconPath(3, Config::THEME_TYPE::fruits, Config::ITEM_TYPE::ITEM_12),
              "Skin/3/fruits/12");
}

TEST(GameSortingLayers, FloorsThenHoverAndMoveThenTheGuideLayers) {
    // The registry is global, so it is cleared before the count below and again at the end, to
    // leave nothing behind for other tests.
    eng::SortingLayers::Reset();
    RegisterGameSortingLayers();
    const auto at = [](const char* n) { return eng::SortingLayers::Index(n); };
    EXPECT_EQ(at("Default"), 0);
    // Compares neighbours only; f stops at 19 because each step looks at f + 1, which chains all
    // twenty floors in order.
    for (int f = 1; f < 20; ++f)
        EXPECT_LT(at(("Floor" + std::to_string(f)).c_str()),
                  at(("Floor" + std::to_string(f + 1)).c_str()));
    EXPECT_LT(at("Floor20"), at("Hover"));
    EXPECT_LT(at("Hover"), at("Move"));
    EXPECT_LT(at("Move"), at(kTut1OverlayLayer));
    EXPECT_LT(at(kTut1OverlayLayer), at("Tut"));
    EXPECT_LT(at("Tut"), at("TutMove"));
    EXPECT_LT(at("TutMove"), at("TutHover"));
    // Default, twenty floors and the six layers from Hover to TutHover make 27, so an extra or
    // doubled layer would show here.
    EXPECT_EQ(eng::SortingLayers::Names().size(), 27u);
    eng::SortingLayers::Reset();
}

}  // namespace
