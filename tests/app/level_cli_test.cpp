// The level designers' commands: a file's share code and back, the solver's rates of shipped
// levels against the published curve, and the faults that exit 2 with a message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/app.h"
#include "app/lib/options.h"
#include "core/level_file.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// What one command left behind. A refused command line fills err with the parser's message and
// leaves out empty, so tests read parse faults and run faults from the same place.
struct Ran {
    int code = -1;
    std::string out, err;
};

/// Parses `args` as the command line and runs it as main() does.
Ran RunCommand(std::vector<std::string> args) {
    // The parser expects the program's name first, as in argv. The vector is passed by value, so
    // the caller's list stays as it was.
    args.insert(args.begin(), "fruitstack");
    app::Options o;
    const app::ParseResult p = app::ParseCommandLine(args, o);
    // When the parser declines, the app is not started: its exit code and message stand for the
    // whole run.
    if (!p.run) return {p.exitCode, "", p.message};
    std::ostringstream out, err;
    const int code = app::Run(o, FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack", out, err);
    return {code, out.str(), err.str()};
}

std::string LevelPath(int n) {
    return std::string(FRUITSTACK_SOURCE_ASSETS) + "/NewLevel/Level" + std::to_string(n) + ".json";
}

std::string ReadAll(const std::string& path) {
    // A file that does not open gives an empty string and no failure here; it shows only in the
    // caller's comparison or parse.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The published row of a level: win_no_helpers and win_with_helpers.
std::pair<double, double> Published(int level) {
    std::ifstream in(std::string(FRUITSTACK_SOURCE_ASSETS) + "/../docs/levels/difficulty.csv");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) f.push_back(cell);
        // The whole first cell must match, so 12 does not pick the row of 120. The size check
        // covers the reads of cells 4 and 5 and passes over shorter rows.
        if (f.size() > 5 && f[0] == std::to_string(level))
            return {std::stod(f[4]), std::stod(f[5])};
    }
    // Records the failure without leaving the function, which the ASSERT macros could not do in
    // one that returns a value. The zeros only complete the return.
    ADD_FAILURE() << "level " << level << " is not in difficulty.csv";
    return {0, 0};
}

class LevelCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Ids are reused, so a leftover folder is removed before this one is made.
        dir_ = fs::temp_directory_path() / ("level_cli_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(LevelCommands, AFilesCodeGivesTheFileBack) {
    const Ran code = RunCommand({"--level-code", LevelPath(767)});
    ASSERT_EQ(code.code, 0) << code.err;
    ASSERT_FALSE(code.out.empty());
    EXPECT_EQ(code.out.back(), '\n');
    // The newline ends the output and is not part of the code. The code alone must fit in 400
    // characters and is what goes back in.
    const std::string text = code.out.substr(0, code.out.size() - 1);
    EXPECT_LE(text.size(), 400u);
    const Ran json = RunCommand({"--level-from-code", text});
    ASSERT_EQ(json.code, 0) << json.err;
    // Compared byte for byte, so the command must reproduce the shipped file's layout and line
    // ends, not just an equal level.
    EXPECT_EQ(json.out, ReadAll(LevelPath(767)));
    EXPECT_TRUE(json.err.empty());
}

