// Level files: what the parser refuses (naming the file and the fault), a level at every size
// limit at once, the defaults of a missing config field, and the rules every shipped level
// keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/item_tile_cover.h"
#include "core/level_file.h"

namespace {

using ::testing::HasSubstr;

/// `n` copies of `item` joined by commas.
std::string Repeat(const std::string& item, int n) {
    // The comma goes before every item but the first, so the list has no trailing comma, which
    // JSON forbids. Zero copies give an empty string.
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

/// A level of `floors` floors, each `rows` rows of `cols` tiles at the origin.
std::string Blocks(int floors, int rows, int cols) {
    // Callers choose sizes that break one limit at a time: 3 floors of 30 by 30 give 2700 cells
    // while rows, columns and floors stay within bounds, and 20 floors of 10 by 11 give 2200 with
    // no single floor near the total.
    const std::string row = "\"" + std::string(size_t(cols), '#') + "\"";
    return R"({"kinds":[1],"floors":[)" +
           Repeat(R"({"rows":[)" + Repeat(row, rows) + "]}", floors) + "]}";
}

/// One floor with `floor` as its members and a row of three tiles.
std::string OneFloor(const std::string& floor, const std::string& board = "{}") {
    // The comma is added only when there are extra members, so an empty floor still yields valid
    // JSON. The row is three cells wide, which is why an origin of x = 999 reaches cell 999 + 2 =
    // 1001, one past the range.
    return R"({"kinds":[1],"board":)" + board + R"(,"floors":[{"rows":["###"])" +
           (floor.empty() ? "" : "," + floor) + "}]}";
}

struct RefusedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its group.
    std::string name;
    std::string text;
    std::string fault;  // part of the error text
};

// Both groups below, Faults and Limits, run through the one test body that follows.
class LevelFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LevelFileRefused, ErrorNamesTheFileAndTheFault) {
    std::string error;
    // The path goes in beside the text, and the first check wants it back in the message, so that
    // a person with many level files knows which one to open.
    EXPECT_FALSE(ParseLevelText(GetParam().text, "NewLevel/Level77.json", &error));
    EXPECT_THAT(error, HasSubstr("NewLevel/Level77.json"));
    EXPECT_THAT(error, HasSubstr(GetParam().fault));
}

