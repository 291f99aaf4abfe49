// The back key's quit confirmation through the automation protocol: it opens over the menu and
// over a level, holds the game's clock and the board while it is up, closes by the back key or
// "Stay" with the level as it was, and "Quit" ends the run with the store saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/app.h"
#include "app/lib/game_session.h"
#include "app/lib/window_loop.h"
#include "app/script_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class QuitConfirmTest : public app_test::SessionTest {
  protected:
    QuitConfirmTest() : SessionTest("fruitstack-quit") {}
    std::unique_ptr<app::GameSession> Launch() {
        auto s = std::make_unique<app::GameSession>(Headless(), kExe, err);
        EXPECT_TRUE(s->ok()) << err.str();
        return s;
    }
    json State(app::GameSession& s) { return Do(s, {{"command", "state"}})["state"]; }
    void Key(app::GameSession& s, const std::string& key) {
        Do(s, {{"command", "key"}, {"key", key}});
    }
    void ToMenu(app::GameSession& s) {
        Do(s, {{"command", "until"}, {"scene", "Menu"}});
        Wait(s, 1.5);  // the menu's entrance
    }

    /// The confirmation is up with both answers pressable, and the game's clock stands.
    void ExpectUp(app::GameSession& s) {
        EXPECT_EQ(Find(s, "QuitConfirm")["activeInHierarchy"], true);
        Wait(s, 0.6);  // the panel's entrance
        for (const char* b : {"QuitConfirm/btnQuit", "QuitConfirm/btnStay"}) {
            json f = Find(s, b);
            EXPECT_EQ(f["activeInHierarchy"], true) << b;
            EXPECT_EQ(f["interactable"], true) << b;
        }
        EXPECT_EQ(State(s)["timeScale"], 0.0);
    }
    /// Closed by `way` ("Escape", "Backspace" or "btnStay"): gone, and the clock runs again.
    void CloseBy(app::GameSession& s, const std::string& way) {
        if (way == "btnStay")
            EXPECT_EQ(Do(s, {{"command", "press"}, {"button", "QuitConfirm/btnStay"}})["reached"],
                      true);
        else
            Key(s, way);
        Wait(s, 1.0);
        EXPECT_EQ(Find(s, "QuitConfirm")["activeInHierarchy"], false) << way;
        EXPECT_EQ(State(s)["timeScale"], 1.0) << way;
    }
};

TEST_F(QuitConfirmTest, OnTheMenuTheBackKeyAsksAndEachWayOfStayingClosesIt) {
    auto s = Launch();
    ToMenu(*s);
    EXPECT_EQ(Find(*s, "QuitConfirm")["found"], false);  // built when first asked
    struct Case {
        const char* open;
        const char* close;
    };
    // One session: the confirmation opens again after each way of closing it.
    for (const Case& c :
         {Case{"Escape", "Escape"}, Case{"Backspace", "btnStay"}, Case{"Escape", "Backspace"}}) {
        SCOPED_TRACE(std::string(c.open) + " then " + c.close);
        Key(*s, c.open);
        ExpectUp(*s);
        // What lies below takes no press while the question is up.
        EXPECT_EQ(Do(*s, {{"command", "press"}, {"button", "btnPlay"}})["reached"], false);
        Wait(*s, 1.0);
        EXPECT_EQ(State(*s)["scene"], "Menu");
        CloseBy(*s, c.close);
    }
    // The menu works as before.
    Do(*s, {{"command", "press"}, {"button", "btnPlay"}});
    Do(*s, {{"command", "until"}, {"gameState", "PLAYING"}});
}

TEST_F(QuitConfirmTest, OnThePlayScreenTheLevelWaitsBehindTheQuestion) {
    auto s = Launch();
    ToMenu(*s);
    Do(*s, {{"command", "press"}, {"button", "btnPlay"}});
    Do(*s, {{"command", "until"}, {"gameState", "PLAYING"}});
    json before = State(*s);
    ASSERT_EQ(before["level"], 1);
    std::string tile;
    for (const auto& t : before["board"]["tiles"])
        if (t["touchable"] == true) tile = t["name"];
    ASSERT_FALSE(tile.empty());

    for (const char* close : {"Escape", "btnStay"}) {
        SCOPED_TRACE(close);
        Key(*s, "Escape");
        ExpectUp(*s);
        // A tap on a tile the board would take goes to the question's dimmer.
        Do(*s, {{"command", "tap"}, {"tile", tile}});
        Wait(*s, 1.0);
        json up = State(*s);
        EXPECT_TRUE(up["board"]["tray"].empty());
        EXPECT_EQ(up["board"]["tiles"].size(), before["board"]["tiles"].size());
        CloseBy(*s, close);
        json after = State(*s);
        EXPECT_EQ(after["scene"], "Play");
        EXPECT_EQ(after["level"], 1);
        EXPECT_EQ(after["gameState"], "PLAYING");
    }
    // The same tap now lands: the level was kept as it was.
    Do(*s, {{"command", "tap"}, {"tile", tile}});
    Wait(*s, 1.0);
    EXPECT_EQ(State(*s)["board"]["tray"].size(), 1u);
}

