// The play model's board: reading order, the cover relation from the checkers' boxes (the grid's
// lists against every pair tested, on odd boards and odd boxes), the first level's guided
// triple, and the deal in triples.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/item_tile_cover.h"
#include "solver_fixture.h"

namespace {

using solver_test::RowLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAreArray;

/// The cover lists by testing every pair: j is in out[i] when it is on a higher floor and the
/// boxes overlap, in ascending order.
std::vector<std::vector<int>> EveryPair(const std::vector<item_tile_cover::CheckerBox>& boxes,
                                        const std::vector<int>& floors) {
    std::vector<std::vector<int>> out(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = 0; j < boxes.size(); ++j)
            if (floors[j] > floors[i] && item_tile_cover::Overlaps(boxes[i], boxes[j]))
                out[i].push_back(int(j));
    return out;
}

// Layout numbers cells floor by floor, and this order is what the indices in covers, coveredBy and
// SetKinds refer to. The last string of rows lies at originY and each earlier one is a row higher:
// f1.rows puts "#." at y = 2 and "##" at y = 3, so cell 3 is (3, 2).
TEST(Layout, ReadsFloorsBottomFirstRowsBottomUpColumnsLeftToRight) {
    LevelFile f;
    f.kinds = {1};
    LevelFloorLayout f0;
    f0.originX = -1;
    f0.originY = -1;
    f0.rows = {"#.",   // y = 0
               "##"};  // y = -1
    LevelFloorLayout f1;
    f1.offsetX = 0.6f;
    f1.offsetY = 0.6f;
    f1.originX = 3;
    f1.originY = 2;
    f1.rows = {"##", "#."};
    f.floors = {f0, f1};
    const solver::Board b = solver::Layout(f, 0);
    std::vector<std::tuple<int, int, int>> cells;
    for (const solver::Cell& c : b.cells) cells.emplace_back(c.floor, c.x, c.y);
    EXPECT_THAT(cells,
                ElementsAre(std::tuple{0, -1, -1}, std::tuple{0, 0, -1}, std::tuple{0, -1, 0},
                            std::tuple{1, 3, 2}, std::tuple{1, 3, 3}, std::tuple{1, 4, 3}));
    // A cell's world position is the floor's offset plus 1.2 per cell, with the origin already
    // counted in x and y: x = 3 gives 3.6, y = 2 gives 2.4.
    EXPECT_FLOAT_EQ(b.cells[3].worldX, 0.6f + 3.6f);
    EXPECT_FLOAT_EQ(b.cells[3].worldY, 0.6f + 2.4f);
}

// A 3 × 3 block on floor 0 (cells 0 … 8, x and y 0 … 2, bottom row first) and one tile on
// floor 1 at cell (0, 0) with the floor's offset: which block cells it covers.
struct CoverCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    float offsetX, offsetY;
    float boardScale;
    // Indices into the block, y * 3 + x: cell 4 is the middle one.
    std::vector<int> covered;
};

class Cover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Cover, AHigherTileCoversTheCellsItsCheckerOverlaps) {
    const CoverCase& c = GetParam();
    LevelFile f;
    f.kinds = {1};
    f.boardScale = c.boardScale;
    // The board is moved in every case and shrunk in one, while the expected cells stay those of
    // the plain offsets: covering must not depend on where or how large the board is drawn.
    f.boardX = 0.3f;
    f.boardY = 1.5f;
    LevelFloorLayout block;
    block.rows = {"###", "###", "###"};
    LevelFloorLayout top;
    top.offsetX = c.offsetX;
    top.offsetY = c.offsetY;
    top.rows = {"#"};
    f.floors = {block, top};
    const solver::Board b = solver::Layout(f, 0);
    // The block takes indices 0 to 8, so the single upper tile is cell 9. Ten cells do not divide
    // into triples, but the cover lists are read here without a deal.
    ASSERT_EQ(b.cells.size(), 10u);
    EXPECT_THAT(b.covers[9], UnorderedElementsAreArray(c.covered));
    // coveredBy has to be the exact inverse of covers; a block cell outside the expected list must
    // have nothing above it.
    for (int i = 0; i < 9; ++i) {
        const bool under = std::count(c.covered.begin(), c.covered.end(), i) > 0;
        EXPECT_EQ(b.coveredBy[size_t(i)], under ? std::vector<int>{9} : std::vector<int>{})
            << "cell " << i;
    }
    EXPECT_TRUE(b.coveredBy[9].empty());  // nothing above the top floor
}

