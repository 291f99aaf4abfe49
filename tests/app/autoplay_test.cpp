// The autoplay bot through the real headless game: a fresh install played from level 1, its
// lines and summary, the progress it leaves in the save; the --levels range; a level that never
// starts, caught by the watchdog; a damaged level file reported without stopping the run; the
// tutorial levels with an ad banner up on every channel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/game_session.h"
#include "app/lib/options.h"
#include "automation/autoplay.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/headless_audio.h"
#include "engine/prefs/prefs.h"
#include "sound/sound_manager.h"

namespace fs = std::filesystem;

namespace {

class Autoplay : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string id = std::to_string(::getpid());
        data = fs::temp_directory_path() / ("fruitstack-autoplay-test-" + id);
        overlay = fs::temp_directory_path() / ("fruitstack-autoplay-overlay-" + id);
        fs::remove_all(data);
        fs::remove_all(overlay);
    }
    void TearDown() override {
        fs::remove_all(data);
        fs::remove_all(overlay);
    }

    /// Writes a level file into the overlay folder, replacing the game's own.
    void OverlayLevel(int level, const std::string& text) {
        fs::create_directories(overlay / "NewLevel");
        std::ofstream(overlay / "NewLevel" / ("Level" + std::to_string(level) + ".json")) << text;
    }

    /// Runs the bot in-process on a session over the test's folders.
    int Run(int first, int last, double watchdog = 30,
            automation::BotHelpers helpers = automation::BotHelpers::Own) {
        app::Options o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = data.string();
        if (fs::exists(overlay)) o.assetsOverlay = overlay.string();
        o.channel = channel;
        o.sdk = sdk;
        app::GameSession session(o, FRUITSTACK_SOURCE_ASSETS "/../build/x", err);
        EXPECT_TRUE(session.ok()) << err.str();
        automation::AutoplayOptions a;
        a.first = first;
        a.last = last;
        a.watchdogSeconds = watchdog;
        a.helpers = helpers;
        automation::Autoplay bot(session.script(), session.runner(), a);
        int code = bot.Run(out, err);
        reports = bot.reports();
        soundsKept = SoundManager::TakePlayedNames().size();
        if (eng::HeadlessAudio* audio = eng::Audio::headless())
            audioEventsKept = audio->events().size();
        currLevel = eng::Prefs::GetInt("CURR_LEVEL", 0);
        coins = eng::Prefs::GetInt("coin", 100);
        return code;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    fs::path data, overlay;
    std::string channel;       // the ad channel; empty: the settings asset's (no ads)
    std::string sdk = "none";  // the stand-in for the native ad SDK
    std::ostringstream out, err;
    std::vector<automation::LevelReport> reports;
    int currLevel = 0;
    int coins = 0;
    size_t soundsKept = 0, audioEventsKept = 0;  // what the game still held for a script to read
};

using Result = automation::LevelReport::Result;

/// A level few deals of which can be cleared without helpers: six full floors, each half a cell
/// off the one below, dealt from twenty kinds.
std::string HardLevel() {
    std::string floors;
    for (int f = 0; f < 6; ++f) {
        const int size = f % 2 ? 5 : 6;
        const char* offset = f % 2 ? "0.6" : "0";
        std::string rows;
        for (int r = 0; r < size; ++r) rows += (r ? ", \"" : "\"") + std::string(size, '#') + "\"";
        floors += std::string(f ? ", " : "") + "{\"offset\": [" + offset + ", " + offset +
                  "], \"origin\": [" + std::to_string(-size / 2) + ", " +
                  std::to_string(-size / 2) + "], \"rows\": [" + rows + "]}";
    }
    std::string kinds;
    for (int k = 1; k <= 20; ++k) kinds += (k > 1 ? ", " : "") + std::to_string(k);
    return "{\"kinds\": [" + kinds + "], \"floors\": [" + floors + "]}";
}

}  // namespace

