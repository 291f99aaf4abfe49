// Every level file the game ships, 1 … 1000: it loads, its kinds and cells follow the board's
// rules, the play model's cover lists are those of every pair of checkers tested, level 1
// leaves room for its guided triple, and every tile lies where a player can see
// and reach it: inside the camera's view, under the top bar and above the tray, as the real
// play scene lays them out, on a board of a size a finger can play (a small board is grown).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/board_fit.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_cover.h"
#include "core/level_file.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "scenes/game/sorting_layers.h"
#include "scenes/game_fixture.h"
#include "solver/solver.h"

namespace {

constexpr int kLevels = 1000;
/// The hand-made levels; the cell range below applies to the generated ones after them.
constexpr int kHandMade = 30;

struct LoadedLevel {
    int number = 0;
    std::optional<LevelFile> file;
    std::string error;
};

/// All level files, read once.
const std::vector<LoadedLevel>& AllLevels() {
    static const std::vector<LoadedLevel> levels = [] {
        std::vector<LoadedLevel> out;
        for (int n = 1; n <= kLevels; ++n) {
            LoadedLevel l;
            l.number = n;
            const std::string path = std::string(FRUITSTACK_SOURCE_ASSETS) + "/NewLevel/Level" +
                                     std::to_string(n) + ".json";
            std::ifstream in(path);
            if (!in) {
                l.error = "cannot read " + path;
            } else {
                std::stringstream text;
                text << in.rdbuf();
                l.file = ParseLevelText(text.str(), path, &l.error);
            }
            out.push_back(std::move(l));
        }
        return out;
    }();
    return levels;
}

/// Calls `check` on every level that loaded; the ones that did not are the parse test's.
template <class F>
void ForEachLevel(F check) {
    for (const LoadedLevel& l : AllLevels())
        if (l.file) {
            SCOPED_TRACE("Level" + std::to_string(l.number));
            check(l.number, *l.file);
        }
}

TEST(LevelFiles, EveryLevelFromOneToAThousandParses) {
    for (const LoadedLevel& l : AllLevels()) EXPECT_TRUE(l.file.has_value()) << l.error;
}

TEST(LevelFiles, KindsAreFourToTwentyDistinctItems) {
    ForEachLevel([](int, const LevelFile& f) {
        EXPECT_GE(f.kinds.size(), 4u);
        EXPECT_LE(f.kinds.size(), 20u);
        const std::set<int> distinct(f.kinds.begin(), f.kinds.end());
        EXPECT_EQ(distinct.size(), f.kinds.size()) << "a kind is listed twice";
        for (int k : f.kinds) EXPECT_TRUE(k >= 1 && k <= 20) << "kind " << k;
    });
}

TEST(LevelFiles, CellsComeInTriplesOnTwoToTenFloors) {
    ForEachLevel([](int n, const LevelFile& f) {
        const int cells = f.CellCount();
        EXPECT_EQ(cells % 3, 0) << cells << " cells";
        EXPECT_GE(f.floors.size(), 2u);
        EXPECT_LE(f.floors.size(), 10u);
        // Every floor needs a sorting layer of its own.
        EXPECT_LE(int(f.floors.size()), kMaxFloorLayers);
        for (const LevelFloorLayout& fl : f.floors)
            EXPECT_GT(fl.CellCount(), 0) << "an empty floor";
        if (n > kHandMade) {
            EXPECT_GE(cells, 18);
            EXPECT_LE(cells, 300);
        }
        // A board the solver can deal: the same rule the game's board applies.
        EXPECT_EQ(solver::Layout(f, n).error, "");
    });
}

TEST(LevelFiles, NoTwoCellsOfAFloorShareASpot) {
    ForEachLevel([](int n, const LevelFile& f) {
        const solver::Board b = solver::Layout(f, n);
        std::set<std::tuple<int, long, long>> spots;
        for (const solver::Cell& c : b.cells) {
            const auto spot =
                std::make_tuple(c.floor, std::lround(c.worldX * 100), std::lround(c.worldY * 100));
            EXPECT_TRUE(spots.insert(spot).second) << "floor " << c.floor << " has two cells at ("
                                                   << c.worldX << ", " << c.worldY << ")";
        }
    });
}

/// The level as the play screen draws it: a small board grown.
LevelFile Drawn(const LevelFile& f) {
    return board_fit::Grown(f, board_fit::GrowthFor(f));
}

// The play model reads the file at its own size; the game's checkers sit on the grown board.
// Both must give the same cover lists.
TEST(LevelFiles, CoverListsAreThoseOfEveryPairOfCheckersOnTheDrawnBoard) {
    ForEachLevel([](int n, const LevelFile& file) {
        const solver::Board b = solver::Layout(file, n);
        const LevelFile f = Drawn(file);
        const size_t cells = b.cells.size();
        std::vector<item_tile_cover::CheckerBox> boxes;
        for (const solver::Cell& c : b.cells) {
            const LevelFloorLayout& fl = f.floors[size_t(c.floor)];
            boxes.push_back(item_tile_cover::CheckerBoxAt(f.boardScale, f.boardX, f.boardY,
                                                          fl.offsetX, fl.offsetY, c.x, c.y));
        }
        std::vector<std::vector<int>> coveredBy(cells), covers(cells);
        for (size_t i = 0; i < cells; ++i)
            for (size_t j = 0; j < cells; ++j)
                if (b.cells[j].floor > b.cells[i].floor &&
                    item_tile_cover::Overlaps(boxes[i], boxes[j])) {
                    coveredBy[i].push_back(int(j));
                    covers[j].push_back(int(i));
                }
        ASSERT_EQ(b.coveredBy, coveredBy);
        ASSERT_EQ(b.covers, covers);
    });
}

TEST(LevelFiles, NoGeneratedLevelRepeatsTheBottomFloorOfTheLevelBefore) {
    const auto& all = AllLevels();
    for (size_t i = size_t(kHandMade); i < all.size(); ++i) {
        const LoadedLevel &prev = all[i - 1], &level = all[i];
        if (!prev.file || !level.file) continue;
        EXPECT_NE(prev.file->floors.front().rows, level.file->floors.front().rows)
            << "Level" << level.number << " looks like Level" << prev.number;
    }
}

TEST(LevelFiles, LevelOneLeavesItsGuidedTripleRoomOnFloorOne) {
    const LoadedLevel& one = AllLevels().front();
    ASSERT_TRUE(one.file) << one.error;
    ASSERT_EQ(one.file->floors.size(), 2u) << "the guided triple goes on the second floor";
    for (int x : {0, -1, -2})
        EXPECT_FALSE(one.file->floors[1].HasTile(x, 0)) << "cell (" << x << ", 0)";
}

/// The part of the play screen a board may use, read from the running play scene at 9:16.
struct ScreenArea {
    float left = 0, right = 0;  ///< the camera's view
    float top = 0;              ///< the lowest edge of the top bar's buttons, label and pills
    float trayY = 0;            ///< centre of the tray strip
    float trayHalfHeight = 0;   ///< half the strip's height at board scale 1
    float TrayTop(float boardScale) const { return trayY + trayHalfHeight * boardScale; }
};

/// A tile's edges in world units (the tile's face is one cell, 1.2 × board scale).
struct TileBox {
    float minX, maxX, minY, maxY;
};

std::vector<TileBox> TileBoxes(const LevelFile& f) {
    std::vector<TileBox> out;
    const float s = f.boardScale, h = ItemTile::TILE_SIZE * s / 2;
    for (const LevelFloorLayout& fl : f.floors)
        for (int y = fl.originY; y < fl.originY + fl.height(); ++y)
            for (int x = fl.originX; x < fl.originX + fl.width(); ++x)
                if (fl.HasTile(x, y)) {
                    const float cx = f.boardX + s * (fl.offsetX + ItemTile::TILE_SIZE * float(x));
                    const float cy = f.boardY + s * (fl.offsetY + ItemTile::TILE_SIZE * float(y));
                    out.push_back({cx - h, cx + h, cy - h, cy + h});
                }
    return out;
}

/// Where `box` leaves the area, or "" when it is inside.
std::string Outside(const TileBox& b, const ScreenArea& a, float boardScale) {
    constexpr float eps = 1e-3f;
    std::ostringstream why;
    if (b.minX < a.left - eps || b.maxX > a.right + eps)
        why << "x " << b.minX << ".." << b.maxX << " leaves the view " << a.left << ".." << a.right;
    else if (b.maxY > a.top + eps)
        why << "top edge " << b.maxY << " runs under the top bar at " << a.top;
    else if (b.minY < a.TrayTop(boardScale) - eps)
        why << "bottom edge " << b.minY << " runs onto the tray at " << a.TrayTop(boardScale);
    return why.str();
}

/// The real game on the headless runner at 1080 × 1920, with the shipped levels only.
class PlayScreen : public GameFixture {
  protected:
    PlayScreen() { eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS); }