// Boxes overlap when their centres are less than 1.1 apart on both axes. At offset 0.6 the columns
// x = 0 and x = 1 are both 0.6 away and x = 2 is 1.8 away; with the same on y that leaves cells 0,
// 1, 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Cover,
    ::testing::Values(CoverCase{"SameCell", 0, 0, 1, {0}},
                      CoverCase{"HalfCellBothWays", 0.6f, 0.6f, 1, {0, 1, 3, 4}},
                      CoverCase{"HalfCellUp", 0, 0.6f, 1, {0, 3}},
                      CoverCase{"HalfCellRight", 0.6f, 0, 1, {0, 1}},
                      // A whole cell off: the checkers (1.1) are 0.1 apart.
                      CoverCase{"NextCell", 1.2f, 0, 1, {1}},
                      // Exactly the checker's size apart: the boxes only meet at an edge.
                      CoverCase{"EdgeOnly", 1.1f, 0, 1, {1}},
                      CoverCase{"ScaledBoard", 0.6f, 0.6f, 0.55f, {0, 1, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, TilesOfTheSameFloorNeverCoverEachOther) {
    LevelFile f = RowLevel(3, 0);
    f.floors.push_back(f.floors[0]);
    f.floors[1].offsetX = 0.6f;  // overlaps floor 0 but not its own row
    const solver::Board b = solver::Layout(f, 0);
    for (size_t i = 0; i < b.cells.size(); ++i)
        for (int j : b.coveredBy[i]) EXPECT_GT(b.cells[size_t(j)].floor, b.cells[i].floor);
    EXPECT_THAT(b.coveredBy[3], ::testing::IsEmpty());
    // Cell 3 sits at 0.6, between cells 0 (at 0) and 1 (at 1.2); cell 2 at 2.4 is 1.8 away.
    EXPECT_THAT(b.covers[3], UnorderedElementsAreArray({0, 1}));
}

// Boards with floors at any offset (checker edges meeting exactly, missing by a hair, far off),
// scales from 0.01 to 100 and random holes: the model's lists are the ones of every pair.
TEST(Layout, CoverListsAreThoseOfEveryPairOnOddBoards) {
    std::mt19937_64 rng(11);
    const float offsets[] = {0,    0.55f, 0.6f,  1.1f,      1.1000001f, 1.0999999f,
                             1.2f, -0.6f, 0.05f, -1.65f,    2.4f,       13.0f,
                             0.3f, 0.9f,  1.15f, 0.5500001f};  // in cells of 1.2 world units
    const float scales[] = {0.01f, 0.3f, 0.77f, 1, 3.7f, 100};
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        LevelFile f;
        f.kinds = {1};
        f.boardScale = scales[size_t(pick(rng)) % std::size(scales)];
        f.boardX = float(pick(rng) % 2001 - 1000) / 100;
        f.boardY = float(pick(rng) % 2001 - 1000) / 100;
        const int floors = 2 + pick(rng) % 7;
        for (int k = 0; k < floors; ++k) {
            LevelFloorLayout fl;
            fl.offsetX = offsets[size_t(pick(rng)) % std::size(offsets)];
            fl.offsetY = offsets[size_t(pick(rng)) % std::size(offsets)];
            fl.originX = pick(rng) % 7 - 3;
            fl.originY = pick(rng) % 7 - 3;
            const int w = 1 + pick(rng) % 9, h = 1 + pick(rng) % 9;
            for (int r = 0; r < h; ++r) {
                std::string row;
                for (int c = 0; c < w; ++c) row += pick(rng) % 4 ? '#' : '.';
                fl.rows.push_back(row);
            }
            f.floors.push_back(fl);
        }
        const solver::Board b = solver::Layout(f, 0);
        std::vector<item_tile_cover::CheckerBox> boxes;
        std::vector<int> floorOf;
        for (const solver::Cell& c : b.cells) {
            const LevelFloorLayout& fl = f.floors[size_t(c.floor)];
            boxes.push_back(item_tile_cover::CheckerBoxAt(f.boardScale, f.boardX, f.boardY,
                                                          fl.offsetX, fl.offsetY, c.x, c.y));
            floorOf.push_back(c.floor);
        }
        const auto expected = EveryPair(boxes, floorOf);
        ASSERT_EQ(b.coveredBy, expected);
        std::vector<std::vector<int>> covers(b.cells.size());
        for (size_t i = 0; i < expected.size(); ++i)
            for (int j : expected[i]) covers[size_t(j)].push_back(int(i));
        ASSERT_EQ(b.covers, covers);
    }
}

// Boxes no level file makes: of mixed sizes, with corners swapped, far apart, infinite or NaN.
TEST(CoverGrid, OddBoxesGetTheListsOfEveryPair) {
    using Box = item_tile_cover::CheckerBox;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Box> boxes = {{0, 0, 1, 1},
                              {0.5f, 0.5f, 1.5f, 1.5f},
                              {0.2f, 0.2f, 0.3f, 0.3f},
                              {1, 1, 0, 0},
                              {-inf, -inf, inf, inf},
                              {nan, 0, 1, 1},
                              {0, 0, 40, 0.5f},
                              {1e30f, 1e30f, 1e30f + 1e25f, 1e30f + 1e25f},
                              {-3e38f, 0, -2e38f, 1},
                              {0.99f, 0.99f, 2, 2},
                              {inf, inf, inf, inf}};
    // Each odd box once on the top floor and once on the bottom one, among ordinary boxes.
    std::vector<int> floors(boxes.size(), 3);
    const size_t odd = boxes.size();
    for (size_t i = 0; i < odd; ++i) boxes.push_back(boxes[i]), floors.push_back(0);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<float> at(-5, 5), size(0, 3);
    for (int i = 0; i < 200; ++i) {
        const float x = at(rng), y = at(rng);
        boxes.push_back({x, y, x + size(rng), y + size(rng)});
        floors.push_back(i % 4);
    }
    const auto lists = item_tile_cover::CoveredBy(boxes, floors);
    EXPECT_EQ(lists, EveryPair(boxes, floors));
    size_t pairs = 0;
    for (const auto& l : lists) pairs += l.size();
    EXPECT_GT(pairs, 100u) << "the boxes overlap often enough to tell";
}

TEST(Layout, LevelOneAddsItsGuidedTripleOnTheSecondFloor) {
    // The file already has three tiles on its second floor, so cell 0 is covered by cell 6 as well
    // as by the guided tile.
    const LevelFile f = RowLevel(6, 3);
    // The second argument is the level number; any difference between the two boards comes from it
    // alone.
    const solver::Board plain = solver::Layout(f, 2);
    const solver::Board first = solver::Layout(f, 1);
    ASSERT_EQ(plain.cells.size(), 9u);
    ASSERT_EQ(first.cells.size(), 12u);
    std::vector<std::tuple<int, int, int>> extra;
    // The guided cells come after the file's nine, which keep their indices 0 to 8.
    for (size_t i = 9; i < 12; ++i)
        extra.emplace_back(first.cells[i].floor, first.cells[i].x, first.cells[i].y);
    EXPECT_THAT(extra,
                ElementsAre(std::tuple{1, 0, 0}, std::tuple{1, -1, 0}, std::tuple{1, -2, 0}));
    // The guided tile at (0, 0) covers the floor-0 cell there.
    EXPECT_THAT(first.coveredBy[0], ::testing::Contains(9));

    // Deal gets level 1 as Layout did. The twelve cells make four triples, and one of them has to
    // fall whole on cells 9 to 11.
    std::mt19937_64 rng(3);
    solver::Board dealt = first;
    solver::Deal(dealt, f, 1, rng);
    EXPECT_EQ(dealt.cells[9].kind, dealt.cells[10].kind);
    EXPECT_EQ(dealt.cells[10].kind, dealt.cells[11].kind);
    EXPECT_THAT(f.kinds, ::testing::Contains(dealt.cells[9].kind));
}

// A kind that no cell holds has no entry, so the map's size is the number of kinds in use. Cells
// without a kind would show up under 0.
std::map<int, int> KindCounts(const solver::Board& b) {
    std::map<int, int> out;
    for (const solver::Cell& c : b.cells) ++out[c.kind];
    return out;
}

TEST(Deal, MoreTriplesThanKindsRepeatTheShuffledOrder) {
    // 30 cells, 4 kinds: 10 triples, so two kinds get three triples and two get two.
    const LevelFile f = RowLevel(20, 10);
    // One board is dealt again for each seed, so a deal must replace all the kinds of the one
    // before.
    solver::Board b = solver::Layout(f, 0);
    std::set<std::vector<int>> deals;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        std::mt19937_64 rng(seed);
        solver::Deal(b, f, 0, rng);
        std::vector<int> counts;
        for (const auto& [kind, n] : KindCounts(b)) {
            EXPECT_THAT(f.kinds, ::testing::Contains(kind));
            counts.push_back(n);
        }
        // Which two kinds get the extra triple depends on the shuffle, so only the sorted counts
        // are fixed: 6 + 6 + 9 + 9 = 30.
        std::sort(counts.begin(), counts.end());
        EXPECT_THAT(counts, ElementsAre(6, 6, 9, 9)) << "seed " << seed;
        std::vector<int> kinds;
        for (const solver::Cell& c : b.cells) kinds.push_back(c.kind);
        deals.insert(kinds);
    }
    // Compares whole deals cell by cell; a few of the twenty seeds may coincide without failing
    // the test.
    EXPECT_GT(deals.size(), 15u);  // the cells are dealt at random
}