TEST_F(Autoplay, PlaysTheFirstLevelsOfAFreshInstallAndAdvancesTheSave) {
    ASSERT_EQ(Run(1, 3), 0) << err.str() << out.str();
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u) << out.str();
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(lines[size_t(level - 1)].rfind("level " + std::to_string(level) + ": ", 0), 0u)
            << lines[size_t(level - 1)];
    EXPECT_EQ(lines[3].rfind("autoplay: 3 levels, ", 0), 0u) << lines[3];

    // Level 1 goes through its guide to a win: every tile of its board was tapped.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].result, Result::Won) << lines[0];
    EXPECT_EQ(reports[0].taps % 3, 0);
    EXPECT_GE(reports[0].taps, 15);  // its 12 cells and the guide's triple
    EXPECT_GE(reports[0].stars, 1);
    EXPECT_GT(reports[0].seconds, 1.0);  // the board's entrance alone takes more than 1 s
    EXPECT_TRUE(reports[0].modelFits);
    EXPECT_EQ(reports[0].modelMisses, 0);
    // Level 3 shows the hint button's tutorial: the bot has to press it.
    EXPECT_GE(reports[2].suggest, 1) << lines[2];
    // Nobody reads the sounds played during a run: the bot lets them go after each level,
    // so a thousand levels do not keep the latest thousands of them.
    EXPECT_EQ(soundsKept, 0u);
    EXPECT_EQ(audioEventsKept, 0u);

    // The save moved on past every level won in a row from level 1.
    int wonInARow = 0;
    while (wonInARow < 3 && reports[size_t(wonInARow)].result == Result::Won) ++wonInARow;
    EXPECT_EQ(currLevel, 1 + wonInARow);
    EXPECT_NE(lines[0].find(" taps, helpers "), std::string::npos) << lines[0];
}

TEST_F(Autoplay, TheSpinOfferAtTheStartOfLevelFiveIsClosedAndTheLevelPlayed) {
    // A new install's first start of level 5 opens the lucky spin over the board.
    ASSERT_EQ(Run(5, 5), 0) << err.str() << out.str();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].result == Result::Won || reports[0].result == Result::Lost) << out.str();
    EXPECT_GT(reports[0].taps, 0) << out.str();
}

TEST_F(Autoplay, WithoutHelpersAHardLevelIsLostAndTheNextLevelIsPlayedAfterIt) {
    OverlayLevel(2, HardLevel());
    EXPECT_EQ(Run(2, 3, 30, automation::BotHelpers::None), 0) << err.str() << out.str();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].result, Result::Lost) << out.str();
    EXPECT_EQ(reports[0].revive, "no");
    EXPECT_EQ(reports[0].helpers(), 0);
    EXPECT_NE(Lines()[0].find("level 2: lost, 0 stars, "), std::string::npos) << out.str();
    // The lose popup's way out leads into level 3, which is played like any other.
    EXPECT_EQ(reports[1].level, 3);
    EXPECT_TRUE(reports[1].result == Result::Won || reports[1].result == Result::Lost) << out.str();
}

TEST_F(Autoplay, AfterALossTheBotRevivesOnceForCoins) {
    OverlayLevel(2, HardLevel());
    EXPECT_EQ(Run(2, 3), 0) << err.str() << out.str();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].revive, "coins") << out.str();
    EXPECT_EQ(reports[1].revive, "no") << out.str();  // 100 coins were all a new player had
    // A new install's 100 coins, less the revive, plus each win's plain reward by its stars.
    int expected = 100 - 100;
    for (const auto& r : reports)
        if (r.result == Result::Won)
            expected += r.stars == 3 ? 5 : r.stars == 2 ? 3 : r.stars == 1 ? 2 : 0;
    EXPECT_EQ(coins, expected) << out.str();
}

// With coins for many revives, the one revive a level allows is still taken once: the second
// loss of the level goes out through restart.
TEST_F(Autoplay, ARevivedLevelLostAgainIsNotRevivedTwice) {
    OverlayLevel(2, HardLevel());
    ASSERT_TRUE(eng::Prefs::Open(data));
    eng::Prefs::SetInt("coin", 1000);
    eng::Prefs::Close();
    eng::Prefs::Reset();
    EXPECT_EQ(Run(2, 2), 0) << err.str() << out.str();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, Result::Lost) << out.str();
    EXPECT_EQ(reports[0].revive, "coins") << out.str();
    EXPECT_EQ(coins, 1000 - 100) << out.str();
}

