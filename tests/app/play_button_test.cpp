// The menu's Play button from the moment it appears: every tap the automation reports as
// interactable starts the play screen; none is lost to the button's entrance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_run.h"

using nlohmann::json;

namespace {

std::vector<json> RunScript(const std::vector<json>& commands) {
    std::vector<std::string> lines;
    for (const json& c : commands) lines.push_back(c.dump());
    app::Options o;
    o.seed = 5;
    return app_test::RunScript(lines, o, "fruitstack-play-button");
}

// For each moment, a fresh menu is loaded, `frames` frames run, Play is pressed once and the
// play screen awaited. The menu shows Play 0.75 s in and scales it in over 0.3 s.
TEST(PlayButton, EveryTapWhileItReportsInteractableStartsPlay) {
    std::vector<json> commands = {{{"command", "until"}, {"scene", "Menu"}}};
    std::vector<int> moments;
    for (int frames = 0; frames <= 75; frames += frames < 40 ? 10 : 1) moments.push_back(frames);
    for (int frames : moments) {
        commands.push_back({{"command", "load"}, {"scene", "Menu"}});
        commands.push_back({{"command", "frames"}, {"n", 1 + frames}});  // the load, then frames
        commands.push_back({{"command", "find"}, {"name", "btnPlay"}});
        commands.push_back({{"command", "press"}, {"button", "btnPlay"}});
        commands.push_back({{"command", "until"}, {"scene", "Play"}, {"timeout", 1.5}});
    }
    std::vector<json> r = RunScript(commands);
    ASSERT_EQ(r.size(), 1 + 5 * moments.size());
    ASSERT_TRUE(r[0]["ok"]) << r[0].dump();
    int taken = 0;
    bool seenShowing = false;
    for (size_t i = 0; i < moments.size(); ++i) {
        const json& find = r[1 + 5 * i + 2];
        const json& press = r[1 + 5 * i + 3];
        const json& until = r[1 + 5 * i + 4];
        SCOPED_TRACE("tap " + std::to_string(moments[i]) + " frames into the menu: " + find.dump() +
                     " " + press.dump());
        const bool active = find.value("activeInHierarchy", false);
        const bool interactable = press.value("interactable", false);
        // Hidden until its turn: not reported active (and pressable) before it shows.
        if (moments[i] < 40) {
            EXPECT_FALSE(active);
        }
        if (!active) {
            EXPECT_FALSE(find.value("interactable", false));
        }
        seenShowing |= active && !interactable;
        if (interactable) {
            ++taken;
            EXPECT_TRUE(press["reached"]);
            EXPECT_TRUE(until["ok"]) << "a tap on a button reported interactable was lost";
        } else {
            EXPECT_FALSE(until["ok"]) << "a press reported as not taken started Play";
        }
    }
    EXPECT_GE(taken, 20) << "Play takes presses from early in its entrance";
    EXPECT_TRUE(seenShowing) << "the frame it appears at nothing, it reports it takes no press";
}

}  // namespace