    GamePlayManager* PlayLevel(int level) {
        eng::Prefs::SetInt("CURR_LEVEL", level);
        return StartPlaying();
    }

    /// World rectangle of a UI object (its rect's corners through the camera).
    static TileBox WorldRect(eng::GameObject* go) {
        eng::Canvas::UpdateAllLayouts();
        const eng::RectTransform* rt = go->rectTransform();
        const eng::Rect r = rt->rect();
        TileBox box{1e9f, -1e9f, 1e9f, -1e9f};
        for (float x : {r.x, r.xMax()})
            for (float y : {r.y, r.yMax()}) {
                const eng::Vec3 screen = rt->TransformPoint({x, y, 0});
                const eng::Vec3 w =
                    eng::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
                box.minX = std::min(box.minX, w.x), box.maxX = std::max(box.maxX, w.x);
                box.minY = std::min(box.minY, w.y), box.maxY = std::max(box.maxY, w.y);
            }
        return box;
    }

    static eng::GameObject* Child(eng::Transform* parent, const std::string& name) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->GetChild(i)->gameObject()->name() == name)
                return parent->GetChild(i)->gameObject();
        return nullptr;
    }

    /// Measures the board area on the running play screen.
    ScreenArea MeasureArea() {
        ScreenArea a;
        eng::Camera* cam = eng::Camera::main();
        const eng::Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
        const eng::Vec3 hi = cam->ScreenToWorldPoint({1080, 1920, 0});
        a.left = lo.x, a.right = hi.x;

        // The top bar: the level label, the star bar, the coin pill, the corner buttons and
        // the buttons under them (the piggy bank and the timed video offer show only at times,
        // but a board must not lie under them when they do).
        eng::GameObject* label = eng::GameObject::Find("txtLevel");
        EXPECT_NE(label, nullptr);
        if (!label) return a;
        eng::Transform* hud = label->transform()->parent();
        std::vector<eng::GameObject*> bar;
        for (const char* name :
             {"txtLevel", "starGroup", "coinGroup", "btnPause", "btnWatchVideo", "btnPigBank"})
            bar.push_back(Child(hud, name));
        bar.push_back(Child(
            eng::GameObject::Find("Ads") ? eng::GameObject::Find("Ads")->transform() : nullptr,
            "ad"));
        a.top = hi.y;
        for (eng::GameObject* go : bar) {
            EXPECT_NE(go, nullptr) << "a top bar element is missing";
            if (!go) continue;
            const bool was = go->activeSelf();
            go->SetActive(true);
            a.top = std::min(a.top, WorldRect(go).minY);
            go->SetActive(was);
        }

        // The tray strip, once it has slid into place.
        GameLevelManager* board = GameLevelManager::instance.get();
        EXPECT_NE(board, nullptr);
        if (!board || !board->slotBG) return a;
        auto* strip = board->slotBG->GetComponent<eng::SpriteRenderer>();
        a.trayY = board->slotBG->transform()->position().y;
        a.trayHalfHeight = strip->Size().y / 2;  // local size: the board's scale multiplies it
        return a;
    }
};

