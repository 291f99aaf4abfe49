// The whole loop through the automation protocol, as QA plays it: the menu's level list into
// level 3, a win and its plain reward, the next level, a loss, a revive for coins, a pause and
// the resume. Every step is a protocol command whose reply is checked; a small bot picks the
// tiles from the state dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/game_session.h"
#include "automation/bot.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class FullLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("fruitstack-loop-" + std::to_string(::getpid()));
        fs::remove_all(data);
        app::Options o;
        o.headless = true;
        o.seed = 5;
        o.dataDir = data.string();
        session =
            std::make_unique<app::GameSession>(o, FRUITSTACK_SOURCE_ASSETS "/../build/x", err);
        ASSERT_TRUE(session->ok()) << err.str();
    }
    void TearDown() override {
        session.reset();
        fs::remove_all(data);
        if (HasFailure()) std::cout << transcript.str();
    }

    json Do(const json& command) {
        json reply = session->script().Execute(command);
        transcript << command.dump() << "\n  -> " << reply.dump().substr(0, 400) << "\n";
        EXPECT_EQ(reply["ok"], true) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    json State() { return Do({{"command", "state"}})["state"]; }
    json Prefs() { return Do({{"command", "prefs"}})["prefs"]; }
    /// Presses the button once it has popped in, then lets its press animation play out (the
    /// handlers run at its end).
    void Press(const std::string& path) {
        Do({{"command", "until"}, {"active", path}});
        Do({{"command", "wait"}, {"seconds", 0.5}});
        EXPECT_EQ(Do({{"command", "press"}, {"button", path}})["reached"], true) << path;
        Do({{"command", "wait"}, {"seconds", 0.5}});
    }
    /// Taps tiles chosen by `pick` until `done` holds for the board (at most `steps` taps).
    template <class Pick, class Done>
    void Play(Pick pick, Done done, int steps) {
        for (int i = 0; i < steps; ++i) {
            json board = State()["board"];
            if (done(board)) return;
            const std::string tile = pick(board);
            ASSERT_FALSE(tile.empty()) << "no tile to tap";
            Do({{"command", "tap"}, {"tile", tile}});
            Do({{"command", "wait"}, {"seconds", 0.4}});
        }
    }

    fs::path data;
    std::ostringstream err, transcript;
    std::unique_ptr<app::GameSession> session;
};

}  // namespace

TEST_F(FullLoop, LevelListWinNextLevelLoseReviveForCoinsPauseAndResume) {
    // A player who has reached level 3 with the 100 coins of a new install.
    Do({{"command", "setpref"}, {"key", "CURR_LEVEL"}, {"int", 3}});
    Do({{"command", "load"}, {"scene", "LoadScene"}});
    Do({{"command", "until"}, {"scene", "LoadScene"}});
    Do({{"command", "until"}, {"scene", "Menu"}});
    Do({{"command", "wait"}, {"seconds", 1.5}});  // the menu's entrance
    EXPECT_EQ(Do({{"command", "find"}, {"name", "txtLevel"}})["text"], "Level:3");

    // The level list: level 3 is open, level 4 is locked.
    Press("btnLevel");
    Do({{"command", "wait"}, {"seconds", 1.0}});
    EXPECT_EQ(Do({{"command", "find"}, {"name", "LevelPopup/txtCounStar"}})["text"], "0/3000");
    Press("LevelPopup/ItemLevel_3/btnLevel");
    Do({{"command", "until"}, {"gameState", "PLAYING"}});
    json s = State();
    EXPECT_EQ(s["scene"], "Play");
    EXPECT_EQ(s["level"], 3);

    // Level 3 teaches the hint button first: the board answers once it has been pressed.
    Do({{"command", "until"}, {"active", "tut3Obj"}});
    Press("btnSuggest");
    Do({{"command", "wait"}, {"seconds", 1.0}});

    // Win level 3 and take the plain reward.
    Play(
        automation::PickTileToClear, [](const json& b) { return b["tiles"].empty(); }, 300);
    Do({{"command", "until"}, {"gameState", "WIN"}});
    Press("WinPopup2/btnClaim");
    const int coinsAfterWin = State()["config"]["currCoin"];
    json prefs = Prefs();
    // The level's best and the chest both grow by the stars won (a first result for level 3).
    const int chest = prefs["chest_countStar"];
    EXPECT_GE(chest, 1);
    EXPECT_EQ(prefs["levelStar"], "[\"3_" + std::to_string(chest) + "\"]");
    EXPECT_EQ(coinsAfterWin, 100 + (chest == 3 ? 5 : chest == 2 ? 3 : 2));
    EXPECT_EQ(prefs["coin"], coinsAfterWin);
    EXPECT_EQ(prefs["CURR_LEVEL"], 4);

    // Next level: level 4.
    Press("WinPopup2/btnNextLevel");
    Do({{"command", "until"}, {"gameState", "PLAYING"}});
    s = State();
    EXPECT_EQ(s["level"], 4);
    EXPECT_EQ(s["config"]["currLevel"], 4);

    // Level 4 teaches the shuffle button the same way.
    Do({{"command", "until"}, {"active", "tut4Obj"}});
    Press("btnShuffle");
    Do({{"command", "wait"}, {"seconds", 1.0}});

    // Lose it, then revive for 100 coins: the tray empties back onto the board.
    Play(
        automation::PickTileToFill, [](const json& b) { return b["tray"].size() >= 7; }, 7);
    Do({{"command", "until"}, {"gameState", "LOSE"}, {"timeout", 3}});
    Press("LosePopup2/btnContinue_Coin");
    Do({{"command", "until"}, {"gameState", "PLAYING"}});
    Do({{"command", "wait"}, {"seconds", 1.0}});  // the tray's tiles fly back
    s = State();
    EXPECT_EQ(s["config"]["currCoin"], coinsAfterWin - 100);
    EXPECT_EQ(Prefs()["coin"], coinsAfterWin - 100);
    EXPECT_TRUE(s["board"]["tray"].empty());
    Do({{"command", "frames"}, {"n", 60}});
    EXPECT_EQ(Do({{"command", "find"}, {"name", "LosePopup2"}})["activeInHierarchy"], false);

    // Pause and resume.
    Press("btnPause");
    EXPECT_EQ(State()["gameState"], "PAUSE");
    Do({{"command", "wait"}, {"seconds", 1.0}});  // the panel's entrance; it is locked meanwhile
    Press("PausePopup2/btnClose");
    Do({{"command", "until"}, {"gameState", "PLAYING"}});
    EXPECT_EQ(Do({{"command", "find"}, {"name", "PausePopup2"}})["activeInHierarchy"], false);
    EXPECT_EQ(State()["level"], 4);
}
