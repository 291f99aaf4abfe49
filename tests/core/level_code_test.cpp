// Share codes: every shipped level through a code and back, the size of the largest, what the
// encoder will not write, and the damaged or foreign codes the decoder refuses with a message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/level_code.h"
#include "core/level_file.h"
#include "core/shipped_level.h"

namespace {

using ::testing::HasSubstr;

using shipped_level::Text;

LevelFile Shipped(int n) {
    return shipped_level::Level(n);
}

// Every comparison is exact, floats included, so a number that travels in a code has to come back
// as the very same float and not just a near one. The helper knows only the fields listed here; a
// field added to LevelFile goes unchecked until it gets a line of its own.
void ExpectSameLevel(const LevelFile& a, const LevelFile& b) {
    EXPECT_EQ(a.kinds, b.kinds);
    EXPECT_EQ(a.boardScale, b.boardScale);
    EXPECT_EQ(a.boardX, b.boardX);
    EXPECT_EQ(a.boardY, b.boardY);
    EXPECT_EQ(a.config.timeA, b.config.timeA);
    EXPECT_EQ(a.config.listScrore_Stars, b.config.listScrore_Stars);
    EXPECT_EQ(a.config.listRewards_CoinValue, b.config.listRewards_CoinValue);
    EXPECT_EQ(a.config.listXReward_Value, b.config.listXReward_Value);
    EXPECT_EQ(a.config.listXReward_Percent, b.config.listXReward_Percent);
    // The floor loop indexes both lists by a's count, so unequal counts must stop here. ASSERT
    // leaves only this helper; the calling test runs on.
    ASSERT_EQ(a.floors.size(), b.floors.size());
    for (size_t f = 0; f < a.floors.size(); ++f) {
        SCOPED_TRACE("floor " + std::to_string(f));
        EXPECT_EQ(a.floors[f].offsetX, b.floors[f].offsetX);
        EXPECT_EQ(a.floors[f].offsetY, b.floors[f].offsetY);
        EXPECT_EQ(a.floors[f].originX, b.floors[f].originX);
        EXPECT_EQ(a.floors[f].originY, b.floors[f].originY);
        EXPECT_EQ(a.floors[f].rows, b.floors[f].rows);
    }
}

/// A small playable level: two floors, six tiles.
LevelFile Small() {
    // Every encoder case starts from this level, so it must itself encode: four distinct kinds, 3
    // + 3 = 6 tiles, and places in whole hundredths. The config and the board scale keep their
    // defaults.
    LevelFile l;
    l.kinds = {3, 7, 11, 12};
    l.boardY = 1.3f;
    LevelFloorLayout a;
    a.originX = -1, a.originY = -1;
    a.rows = {"##.", ".#."};
    LevelFloorLayout b;
    b.offsetX = 0.6f, b.offsetY = 0.6f;
    b.rows = {"###"};
    l.floors = {a, b};
    return l;
}

// --- A writer of a code's bytes, to make codes the encoder would never write (a level beyond the
// limits) with a checksum that matches. ---

struct Bytes {
    // The bare bytes of the level, without the prefix or the checksum; Code() leaves them
    // unchanged.
    std::string v;
    // Writes seven bits at a time, lowest first, with the top bit set on every byte but the last.
    // 200 becomes 0xC8 0x01: the low seven bits 0x48 with the top bit added, then 200 >> 7 = 1.
    // Zero still takes one byte.
    Bytes& U(uint64_t x) {
        while (x >= 0x80) v.push_back(char(uint8_t(x | 0x80))), x >>= 7;
        v.push_back(char(uint8_t(x)));
        return *this;
    }
    // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become
    // 0, 1, 2, 3, and -50 becomes 99. Adding 1 before negating keeps the most negative int64_t
    // from overflowing.
    Bytes& S(int64_t x) { return U(x < 0 ? (uint64_t(-(x + 1)) << 1) | 1 : uint64_t(x) << 1); }
    Bytes& B(uint8_t b) {
        v.push_back(char(b));
        return *this;
    }
    /// kinds 1..n, board scale 1 at (0, 0), the standard tuning, `floors` floors to follow.
    Bytes& Head(int kinds, int floors) {
        // The count is written as given and not checked, which is how a case announces 3 or 21
        // kinds.
        U(uint64_t(kinds));
        for (int k = 1; k <= kinds; ++k) B(uint8_t(k));
        // The scale travels in hundredths, so 100 stands for 1. Then come the board's x and y, the
        // byte 0 for the standard tuning, and the floor count, which the caller must match with as
        // many floors.
        return S(100).S(0).S(0).B(0).U(uint64_t(floors));
    }
    /// A floor of one row of `cells` tiles at the origin.
    Bytes& Row(int cells) {
        // The order is offset x and y, origin x and y, width, number of rows. Cases that spell a
        // floor out by hand follow the same order.
        S(0).S(0).S(0).S(0).U(uint64_t(cells)).U(1);
        // One bit per cell, eight to a byte, the last byte filled from its low bit: 3 cells give
        // 7, and 101 cells give twelve bytes of 0xFF and then 0x1F for the remaining five. No
        // cells write no byte.
        for (int i = 0; i < cells; i += 8)
            B(uint8_t(cells - i >= 8 ? 0xFF : (1 << (cells - i)) - 1));
        return *this;
    }
    // Sealing adds a matching checksum, so the decoder gets past that check and has to judge the
    // level itself.
    std::string Code() const { return level_code::Seal(v); }
};

TEST(LevelCode, EveryShippedLevelComesBackTheSame) {
    size_t longest = 0;
    for (int n = 1; n <= 1000; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        const LevelFile level = Shipped(n);
        std::string error;
        const auto code = level_code::Encode(level, &error);
        // The first level that fails ends the whole test, since the lines below dereference the
        // result.
        ASSERT_TRUE(code) << error;
        longest = std::max(longest, code->size());
        const auto back = level_code::Decode(*code, &error);
        ASSERT_TRUE(back) << error;
        ExpectSameLevel(level, *back);
        // The text form is the shipped file's, byte for byte.
        EXPECT_EQ(level_code::ToJsonText(*back), Text(n));
    }
    // For information only; no limit is asserted on this length here.
    std::printf("longest code of the shipped levels: %zu characters\n", longest);
}

TEST(LevelCode, ACodeSharedTodayStaysReadable) {
    // The format is a promise to players: a code written now opens in every later game.
    const std::string level1 = "FS1BAcLDAHIAQCsAgACAAABAQMD_wF4eAMBAwI4P7CeTg";
    // Pins the encoder's exact output. An edit to Level1.json changes it as well as a change to
    // the format does.
    EXPECT_EQ(level_code::Encode(Shipped(1)), level1);
    // Decodes the literal and not a fresh code: a format change made alike in encoder and decoder
    // would survive a round trip but fails here.
    const auto back = level_code::Decode(level1);
    ASSERT_TRUE(back);
    ExpectSameLevel(*back, Shipped(1));
}

TEST(LevelCode, Level767FitsIn400UrlSafeCharacters) {
    const LevelFile level = Shipped(767);
    // Guards the premise: if the level file shrank, the length limit below would prove less.
    ASSERT_EQ(level.CellCount(), 300);
    const auto code = level_code::Encode(level);
    ASSERT_TRUE(code);
    EXPECT_LE(code->size(), 400u);
    EXPECT_EQ(code->substr(0, 3), "FS1");
    // The cast matters because std::isalnum is undefined for a negative char.
    for (char c : *code)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
}

TEST(LevelCode, CarriesTuningAndFinePlacesAndIgnoresSurroundingSpace) {
    LevelFile l = Small();
    l.config.timeA = 7.5f;
    l.config.listScrore_Stars = {0, 10, 20.5f, 30};
    l.config.listRewards_CoinValue = {9, 8};
    // 0.72 and -0.35 have no exact binary form, yet as 72 and -35 hundredths they must come back
    // as the identical floats.
    l.boardScale = 0.72f, l.boardX = -0.35f;
    l.floors[0].offsetX = -1.25f;
    const auto code = level_code::Encode(l);
    ASSERT_TRUE(code);
    std::string error;
    // Space is dropped only at the ends, as pasting may add it; the refusal test below has a space
    // inside a code.
    const auto back = level_code::Decode("  \n" + *code + "\r\n", &error);
    ASSERT_TRUE(back) << error;
    ExpectSameLevel(l, *back);
    // A standard level's code is shorter: the tuning is one byte.
    EXPECT_LT(level_code::Encode(Small())->size(), code->size());
}

TEST(LevelCode, EncoderRefusesWhatACodeCannotCarry) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(LevelFile&);
        const char* message;
    };
    const Case cases[] = {
        {"eleven floors",
         [](LevelFile& l) {
             // Floors 0 and 1 stay as they are and the nine new ones hold no tile, so the total
             // remains six and the floor count is the only fault.
             l.floors.resize(11, LevelFloorLayout{});
             for (size_t f = 2; f < 11; ++f) l.floors[f].rows = {"..."};
         },
         "at most 10"},
        {"three kinds",
         [](LevelFile& l) {
             l.kinds = {1, 2, 3};
         },
         "3 kinds"},
        {"a kind twice",
         [](LevelFile& l) {
             l.kinds = {1, 2, 3, 3};
         },
         "twice"},
        {"seven tiles", [](LevelFile& l) { l.floors[1].rows = {"####"}; },
         "not a multiple of three"},
        {"no tiles",
         [](LevelFile& l) {
             // Zero is a multiple of three, so an empty level needs a refusal of its own.
             l.floors[0].rows = {"..."};
             l.floors[1].rows = {"..."};
         },
         "no tiles"},
        {"an offset in thousandths", [](LevelFile& l) { l.floors[1].offsetX = 0.333f; },
         "hundredths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case keeps the faults from adding up.
        LevelFile l = Small();
        c.change(l);
        std::string error;
        EXPECT_FALSE(level_code::Encode(l, &error));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

TEST(LevelCode, DamagedAndForeignCodesAreRefusedWithAMessage) {
    const std::string good = *level_code::Encode(Shipped(767));
    std::string flipped = good;
    // The replacement is another letter that codes may contain, and never the one already there,
    // so the checksum has to catch it and not the character check.
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    std::swap(swapped[20], swapped[21]);
    // Swapping two equal characters changes nothing; then the next one along is tried.
    if (swapped == good) std::swap(swapped[20], swapped[22]);
    struct Case {
        const char* name;
        std::string code;
        const char* message;
    };
    // Positions in messages count from 1: the plus at index 30 is reported at 31, the space at
    // index 10 at 11. The crafted levels aim at one refusal each, but checks also have an order:
    // 21 kinds include kind 21, and the count is what must be reported. In the last case ten bytes
    // with the top bit set carry 70 bits, more than a 64-bit number holds.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"white space only", " \n\t", "empty"},
        {"not a code", "https://example.org/#level=", "not a level code"},
        {"lower-case prefix", "fs1" + good.substr(3), "not a level code"},
        {"a later version", "FS2" + good.substr(3), "version 2"},
        {"no version", "FS", "not a level code"},
        {"one character changed", flipped, "check does not match"},
        {"two characters swapped", swapped, "check does not match"},
        {"the last character lost", good.substr(0, good.size() - 1), "damaged"},
        {"cut in half", good.substr(0, good.size() / 2), "damaged"},
        {"a character added", good + "A", "damaged"},
        {"standard base64's plus", good.substr(0, 30) + "+" + good.substr(31),
         "'+' at position 31"},
        {"padding", good + "==", "'=' at position"},
        {"a space inside", good.substr(0, 10) + " " + good.substr(10), "position 11"},
        {"just the prefix and a little", "FS1AAAA", "damaged"},
        // A matching checksum over a level the editor would not make.
        {"eleven floors",
         Bytes()
             .Head(4, 11)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Row(3)
             .Code(),
         "11 floors"},
        {"no floors", Bytes().Head(4, 0).Code(), "0 floors"},
        {"three kinds", Bytes().Head(3, 1).Row(3).Code(), "3 kinds"},
        {"twenty-one kinds", Bytes().Head(21, 1).Row(3).Code(), "21 kinds"},
        {"kind 21", Bytes().U(4).B(1).B(2).B(3).B(21).S(100).S(0).S(0).B(0).U(1).Row(3).Code(),
         "kind 21"},
        {"a kind twice", Bytes().U(4).B(1).B(2).B(3).B(3).S(100).S(0).S(0).B(0).U(1).Row(3).Code(),
         "twice"},
        {"four tiles", Bytes().Head(4, 1).Row(4).Code(), "not a multiple of three"},
        {"no tiles", Bytes().Head(4, 1).Row(0).Code(), "damaged"},
        {"a floor 101 wide", Bytes().Head(4, 1).Row(101).Code(), "more than 100"},
        {"over 2000 tiles",
         [] {
             // 100 columns by 21 rows make 2100 cells, a multiple of three and within the width
             // limit, so only the total is too large.
             Bytes b;
             b.Head(20, 1).S(0).S(0).S(-50).S(-50).U(100).U(21);
             // 2100 / 8 gives 262 full bytes, or 2096 cells; the 0x0F below supplies the last
             // four.
             for (int i = 0; i < 2100 / 8; ++i) b.B(0xFF);
             return b.B(0x0F).Code();
         }(),
         "at most 2000"},
        {"a floor beyond the cells' range",
         Bytes().Head(4, 1).S(0).S(0).S(999).S(0).U(3).U(1).B(7).Code(), "out of range"},
        {"a board scale of zero",
         Bytes().U(4).B(1).B(2).B(3).B(4).S(0).S(0).S(0).B(0).U(1).Row(3).Code(), "board"},
        {"an unknown section", Bytes().U(4).B(1).B(2).B(3).B(4).S(100).S(0).S(0).B(7).Code(),
         "unknown section"},
        {"data after the level", Bytes().Head(4, 1).Row(3).B(0).Code(), "after the level"},
        {"a number that runs on",
         Bytes()
             .U(4)
             .B(1)
             .B(2)
             .B(3)
             .B(4)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .B(0xFF)
             .Code(),
         "runs on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the expected messages occurs in this word, so a decoder that refuses without
        // writing a message fails. It also keeps the string non-empty for back().
        std::string error = "untouched";
        EXPECT_FALSE(level_code::Decode(c.code, &error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_EQ(error.back(), '.') << "one sentence for the player: " << error;
    }
    // The crafted codes' writer agrees with the game's: a level within the limits decodes.
    std::string error;
    EXPECT_TRUE(level_code::Decode(Bytes().Head(4, 1).Row(3).Code(), &error)) << error;
}

}  // namespace