TEST_F(PlayScreen, EveryLevelsTilesLieInsideTheViewUnderTheTopBarAndAboveTheTray) {
    ASSERT_NE(PlayLevel(2), nullptr);
    Step(1.5);  // the tray strip's slide has ended
    const ScreenArea area = MeasureArea();
    // What the play scene gives a board at 9:16: a sanity check on the measure itself.
    ASSERT_NEAR(area.right - area.left, 12.42f, 0.01f);
    ASSERT_GT(area.top, 6.0f);
    ASSERT_LT(area.TrayTop(1), -5.0f);

    ForEachLevel([&](int, const LevelFile& f) {
        for (const TileBox& b : TileBoxes(Drawn(f))) {
            const std::string why = Outside(b, area, f.boardScale);
            if (!why.empty()) {
                ADD_FAILURE() << why;
                return;  // one line per level is enough
            }
        }
    });
}

/// The size a small board grows to: it spans at least half the view's width, or its tiles are at
/// least 1.5 times those of level 30 (the last hand-made level, whose board fills the width).
/// `width` is the board's from its leftmost tile edge to its rightmost; "" when the rule holds.
std::string TooSmall(float width, float tile, float viewWidth) {
    const LoadedLevel& thirty = AllLevels()[size_t(kHandMade - 1)];
    if (!thirty.file) return "level 30 does not load";
    const float reference = ItemTile::TILE_SIZE * Drawn(*thirty.file).boardScale;
    constexpr float eps = 1e-3f;
    if (width >= viewWidth / 2 - eps || tile >= 1.5f * reference - eps) return "";
    std::ostringstream why;
    why << "the board is " << width << " wide in a view of " << viewWidth << " and its tiles are "
        << tile << " (level 30's: " << reference << ")";
    return why.str();
}