// Some numbers are picked for how they would narrow. 4294967297 is 2^32 + 1 and would turn into
// the valid kind 1 if it were cut to 32 bits before the range check. 4631780000 does not fit an
// int at all, while -2147483648 does fit and still lies far outside the allowed cells, so both an
// overflow check and a limit are exercised.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFileRefused,
    ::testing::Values(
        RefusedCase{"NotJson", "{\"kinds\": [1, 2", "does not parse"},
        RefusedCase{"NumberBeyondDouble",
                    R"({"kinds":[1],"floors":[{"offset":[1e400,0],"rows":["###"]}]})",
                    "does not parse"},
        RefusedCase{"WholeNumberBeyondInt",
                    R"({"kinds":[1],"config":{"listRewards_CoinValue":[2,1,2.1e25,3]},)"
                    R"("floors":[{"rows":["###"]}]})",
                    "config.listRewards_CoinValue holds a number out of range"},
        RefusedCase{"KindPastTheWordSize", R"({"kinds":[4294967297],"floors":[{"rows":["###"]}]})",
                    "outside 1..20"},
        RefusedCase{"KindZero", R"({"kinds":[0,2],"floors":[{"rows":["###"]}]})", "outside 1..20"},
        RefusedCase{"Kind21", R"({"kinds":[3,21],"floors":[{"rows":["###"]}]})", "outside 1..20"},
        RefusedCase{"NoFloors", R"({"kinds":[1],"floors":[]})", "no floors"},
        RefusedCase{"FloorsMissing", R"({"kinds":[1]})", "no floors"},
        RefusedCase{"UnequalRows", R"({"kinds":[1],"floors":[{"rows":["###","##"]}]})",
                    "unequal length"},
        RefusedCase{"StrangeCharacter", R"({"kinds":[1],"floors":[{"rows":["#x#"]}]})",
                    "character 'x'"},
        RefusedCase{"OriginBeyondInt",
                    R"({"kinds":[1],"floors":[{"origin":[4631780000,0],"rows":["###"]}]})",
                    "origin is out of range"},
        RefusedCase{"OriginFarOff",
                    R"({"kinds":[1],"floors":[{"origin":[0,-2147483648],"rows":["###"]}]})",
                    "origin is out of range"}),
    [](const auto& info) { return info.param.name; });

// Beyond the sizes the game shows, and board values that would turn infinite or collapse the
// board once multiplied out.
INSTANTIATE_TEST_SUITE_P(
    Limits, LevelFileRefused,
    ::testing::Values(
        RefusedCase{"TooManyCells", Blocks(3, 30, 30), "the level has 2700 cells; at most 2000"},
        RefusedCase{"TooManyCellsOnAFloorEach", Blocks(20, 10, 11),
                    "the level has 2200 cells; at most 2000"},
        RefusedCase{"TooManyFloors", Blocks(21, 1, 3), "the level has 21 floors; at most 20"},
        RefusedCase{"TooManyKinds",
                    R"({"kinds":[)" + Repeat("1", 600000) + R"(],"floors":[{"rows":["###"]}]})",
                    "\"kinds\" lists 600000 entries; at most 20"},
        RefusedCase{"TooManyRows", Blocks(1, 101, 1), "floor 0 has 101 rows; at most 100"},
        RefusedCase{"RowTooLong", Blocks(1, 1, 101), "floor 0 row 0 has 101 cells; at most 100"},
        RefusedCase{"HugeOrigin", OneFloor(R"("origin":[0,1001])"),
                    "floor 0.origin is out of range (cells lie within -1000..1000)"},
        RefusedCase{"FarCornerPastTheRange", OneFloor(R"("origin":[999,-1000])"),
                    "floor 0 reaches cell (1001, -1000), out of range"},
        RefusedCase{"HugeScale", OneFloor("", R"({"scale":1e308})"),
                    "board.scale is 1e+308, outside 0.01..100"},
        RefusedCase{"ZeroScale", OneFloor("", R"({"scale":0})"),
                    "board.scale is 0, outside 0.01..100"},
        RefusedCase{"NegativeScale", OneFloor("", R"({"scale":-1})"),
                    "board.scale is -1, outside 0.01..100"},
        RefusedCase{"HugePosition", OneFloor("", R"({"position":[1e308,0]})"),
                    "board.position[0] is 1e+308, outside -1000..1000 world units"},
        RefusedCase{"HugeOffset", OneFloor(R"("offset":[0,-1e308])"),
                    "floor 0.offset[1] is -1e+308, outside -1000..1000 world units"},
        RefusedCase{"HugeGraceTime",
                    R"({"kinds":[1],"config":{"timeA":1e308},"floors":[{"rows":["###"]}]})",
                    "config.timeA holds a number out of range"},
        RefusedCase{"HugeStarThreshold",
                    R"({"kinds":[1],"config":{"listScrore_Stars":[0,1e39]},)"
                    R"("floors":[{"rows":["###"]}]})",
                    "config.listScrore_Stars holds a number out of range"}),
    [](const auto& info) { return info.param.name; });

/// 2000 cells on 20 floors of 100 columns, 20 kinds, and the board's scale and every position at
/// the ends of their ranges: the level parses, and its checkers' boxes stay finite and apart.
TEST(LevelFile, ALevelAtEveryLimitAtOnceParsesWithFiniteCheckers) {
    // The two ends of the allowed scale: the small one risks boxes that collapse, the large one
    // coordinates that grow.
    for (double scale : {0.01, 100.0}) {
        SCOPED_TRACE(scale);
        std::string floors;
        for (int f = 0; f < 20; ++f) {
            // Floors alternate between opposite corners. Offset and origin share their sign on
            // each axis, so they add up instead of cancelling and the positions become as extreme
            // as the limits allow.
            const bool low = f % 2 == 0;
            // The right-hand origin is 901 and not 1000 because a row of 100 cells starting there
            // ends at 901 + 99 = 1000, the last allowed column. A floor has a single row, so y can
            // sit on the limit itself.
            floors += std::string(f ? "," : "") + R"({"offset":[)" + (low ? "-1000" : "1000") +
                      "," + (low ? "1000" : "-1000") + R"(],"origin":[)" + (low ? "-1000" : "901") +
                      "," + (low ? "1000" : "-1000") + R"(],"rows":[")" + std::string(100, '#') +
                      "\"]}";
        }
        // The limit on kinds counts entries, so twenty copies of kind 1 reach it; the parser
        // accepts the repeats, which the encoder of share codes refuses.
        const std::string text = R"({"kinds":[)" + Repeat("1", 20) + R"(],"board":{"scale":)" +
                                 std::to_string(scale) + R"(,"position":[1000,-1000]},"floors":[)" +
                                 floors + "]}";
        std::string error;
        auto level = ParseLevelText(text, "inline", &error);
        ASSERT_TRUE(level) << error;
        // 20 floors of 100 cells each, exactly the maximum.
        EXPECT_EQ(level->CellCount(), 2000);
        EXPECT_EQ(level->floors.size(), 20u);
        // Only the first and last columns are tried, since the outermost x coordinates of a floor
        // are there.
        for (const LevelFloorLayout& f : level->floors)
            for (int x : {f.originX, f.originX + f.width() - 1}) {
                const auto box =
                    item_tile_cover::CheckerBoxAt(level->boardScale, level->boardX, level->boardY,
                                                  f.offsetX, f.offsetY, x, f.originY);
                for (float v : {box.minX, box.minY, box.maxX, box.maxY})
                    ASSERT_TRUE(std::isfinite(v)) << x;
                // Near 1000 neighbouring floats lie about 0.00006 apart, so at scale 0.01 a box
                // far from zero has few steps between its edges. Were it narrower than one step,
                // both edges would round to the same value and this strict comparison would fail.
                EXPECT_LT(box.minX, box.maxX) << "the box keeps its width";
            }
    }
}