TEST_F(Autoplay, ALevelThatNeverStartsIsReportedByTheWatchdogAndTheRunGoesOn) {
    // Four cells: not a multiple of three, so the board builds nothing and play never starts.
    OverlayLevel(2, R"({"kinds": [1, 2], "floors": [{"offset": [0, 0], "origin": [0, 0],
                        "rows": ["####"]}]})");
    EXPECT_EQ(Run(2, 3, 3), 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].result, Result::Stuck);
    EXPECT_NE(reports[0].note.find("no progress for 3 s"), std::string::npos) << reports[0].note;
    EXPECT_NE(err.str().find("autoplay: level 2: no progress"), std::string::npos) << err.str();
    // The next level is entered from the menu and played as usual.
    EXPECT_EQ(reports[1].level, 3);
    EXPECT_NE(reports[1].result, Result::Stuck) << out.str();
    EXPECT_NE(reports[1].result, Result::Fault) << out.str();
}

TEST_F(Autoplay, ADamagedLevelFileIsAFaultNamingTheFileAndTheRunGoesOn) {
    OverlayLevel(1, "{\"kinds\": [1, 2,");
    EXPECT_EQ(Run(1, 2), 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].result, Result::Fault);
    EXPECT_NE(reports[0].note.find("Level1.json"), std::string::npos) << reports[0].note;
    EXPECT_NE(Lines().front().find("level 1: fault, "), std::string::npos) << out.str();
    EXPECT_EQ(reports[1].level, 2);
    EXPECT_NE(reports[1].result, Result::Fault) << out.str();
}

TEST_F(Autoplay, WithABannerOnEveryAdChannelTheTutorialLevelsAreFinished) {
    // The simulated SDK keeps its banner along the bottom of the screen, where the helper
    // panel sits; levels 3 and 4 wait for a press on suggest and shuffle. Every channel ships a
    // banner placement, each of its own kind.
    for (const char* name : {"OPPO", "VIVO", "XIAOMI", "HUAWEI", "TOPON", "P_233", "P_4399"}) {
        SCOPED_TRACE(name);
        fs::remove_all(data);
        out.str("");
        err.str("");
        channel = name;
        sdk = "sim";
        EXPECT_EQ(Run(1, 6), 0) << err.str() << out.str();
        ASSERT_EQ(reports.size(), 6u) << out.str();
        for (const auto& r : reports) {
            EXPECT_TRUE(r.result == Result::Won || r.result == Result::Lost)
                << "level " << r.level << ": " << r.note;
        }
        EXPECT_GE(reports[2].suggest, 1) << out.str();
        EXPECT_GE(reports[3].shuffle, 1) << out.str();
    }
}

TEST(AutoplayLevels, RangesAndTheirErrors) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    };
    const Case cases[] = {
        {"1-30", true, 1, 30},  {"7", true, 7, 7},      {"1-1000", true, 1, 1000},
        {"0-3", false, 0, 0},   {"5-2", false, 0, 0},   {"1-1001", false, 0, 0},
        {"", false, 0, 0},      {"a-b", false, 0, 0},   {"3-", false, 0, 0},
        {"1-2-3", false, 0, 0}, {"1 - 3", false, 0, 0}, {"-4", false, 0, 0},
    };
    for (const Case& c : cases) {
        int first = -1, last = -1;
        std::string error;
        EXPECT_EQ(automation::ParseLevelRange(c.text, 1000, first, last, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        } else {
            EXPECT_NE(error.find("--levels wants A-B"), std::string::npos) << c.text;
        }
    }
}

TEST(AutoplayLevels, TheCommandLineTakesTheRangeOrRefusesIt) {
    app::Options o;
    auto r = app::ParseCommandLine({"fruitstack", "--headless", "--autoplay", "--levels", "4-9",
                                    "--helpers", "none", "--watchdog", "12"},
                                   o);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levelFirst, 4);
    EXPECT_EQ(o.levelLast, 9);
    EXPECT_EQ(o.botHelpers, "none");
    EXPECT_DOUBLE_EQ(o.watchdog, 12);

    const std::vector<std::vector<std::string>> bad = {
        {"fruitstack", "--autoplay", "--levels", "9-4"},
        {"fruitstack", "--autoplay", "--levels", "1-2000"},
        {"fruitstack", "--autoplay", "--helpers", "some"},
        {"fruitstack", "--autoplay", "--watchdog", "0"},
        {"fruitstack", "--autoplay", "--script", "x.jsonl"},
        {"fruitstack", "--headless", "--levels", "1-5"},
    };
    for (const auto& args : bad) {
        app::Options b;
        auto e = app::ParseCommandLine(args, b);
        EXPECT_FALSE(e.run) << args.back();
        EXPECT_EQ(e.exitCode, 2) << args.back();
        EXPECT_NE(e.message.find("fruitstack: "), std::string::npos) << e.message;
    }
}
