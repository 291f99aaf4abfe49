// Playing through the automation protocol from a fresh data folder, as QA does: level 1 to a win
// through its guide, then level 2 to a loss reported to the lose popup. Each step is a protocol
// command whose reply is checked; a small bot chooses the tiles from the state dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/game_session.h"
#include "automation/bot.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PlayThrough : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("fruitstack-play-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    std::unique_ptr<app::GameSession> Launch() {
        app::Options o;
        o.headless = true;
        o.seed = 11;
        o.dataDir = data.string();
        auto s = std::make_unique<app::GameSession>(o, FRUITSTACK_SOURCE_ASSETS "/../build/x", err);
        EXPECT_TRUE(s->ok()) << err.str();
        return s;
    }
    json Do(app::GameSession& s, const json& command) {
        json reply = s.script().Execute(command);
        transcript << command.dump() << "\n  -> " << reply.dump().substr(0, 300) << "\n";
        EXPECT_EQ(reply["ok"], true) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    json Board(app::GameSession& s) { return Do(s, {{"command", "state"}})["state"]["board"]; }

    /// Launch → menu → play, until the board accepts taps.
    void StartLevel(app::GameSession& s, int expectedLevel) {
        Do(s, {{"command", "until"}, {"scene", "Menu"}});
        Do(s, {{"command", "wait"}, {"seconds", 1.5}});  // the menu's entrance
        Do(s, {{"command", "press"}, {"button", "btnPlay"}});
        Do(s, {{"command", "until"}, {"gameState", "PLAYING"}});
        EXPECT_EQ(Do(s, {{"command", "state"}})["state"]["level"], expectedLevel);
    }

    static std::string PickToWin(const json& board) { return automation::PickTileToClear(board); }
    static std::string PickToLose(const json& board) { return automation::PickTileToFill(board); }

    fs::path data;
    std::ostringstream err, transcript;
};

}  // namespace

TEST_F(PlayThrough, LevelOneToAWinThroughItsGuideThenLevelTwoToALoss) {
    {
        auto s = Launch();
        StartLevel(*s, 1);
        // The guide: only the three guided tiles react, and the hand points at them.
        json board = Board(*s);
        int guided = 0;
        for (const auto& t : board["tiles"]) guided += t["layer"] == "Tut";
        EXPECT_EQ(guided, 3);
        for (int step = 0; step < 200; ++step) {
            board = Board(*s);
            if (board["tiles"].empty()) break;
            std::string tile = PickToWin(board);
            ASSERT_FALSE(tile.empty()) << "no tile to tap\n" << transcript.str();
            Do(*s, {{"command", "tap"}, {"tile", tile}});
            Do(*s, {{"command", "wait"}, {"seconds", 0.4}});
        }
        EXPECT_TRUE(Board(*s)["tiles"].empty()) << transcript.str();
        Do(*s, {{"command", "until"}, {"gameState", "WIN"}});
        Do(*s, {{"command", "until"}, {"active", "WinPopup2"}});
        json prefs = Do(*s, {{"command", "prefs"}})["prefs"];
        EXPECT_EQ(prefs["CURR_LEVEL"], 2);
        EXPECT_EQ(prefs["tut_1"], 1);
        json sounds = Do(*s, {{"command", "sounds"}})["sounds"];
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "blockClear"), sounds.end());
    }
    {
        // The same data folder: the next launch plays level 2.
        auto s = Launch();
        StartLevel(*s, 2);
        for (int step = 0; step < 7; ++step) {
            std::string tile = PickToLose(Board(*s));
            ASSERT_FALSE(tile.empty()) << transcript.str();
            Do(*s, {{"command", "tap"}, {"tile", tile}});
            Do(*s, {{"command", "wait"}, {"seconds", 0.4}});
        }
        EXPECT_EQ(Board(*s)["tray"].size(), 7u);
        Do(*s, {{"command", "until"}, {"gameState", "LOSE"}, {"timeout", 3}});
        Do(*s, {{"command", "until"}, {"active", "LosePopup2"}});
        EXPECT_EQ(Board(*s)["isOver"], true);
    }
    // Every step and its reply, for whoever reads a failure.
    if (HasFailure()) std::cout << transcript.str();
}
