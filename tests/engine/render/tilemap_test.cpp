// Tilemap cells and cell bounds: the rectangle a level file draws, negative coordinates and the
// reading walk the board does over the bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/tilemap.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using eng::BoundsInt;
using eng::Tilemap;

// Gives each test a Tilemap of its own, so the bounds and the tile count start empty and one
// test's cells cannot show up in another.
class TilemapTest : public RenderTest {
  protected:
    Tilemap* map = nullptr;
    void SetUp() override {
        // This override replaces the base SetUp, so the base's preparation happens through this
        // call alone.
        RenderTest::SetUp();
        map = eng::GameObject::Create("floor")->AddComponent<Tilemap>();
    }
};

TEST_F(TilemapTest, BoundsAreExactlyTheGivenRectangleWithExclusiveMaxima) {
    map->SetBounds({-2, -1, 3, 2});  // 5 columns, 3 rows
    map->SetTile(-2, -1);
    // Row 1 is the last one inside, since yMax is 2 and exclusive.
    map->SetTile(0, 1);
    EXPECT_EQ(map->cellBounds(), (BoundsInt{-2, -1, 3, 2}));
    // Width is xMax - xMin = 3 - (-2) = 5 and height is 2 - (-1) = 3, with no extra 1 because the
    // maxima are exclusive.
    EXPECT_EQ(map->cellBounds().width(), 5);
    EXPECT_EQ(map->cellBounds().height(), 3);
    EXPECT_TRUE(map->HasTile(-2, -1));
    EXPECT_TRUE(map->HasTile(eng::Vector3Int{0, 1, 0}));
    EXPECT_FALSE(map->HasTile(eng::Vector3Int{0, 1, 1})) << "only layer 0 holds tiles";
    EXPECT_FALSE(map->HasTile(-1, -1));
    EXPECT_EQ(map->tileCount(), 2);
}

TEST_F(TilemapTest, WalkingTheBoundsRowByRowFindsCellsInReadingOrder) {
    map->SetBounds({-1, 0, 2, 2});
    // The cells are set out of order, so the order seen below has to come from the walk and not
    // from insertion.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {-1, 0}, {0, 1}, {1, 0}})
        map->SetTile(x, y);
    std::vector<std::pair<int, int>> seen;
    // Both loops stop before the maximum. With y outside, the walk is (-1,0), (0,0), (1,0),
    // (-1,1), (0,1), (1,1), and the two cells without a tile are skipped.
    const BoundsInt& b = map->cellBounds();
    for (int y = b.yMin; y < b.yMax; ++y)
        for (int x = b.xMin; x < b.xMax; ++x)
            if (map->HasTile(x, y)) seen.emplace_back(x, y);
    EXPECT_THAT(seen, ::testing::ElementsAre(std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1},
                                             std::pair{1, 1}));
}

TEST_F(TilemapTest, TilesOutsideTheBoundsGrowThemAndClearingKeepsThem) {
    map->SetTile(4, -3);
    // The first tile makes a rectangle of one cell, from 4 to 5 and from -3 to -2; the origin is
    // not pulled in.
    EXPECT_EQ(map->cellBounds(), (BoundsInt{4, -3, 5, -2}));
    map->SetTile(-1, 0);
    // The union of both cells: x from min(4, -1) = -1 to max(5, 0) = 5, y from min(-3, 0) = -3 to
    // max(-2, 1) = 1.
    EXPECT_EQ(map->cellBounds(), (BoundsInt{-1, -3, 5, 1}));
    map->ClearTile(4, -3);
    EXPECT_FALSE(map->HasTile(4, -3));
    EXPECT_EQ(map->cellBounds(), (BoundsInt{-1, -3, 5, 1}));
    map->ClearAllTiles();
    EXPECT_EQ(map->tileCount(), 0);
    EXPECT_EQ(map->cellBounds(), (BoundsInt{}));
}

TEST_F(TilemapTest, BadInputIsLoggedAndHarmless) {
    eng::Debug::SetCapture(true);
    map->SetTile(eng::Vector3Int{0, 0, 2});
    // An ordinary tile, set so that the reversed bounds have something to drop; of the three
    // calls, two log a line.
    map->SetTile(1, 1);
    map->SetBounds({3, 0, 1, 2});  // reversed
    auto lines = eng::Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(map->cellBounds(), (BoundsInt{}));
    EXPECT_EQ(map->tileCount(), 0) << "tiles outside the new bounds are dropped";
}

}  // namespace
}  // namespace rendertest
