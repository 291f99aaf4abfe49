// `--play-code`: the game starts as usual and, once the loading scene is done, plays the code's
// level in test mode; leaving it finds the store as it was. A code that is not a level's is
// refused on the command line with the decoder's reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/options.h"
#include "app/script_run.h"
#include "core/level_code.h"
#include "core/level_file.h"

using nlohmann::json;

namespace {

/// The share code of the 21-tile, seven-kind test level.
std::string TestCode() {
    const std::string path = FRUITSTACK_TEST_FIXTURES "/flow/NewLevel/Level6.json";
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<LevelFile> level = ParseLevelText(text, path);
    EXPECT_TRUE(level);
    std::optional<std::string> code = level ? level_code::Encode(*level) : std::nullopt;
    EXPECT_TRUE(code);
    return code.value_or("");
}

TEST(PlayCode, StartsInTheLevelAfterTheLoadingSceneAndLeavesTheStoreAsItWas) {
    std::vector<json> commands = {
        {{"command", "state"}},
        {{"command", "setpref"}, {"key", "coin"}, {"int", 555}},
        {{"command", "prefs"}},
        {{"command", "until"}, {"gameState", "PLAYING"}},
        {{"command", "state"}},
        {{"command", "find"}, {"name", "txtLevel"}},
        {{"command", "prefs"}},
        {{"command", "wait"}, {"seconds", 1}},
        {{"command", "press"}, {"button", "btnPause"}},
        {{"command", "wait"}, {"seconds", 1.2}},
        {{"command", "press"}, {"button", "PausePopup2/btnHome"}},
        {{"command", "until"}, {"scene", "SharedLevel"}},
        {{"command", "prefs"}},
    };
    std::vector<std::string> lines;
    for (const json& c : commands) lines.push_back(c.dump());
    app::Options o;
    o.seed = 3;
    o.playCode = TestCode();
    const std::vector<json> r = app_test::RunScript(lines, o, "fruitstack-play-code");
    ASSERT_EQ(r.size(), commands.size());
    for (size_t i = 0; i < r.size(); ++i)
        ASSERT_TRUE(r[i]["ok"]) << commands[i].dump() << " -> " << r[i].dump();

    // The first frames are the loading scene's, as on any start.
    EXPECT_NE(r[0]["state"]["scene"], "Play");
    const json& play = r[4]["state"];
    EXPECT_EQ(play["scene"], "Play");
    EXPECT_EQ(play["board"]["tiles"].size(), 21u);
    EXPECT_EQ(r[5]["text"], "Playtest");
    // Inside: a new player's store, without the coins set before.
    EXPECT_FALSE(r[6]["prefs"].contains("coin")) << r[6].dump();
    // Afterwards: the store exactly as before the playtest.
    EXPECT_EQ(r[12]["prefs"], r[2]["prefs"]);
    EXPECT_EQ(r[12]["prefs"]["coin"], 555);
}

TEST(PlayCode, ACodeThatIsNotALevelsIsRefusedWithTheDecodersReason) {
    const std::string good = TestCode();
    std::string damaged = good;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    const std::vector<std::string> bad = {"hello", "FS9" + good.substr(3), damaged, good + "!"};
    for (const std::string& code : bad) {
        std::string reason;
        ASSERT_FALSE(level_code::Decode(code, &reason)) << code;
        app::Options o;
        const app::ParseResult r = app::ParseCommandLine({"fruitstack", "--play-code", code}, o);
        EXPECT_FALSE(r.run) << code;
        EXPECT_EQ(r.exitCode, 2) << code;
        EXPECT_NE(r.message.find(reason), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("--play-code"), std::string::npos) << r.message;
    }
    app::Options o;
    const app::ParseResult both =
        app::ParseCommandLine({"fruitstack", "--autoplay", "--play-code", good}, o);
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(app::ParseCommandLine({"fruitstack", "--play-code", good}, o).run);
    EXPECT_EQ(o.playCode, good);
}

}  // namespace