TEST(Deal, FewerTriplesThanKindsUseOnlySomeKinds) {
    // Three cells are a single triple, so just one of the kinds 5 and 9 can appear.
    const LevelFile f = RowLevel(3, 0, {5, 9});
    solver::Board b = solver::Layout(f, 0);
    std::mt19937_64 rng(11);
    solver::Deal(b, f, 0, rng);
    EXPECT_EQ(KindCounts(b).size(), 1u);
}

TEST(Deal, TheSameSeedDealsTheSameKinds) {
    const LevelFile f = RowLevel(15, 6, {1, 2, 3, 4, 5});
    solver::Board a = solver::Layout(f, 0), b = solver::Layout(f, 0);
    // Dealing advances the generator, so each board needs its own, started from the same seed.
    std::mt19937_64 ra(42), rb(42);
    solver::Deal(a, f, 0, ra);
    solver::Deal(b, f, 0, rb);
    for (size_t i = 0; i < a.cells.size(); ++i) EXPECT_EQ(a.cells[i].kind, b.cells[i].kind);
}

TEST(Deal, ALevelThatCannotBeDealtIsRefusedWithItsReason) {
    struct Case {
        LevelFile file;
        const char* reason;
    };
    LevelFile noKinds = RowLevel(6, 0);
    noKinds.kinds.clear();
    // 31 leaves one cell over after ten triples, and the guided three would not help (34). The
    // other file has six cells, so its missing kinds are the only reason to refuse it.
    const Case cases[] = {{RowLevel(31, 0), "31 cells"}, {noKinds, "no item kinds"}};
    for (const Case& c : cases) {
        solver::Board b = solver::Layout(c.file, 1);
        EXPECT_THAT(b.error, HasSubstr(c.reason));
        EXPECT_EQ(b.cells.size(), size_t(c.file.CellCount()));  // no guided triple either
        std::mt19937_64 rng(1);
        // Dealing a refused board leaves every kind at 0, and Play then ends at once without a
        // tap.
        solver::Deal(b, c.file, 1, rng);
        for (const solver::Cell& cell : b.cells) EXPECT_EQ(cell.kind, 0);
        const solver::Result r = solver::Play(b, solver::PlayerHelpers(), {}, rng);
        EXPECT_FALSE(r.won);
        EXPECT_EQ(r.taps, 0);
        // Four deals are asked for and none is counted, so deals tells a refused level from one
        // that is merely lost.
        EXPECT_EQ(solver::MeasureLevel(c.file, 5, 4, 1).deals, 0);
    }
}