TEST(LevelFile, RowsAreDrawnTopFirstFromTheOriginAndMissingConfigTakesDefaults) {
    std::string error;
    auto level = ParseLevelText(R"({"kinds": [4, 9],
        "config": {"timeA": 8},
        "board": {"scale": 0.8, "position": [0.5, 1.5]},
        "floors": [{"offset": [0.6, -0.6], "origin": [-2, -1], "rows": ["#..", ".##"]}]})",
                                "inline", &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->kinds, (std::vector<int>{4, 9}));
    EXPECT_FLOAT_EQ(level->config.timeA, 8);
    // The config holds only timeA, so these lists show that defaults are filled in field by field
    // and not just when the whole config is absent.
    EXPECT_EQ(level->config.listScrore_Stars, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_EQ(level->config.listRewards_CoinValue, (std::vector<int>{2, 1, 2, 3}));
    EXPECT_FLOAT_EQ(level->boardScale, 0.8f);
    EXPECT_FLOAT_EQ(level->boardY, 1.5f);
    // With two rows from y = -1, the first row "#.." lies at y = 0 and ".##" at y = -1. Columns
    // start at x = -2, so the tiles are (-2, 0), (-1, -1) and (0, -1).
    const LevelFloorLayout& f = level->floors[0];
    EXPECT_FLOAT_EQ(f.offsetX, 0.6f);
    EXPECT_TRUE(f.HasTile(-2, 0)) << "the top row is y = origin.y + 1";
    EXPECT_TRUE(f.HasTile(-1, -1));
    EXPECT_TRUE(f.HasTile(0, -1));
    EXPECT_FALSE(f.HasTile(-2, -1));
    // The row covers x = -2..0; asking past its end has to answer no rather than read beyond the
    // string.
    EXPECT_FALSE(f.HasTile(1, -1)) << "outside the drawn rectangle";
    // CellCount counts tiles, not the six places of the drawn rectangle.
    EXPECT_EQ(level->CellCount(), 3);
}