TEST_F(LevelCommands, RatesAreTheSolversMeasureAndFollowThePublishedCurve) {
    // The measure itself: the same numbers as the level tools' measure from the same seed.
    const Ran seeded = RunCommand({"--rate-level", LevelPath(235), "--deals", "30", "--seed", "5"});
    ASSERT_EQ(seeded.code, 0) << seeded.err;
    const auto j = nlohmann::json::parse(seeded.out);
    const auto file = ParseLevelText(ReadAll(LevelPath(235)), "235");
    ASSERT_TRUE(file);
    // Deals and seed repeat the command line above; a different value in either place would
    // compare two different samples.
    const solver::Measure m = solver::MeasureLevel(*file, 235, 30, 5);
    // Half a unit of the third decimal leaves room for rounded output: 7 wins in 30 are 0.23333,
    // and 0.233 is off by 0.00033.
    EXPECT_NEAR(j["win_no_helpers"].get<double>(), m.winNoHelpers, 0.0005);
    EXPECT_NEAR(j["win_with_helpers"].get<double>(), m.winWithHelpers, 0.0005);
    EXPECT_EQ(j["cells"], 207);
    EXPECT_EQ(j["floors"], 7);
    EXPECT_EQ(j["kinds"], 16);
    // The two rates and three counts are the whole object, so a key added to the output must be
    // added here too.
    EXPECT_EQ(j.size(), 5u);

    // Against the published curve: both are 200 deals from different seeds, so each rate is off
    // by a binomial error of sqrt(p(1-p)/200) and their difference by sqrt(2) times that; four
    // of those (and the table's rounding) is the tolerance.
    for (int level : {12, 640, 1000}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Deals and seed are left at their defaults. The 200 in the tolerance below stands for
        // that default number of deals and has to change with it.
        const Ran r = RunCommand({"--rate-level", LevelPath(level)});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto got = nlohmann::json::parse(r.out);
        const auto [plain, helped] = Published(level);
        for (auto [rate, published] : {std::pair{got["win_no_helpers"].get<double>(), plain},
                                       std::pair{got["win_with_helpers"].get<double>(), helped}}) {
            // At a rate of 0 or 1 the error formula gives zero, and one odd deal would fail the
            // test. Clamped to 0.02 the tolerance is 4 * 0.014 + 0.001 = 0.057; at 0.5 it is 4 *
            // 0.05 + 0.001 = 0.201.
            const double p = std::clamp(published, 0.02, 0.98);
            const double tolerance = 4 * std::sqrt(2 * p * (1 - p) / 200) + 0.001;
            EXPECT_NEAR(rate, published, tolerance);
        }
    }
}

TEST_F(LevelCommands, FaultsExitTwoNamingTheFileOrCode) {
    const std::string notJson = Write("broken.json", "{\"kinds\": [1, 2");
    const std::string fourTiles =
        Write("four.json", R"({"kinds":[1,2,3,4],"floors":[{"rows":["####"]}]})");
    std::string floors;
    // Eleven floors of three tiles make 33, a multiple of three, so the number of floors is the
    // fault left to find. The first floor takes no comma before it.
    for (int i = 0; i < 11; ++i) floors += std::string(i ? "," : "") + R"({"rows":["###"]})";
    const std::string elevenFloors =
        Write("eleven.json", R"({"kinds":[1,2,3,4],"floors":[)" + floors + "]}");
    const std::string code = RunCommand({"--level-code", LevelPath(30)}).out;
    // Drops the final newline, then swaps one character inside the code. Choosing between A and B
    // makes sure the character really changes.
    std::string damaged = code.substr(0, code.size() - 1);
    damaged[12] = damaged[12] == 'A' ? 'B' : 'A';
    struct Case {
        std::vector<std::string> args;
        // Each of these must occur in the error output; the rest of the wording is free.
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{"--level-code", (dir_ / "missing.json").string()}, {"missing.json", "No such file"}},
        {{"--level-code", dir_.string()}, {"a folder"}},
        {{"--level-code", notJson}, {"broken.json", "does not parse"}},
        {{"--level-code", fourTiles}, {"four.json", "not a multiple of three"}},
        {{"--level-code", elevenFloors}, {"eleven.json", "11 floors"}},
        {{"--rate-level", fourTiles}, {"four.json", "not a multiple of three"}},
        {{"--rate-level", notJson}, {"broken.json"}},
        {{"--level-from-code", damaged}, {"--level-from-code", "check does not match"}},
        {{"--level-from-code", "hello"}, {"not a level code"}},
        {{"--level-code", LevelPath(1), "--rate-level", LevelPath(1)}, {"go alone"}},
        {{"--level-code", LevelPath(1), "--autoplay"}, {"go alone"}},
        {{"--deals", "10"}, {"--deals goes with --rate-level"}},
        {{"--rate-level", LevelPath(1), "--deals", "0"}, {"--deals"}},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so each case needs at least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Ran r = RunCommand(c.args);
        EXPECT_EQ(r.code, 2);
        // A fault writes to the error stream alone; standard output stays empty.
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const std::string& s : c.said) EXPECT_THAT(r.err, HasSubstr(s));
    }
}

}  // namespace
