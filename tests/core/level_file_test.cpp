// Level files: what the parser refuses (naming the file and the fault), the defaults of a
// missing config field, and the rules every shipped level keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/level_file.h"

namespace {

using ::testing::HasSubstr;

// One refusal, handed to the parser as raw text. The name becomes the suffix of the generated
// test's name, so it must be unique in the list and hold only characters GoogleTest accepts there,
// such as letters and digits.
struct RefusedCase {
    const char* name;
    const char* text;
    const char* fault;  // part of the error text
};

class LevelFileRefused : public ::testing::TestWithParam<RefusedCase> {};

// The path passed in is just a label here, since the JSON comes from the text argument. Looking
// for it in the error proves that the parser copies the label into its message, which is how a
// broken level can be found among many.
TEST_P(LevelFileRefused, ErrorNamesTheFileAndTheFault) {
    // Starts empty, so a parser that returned failure without filling in the message would fail
    // both substring checks.
    std::string error;
    EXPECT_FALSE(ParseLevelText(GetParam().text, "NewLevel/Level77.json", &error));
    EXPECT_THAT(error, HasSubstr("NewLevel/Level77.json"));
    EXPECT_THAT(error, HasSubstr(GetParam().fault));
}

// The numeric cases guard against narrowing before checking. 4294967297 is 2^32 + 1 and would wrap
// to 1, a legal kind, in 32 bits, so the range test has to see the wide value. 1e400 exceeds the
// largest double (about 1.8e308) and counts as a parse failure, while 2.1e25 is a valid double
// that no int can hold and gets a message naming the field. An origin of -2147483648 does fit a
// 32-bit int and is still refused, so the accepted range is tighter than the type.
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
    [](const auto& info) { return std::string(info.param.name); });

// The origin is the lower left cell of the drawing, and the last string is the row at origin.y.
// With origin (-2, -1), "#.." is y = 0 and fills x = -2, while ".##" is y = -1 and fills x = -1
// and 0, which gives the three cells counted at the end.
TEST(LevelFile, RowsAreDrawnTopFirstFromTheOriginAndMissingConfigTakesDefaults) {
    std::string error;
    auto level = ParseLevelText(R"({"kinds": [4, 9],
        "config": {"timeA": 8},
        "board": {"scale": 0.8, "position": [0.5, 1.5]},
        "floors": [{"offset": [0.6, -0.6], "origin": [-2, -1], "rows": ["#..", ".##"]}]})",
                                "inline", &error);
    // A fatal check, because the lines below dereference the result.
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->kinds, (std::vector<int>{4, 9}));
    EXPECT_FLOAT_EQ(level->config.timeA, 8);
    // The config object is present but holds timeA alone, so defaults must be filled in field by
    // field and not just when the whole object is absent.
    EXPECT_EQ(level->config.listScrore_Stars, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_EQ(level->config.listRewards_CoinValue, (std::vector<int>{2, 1, 2, 3}));
    EXPECT_FLOAT_EQ(level->boardScale, 0.8f);
    EXPECT_FLOAT_EQ(level->boardY, 1.5f);
    const LevelFloorLayout& f = level->floors[0];
    EXPECT_FLOAT_EQ(f.offsetX, 0.6f);
    EXPECT_TRUE(f.HasTile(-2, 0)) << "the top row is y = origin.y + 1";
    EXPECT_TRUE(f.HasTile(-1, -1));
    EXPECT_TRUE(f.HasTile(0, -1));
    EXPECT_FALSE(f.HasTile(-2, -1));
    // The rows are three wide from x = -2, so x = 0 is the last column. HasTile must answer false
    // beyond it instead of reading past the row.
    EXPECT_FALSE(f.HasTile(1, -1)) << "outside the drawn rectangle";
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
        // ASSERT leaves the whole test, so the first level that can't be opened or parsed hides
        // the results of the levels after it. The EXPECT checks further down let the loop go on.
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto level = ParseLevelText(text.str(), file.string(), &error);
        ASSERT_TRUE(level) << error;
        // Tiles leave the tray in threes, so any other total would leave tiles that can't be
        // cleared.
        EXPECT_EQ(level->CellCount() % 3, 0) << level->CellCount() << " cells";
        EXPECT_GE(level->floors.size(), 2u);
        EXPECT_LE(level->floors.size(), 5u);
        // A set drops duplicates, so the sizes match only if no kind is repeated: {4, 9, 4} would
        // give 2 against 3.
        EXPECT_EQ(std::set<int>(level->kinds.begin(), level->kinds.end()).size(),
                  level->kinds.size())
            << "each kind once";
        // Inside x −6..6 and y −5..8 (world units), above the tray.
        const float s = level->boardScale;
        for (const LevelFloorLayout& f : level->floors)
            for (int y = f.originY; y < f.originY + f.height(); ++y)
                for (int x = f.originX; x < f.originX + f.width(); ++x) {
                    if (!f.HasTile(x, y)) continue;
                    // Cells are 1.2 apart and a tile reaches 0.6 from its centre, both scaled with
                    // the board. At scale 1, board x 0 and floor offset 0.6, the cell x = 4 has
                    // its centre at 5.4 and its right edge at 6.0, just on the limit; x = 5 would
                    // end at 7.2 and fail.
                    const float cx = level->boardX + s * (f.offsetX + 1.2f * float(x));
                    const float cy = level->boardY + s * (f.offsetY + 1.2f * float(y));
                    // The 1e-4 absorbs float rounding, so a tile that exactly touches the border
                    // passes.
                    EXPECT_GE(cx - 0.6f * s, -6.0f - 1e-4f);
                    EXPECT_LE(cx + 0.6f * s, 6.0f + 1e-4f);
                    EXPECT_GE(cy - 0.6f * s, -5.0f - 1e-4f);
                    EXPECT_LE(cy + 0.6f * s, 8.0f + 1e-4f);
                }
        if (n == 1) {
            // Must be fatal, as floors[1] is indexed next.
            ASSERT_EQ(level->floors.size(), 2u);
            for (int x : {0, -1, -2})
                EXPECT_FALSE(level->floors[1].HasTile(x, 0)) << "the guided triple's cell " << x;
        }
    }
}

TEST(ShippedLevels, KindsGrowFromFourToTen) {
    namespace fs = std::filesystem;
    // Zero lets the first level pass the comparison whatever its count.
    size_t previous = 0;
    for (int n = 1; n <= 30; ++n) {
        std::ifstream in(fs::path(FRUITSTACK_SOURCE_ASSETS) / "NewLevel" /
                         ("Level" + std::to_string(n) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto level = ParseLevelText(text.str(), "Level" + std::to_string(n));
        ASSERT_TRUE(level);
        // Equal counts pass, so neighbouring levels may share a number of kinds. Together with the
        // fixed ends, 4 at level 1 and 10 at level 30, this keeps the counts in between within
        // 4..10.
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