/// Every shipped level through the same parser the game uses, against the design rules.
TEST(ShippedLevels, Levels1To30KeepTheDesignRules) {
    namespace fs = std::filesystem;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        fs::path file = fs::path(FRUITSTACK_SOURCE_ASSETS) / "NewLevel" /
                        ("Level" + std::to_string(n) + ".json");
        std::ifstream in(file);
        // Checked before reading, so a missing file is reported by its path and not as a text that
        // does not parse.
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto level = ParseLevelText(text.str(), file.string(), &error);
        ASSERT_TRUE(level) << error;
        // The encoder of share codes holds levels to the same multiple of three.
        EXPECT_EQ(level->CellCount() % 3, 0) << level->CellCount() << " cells";
        EXPECT_GE(level->floors.size(), 2u);
        EXPECT_LE(level->floors.size(), 5u);
        // A set drops repeats, so the sizes agree only when no kind is listed twice.
        EXPECT_EQ(std::set<int>(level->kinds.begin(), level->kinds.end()).size(),
                  level->kinds.size())
            << "each kind once";
        // Inside x −6..6 and y −5..8 (world units), above the tray.
        const float s = level->boardScale;
        for (const LevelFloorLayout& f : level->floors)
            for (int y = f.originY; y < f.originY + f.height(); ++y)
                for (int x = f.originX; x < f.originX + f.width(); ++x) {
                    // Only tiles have to stay inside; the empty margin of a drawn rectangle may
                    // stick out.
                    if (!f.HasTile(x, y)) continue;
                    // Columns are 1.2 apart and a tile reaches 0.6 to each side, all multiplied by
                    // the board scale, the floor's offset included. With scale 0.8, board x 0.5,
                    // offset 0.6 and column -2 the centre is 0.5 + 0.8 * (0.6 - 2.4) = -0.94 and
                    // the left edge -0.94 - 0.48 = -1.42.
                    const float cx = level->boardX + s * (f.offsetX + 1.2f * float(x));
                    const float cy = level->boardY + s * (f.offsetY + 1.2f * float(y));
                    // The small allowance absorbs float rounding for a tile that touches the
                    // border exactly.
                    EXPECT_GE(cx - 0.6f * s, -6.0f - 1e-4f);
                    EXPECT_LE(cx + 0.6f * s, 6.0f + 1e-4f);
                    EXPECT_GE(cy - 0.6f * s, -5.0f - 1e-4f);
                    EXPECT_LE(cy + 0.6f * s, 8.0f + 1e-4f);
                }
        if (n == 1) {
            // Asserted first because floors[1] is indexed next. On that floor the cells (0, 0),
            // (-1, 0) and (-2, 0) must stay free of tiles.
            ASSERT_EQ(level->floors.size(), 2u);
            for (int x : {0, -1, -2})
                EXPECT_FALSE(level->floors[1].HasTile(x, 0)) << "the guided triple's cell " << x;
        }
    }
}

TEST(ShippedLevels, KindsGrowFromFourToTen) {
    namespace fs = std::filesystem;
    // Starting from zero lets level 1 pass the comparison. Equal counts in a row are allowed, only
    // a drop fails; together with the fixed ends, 4 and 10, this keeps every level between them
    // within 4..10.
    size_t previous = 0;
    for (int n = 1; n <= 30; ++n) {
        std::ifstream in(fs::path(FRUITSTACK_SOURCE_ASSETS) / "NewLevel" /
                         ("Level" + std::to_string(n) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        // No error string is passed here, so a refused level shows only as the failed assertion
        // below.
        auto level = ParseLevelText(text.str(), "Level" + std::to_string(n));
        ASSERT_TRUE(level);
        EXPECT_GE(level->kinds.size(), previous) << "level " << n;
        previous = level->kinds.size();
        if (n == 1) {
            EXPECT_EQ(level->kinds.size(), 4u);
        }
        if (n == 30) {
            EXPECT_EQ(level->kinds.size(), 10u);
        }
    }
}

}  // namespace