TEST_F(PlayScreen, EveryLevelsBoardSpansHalfTheViewOrHasTilesOneAndAHalfTimesLevelThirtys) {
    ASSERT_NE(PlayLevel(2), nullptr);
    Step(1.5);
    const ScreenArea area = MeasureArea();
    ForEachLevel([&](int, const LevelFile& f) {
        const LevelFile drawn = Drawn(f);
        float lo = 1e9f, hi = -1e9f;
        for (const TileBox& b : TileBoxes(drawn))
            lo = std::min(lo, b.minX), hi = std::max(hi, b.maxX);
        EXPECT_EQ(TooSmall(hi - lo, ItemTile::TILE_SIZE * drawn.boardScale, area.right - area.left),
                  "");
    });
}

// A board that fits grows no further than 1.5 times; one that fills the area does not grow; one
// the area cannot hold at its file's size is left as it is, never shrunk.
TEST(BoardGrowth, StopsAtOneAndAHalfAtTheAreasEdgeAndNeverShrinks) {
    auto level = [](std::vector<std::string> rows, float scale, float y) {
        LevelFile f;
        f.kinds = {1};
        f.boardScale = scale;
        f.boardY = y;
        LevelFloorLayout fl;
        fl.originX = -int(rows.front().size()) / 2;
        fl.rows = std::move(rows);
        f.floors.push_back(fl);
        return f;
    };
    const std::string nine(9, '#'), eleven(11, '#');
    const std::vector<std::string> tall(12, "###");  // 14.4 units high
    struct Case {
        const char* what;
        LevelFile file;
        float factor;
    } cases[] = {
        {"three cells", level({"###"}, 1, 0), 1.5f},
        {"nine cells, 10.8 units: 12.24 at most", level({nine}, 1, 0), 1.1f},
        {"nine cells at scale 0.8", level({nine}, 0.8f, 0), 1.4f},
        {"eleven cells, wider than the view", level({eleven}, 1, 0), 1.0f},
        {"twelve rows, taller than the area", level(tall, 1, 0), 1.0f},
        {"three cells at scale 0.01", level({"###"}, 0.01f, 0), 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(board_fit::GrowthFor(c.file).factor, c.factor, 1e-5f);
    }

    // Grown about its middle, then moved into the area: under the top bar, and its bottom edge
    // no lower than the file's (here the growth about the middle would take it lower).
    for (const float y : {5.0f, -3.0f}) {
        SCOPED_TRACE("a two-row board at y " + std::to_string(y));
        const LevelFile file = level({"###", "###"}, 1, y);
        const board_fit::Growth g = board_fit::GrowthFor(file);
        ASSERT_GT(g.factor, 1.0f);
        float top = -1e9f, bottom = 1e9f;
        for (const TileBox& b : TileBoxes(board_fit::Grown(file, g)))
            top = std::max(top, b.maxY), bottom = std::min(bottom, b.minY);
        EXPECT_LE(top, board_fit::kTop + 1e-4f);
        EXPECT_NEAR(bottom, y - 0.6f, 1e-4f);
    }
}

// The arithmetic above against the real tree: every level, played, puts each tile where the
// layout says (level 1 with its guided triple), keeps every one of them in the area, and is of a
// size a finger can play, measured on the tiles themselves.
TEST_F(PlayScreen, EveryPlayedLevelsTilesSitWhereTheLayoutPutsThemAtAPlayableSize) {
    ASSERT_NE(PlayLevel(1), nullptr);
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        if (level > 1) {
            eng::Prefs::SetInt("CURR_LEVEL", level);
            ASSERT_NE(ReloadPlay(), nullptr);
        }
        // Every tile has landed (some levels open with a notice first; the board is built
        // under it all the same).
        Step(2.5);
        const ScreenArea area = MeasureArea();
        GameLevelManager* board = GameLevelManager::instance.get();
        ASSERT_NE(board, nullptr);
        const LoadedLevel& loaded = AllLevels()[size_t(level - 1)];
        ASSERT_TRUE(loaded.file) << loaded.error;
        const LevelFile drawn = Drawn(*loaded.file);
        std::vector<TileBox> expected = TileBoxes(drawn);
        if (level == 1) {
            // The guided triple on floor 1's free cells (0, 0), (-1, 0), (-2, 0).
            LevelFile guide = drawn;
            guide.floors = {drawn.floors[1]};
            guide.floors[0].originX = -2, guide.floors[0].originY = 0;
            guide.floors[0].rows = {"###"};
            for (const TileBox& b : TileBoxes(guide)) expected.push_back(b);
        }

        const auto tiles = board->GatherBoardTiles();
        ASSERT_EQ(tiles.size(), expected.size());
        // Each expected centre matched by one tile within rounding.
        std::vector<bool> taken(tiles.size(), false);
        int unmatched = 0;
        for (const TileBox& b : expected) {
            const float x = (b.minX + b.maxX) / 2, y = (b.minY + b.maxY) / 2;
            bool found = false;
            for (size_t i = 0; i < tiles.size() && !found; ++i) {
                const eng::Vec3 p = tiles[i]->transform()->position();
                if (!taken[i] && std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f)
                    taken[i] = found = true;
            }
            unmatched += !found;
        }
        std::string firstOutside;
        float lo = 1e9f, hi = -1e9f, tile = 0;
        for (const auto& t : tiles) {
            const eng::Vec3 p = t->transform()->position();
            const float h = ItemTile::TILE_SIZE * t->transform()->lossyScale().x / 2;
            const std::string why =
                Outside({p.x - h, p.x + h, p.y - h, p.y + h}, area, loaded.file->boardScale);
            if (firstOutside.empty() && !why.empty())
                firstOutside = "tile " + t->gameObject()->name() + ": " + why;
            lo = std::min(lo, p.x - h), hi = std::max(hi, p.x + h), tile = std::max(tile, 2 * h);
        }
        EXPECT_EQ(firstOutside, "");
        EXPECT_EQ(unmatched, 0) << "tiles not where the layout puts them";
        EXPECT_EQ(TooSmall(hi - lo, tile, area.right - area.left), "");
        if (HasFailure()) return;  // the first level that fails is enough
    }
}

}  // namespace