TEST(Deal, AFileWithoutKindsForALayoutMadeElsewhereIsRefused) {
    // This layout comes from a file with kinds, so the refusal has to come from Deal checking the
    // file it is given; the reason is written to the board's error.
    solver::Board b = solver::Layout(RowLevel(6, 0), 0);
    LevelFile none = RowLevel(6, 0);
    none.kinds.clear();
    std::mt19937_64 rng(1);
    solver::Deal(b, none, 0, rng);
    EXPECT_THAT(b.error, HasSubstr("no item kinds"));
    for (const solver::Cell& c : b.cells) EXPECT_EQ(c.kind, 0);
}

TEST(SetKinds, TakesTheKindsOfADealReadElsewhere) {
    solver::Board b = solver::Layout(RowLevel(6, 0), 0);
    // Kinds go to cells by index and need not be in the file's list: 7 is not among RowLevel's
    // default 1 to 4.
    solver::SetKinds(b, {3, 3, 3, 7, 7, 7});
    EXPECT_EQ(b.cells[0].kind, 3);
    EXPECT_EQ(b.cells[5].kind, 7);
    solver::SetKinds(b, {1});  // a short list leaves the rest without a kind
    EXPECT_EQ(b.cells[0].kind, 1);
    // This cell held 3 from the first call, so a new list clears old kinds past its end.
    EXPECT_EQ(b.cells[1].kind, 0);
}

}  // namespace