TEST_F(QuitConfirmTest, AQuestionLeftUpWhenItsSceneGoesGivesTheClockBack) {
    auto s = Launch();
    ToMenu(*s);
    Key(*s, "Escape");
    ExpectUp(*s);
    Do(*s, {{"command", "load"}, {"scene", "Menu"}});
    Wait(*s, 1.5);
    EXPECT_EQ(State(*s)["timeScale"], 1.0);
    // The new screen asks with a confirmation of its own.
    EXPECT_EQ(Find(*s, "QuitConfirm")["found"], false);
    Key(*s, "Escape");
    ExpectUp(*s);
    CloseBy(*s, "btnStay");
}

TEST_F(QuitConfirmTest, QuitEndsTheRunWithExitZeroAndTheStoreSaved) {
    auto run = [&](const std::vector<std::string>& lines, std::vector<json>& replies) {
        fs::path script = dir / "script.jsonl";
        {
            std::ofstream f(script);
            for (const auto& l : lines) f << l << "\n";
        }
        app::Options o = Headless();
        o.script = script.string();
        std::ostringstream out, runErr;
        const int code = app::Run(o, kExe, out, runErr);
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line));
        return code;
    };
    std::vector<json> replies;
    const int code =
        run({R"({"command":"until","scene":"Menu"})", R"({"command":"wait","seconds":1.5})",
             // A player's change: the sound switched off in the settings.
             R"({"command":"press","button":"btnSetting"})",
             R"({"command":"until","active":"SettingPopup/btnSound"})",
             R"({"command":"wait","seconds":1})",
             R"({"command":"press","button":"SettingPopup/btnSound"})",
             R"({"command":"wait","seconds":0.5})", R"({"command":"key","key":"Escape"})",
             R"({"command":"until","active":"QuitConfirm/btnQuit"})",
             R"({"command":"wait","seconds":0.6})", R"({"command":"press","button":"btnQuit"})",
             R"({"command":"wait","seconds":1})",
             // Never runs: the program has ended.
             R"({"command":"state"})"},
            replies);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(replies.size(), 12u);
    for (const auto& r : replies) EXPECT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(replies[5]["reached"], true);   // the sound switch
    EXPECT_EQ(replies[10]["reached"], true);  // Quit

    // The next start finds what the run saved.
    std::vector<json> next;
    EXPECT_EQ(run({R"({"command":"prefs"})"}, next), 0);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["prefs"]["sound"], 0) << next[0].dump();
}

#ifdef FRUITSTACK_HAVE_SDL
TEST_F(QuitConfirmTest, InTheWindowQuitEndsTheLoopAsClosingTheWindowDoes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::Options o = Headless();
    o.headless = false;
    app::GameSession s(o, kExe, err, app::Presentation::Window);
    ASSERT_TRUE(s.ok()) << err.str();
    auto* platform = static_cast<eng::SdlPlatform*>(s.platform());
    ASSERT_NE(platform, nullptr);
    ToMenu(s);
    Key(s, "Escape");
    ExpectUp(s);
    EXPECT_FALSE(platform->QuitRequested());
    Do(s, {{"command", "press"}, {"button", "QuitConfirm/btnQuit"}});
    Wait(s, 1.0);
    EXPECT_TRUE(platform->QuitRequested());
    // The window's loop ends at once, as it does when the window is closed.
    app::WindowLoopOptions w;
    w.runSeconds = 30;
    app::FrameStats stats;
    std::ostringstream out;
    EXPECT_EQ(app::RunWindowLoop(s.runner().runtime(), *platform, w, out, err, &stats), 0);
    EXPECT_EQ(stats.frames, 0);
}
#endif

}  // namespace
