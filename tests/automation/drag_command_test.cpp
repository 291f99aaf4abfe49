// The automation's `drag` command: a finger put down, moved along a path and lifted, through the
// platform's input, drags the menu's level list; a path it cannot follow is refused with
// nothing pressed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "automation/object_lookup.h"
#include "automation/script_runner.h"
#include "engine/ui/scroll_rect.h"
#include "scenes/menu_fixture.h"
#include "state/config.h"

using nlohmann::json;

namespace {

// How far the list has been scrolled down from its top, canvas units.
float Scrolled(const eng::ScrollRect* s) {
    return s->ContentBounds().yMax() - s->ViewBounds().yMax();
}

class DragOnTheLevelList : public MenuFixture {};

TEST_F(DragOnTheLevelList, AFingerMovedUpTheListScrollsItAndABadPathIsRefused) {
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    automation::ScriptRunner script(runner, {});
    eng::GameObject* view = FindInScene("scrollView");
    ASSERT_NE(view, nullptr);
    auto* scroll = view->GetComponent<eng::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const eng::Vec2 at = automation::ToWindow(eng::EventSystem::ScreenCenter(view));

    struct Bad {
        json command;
        const char* says;
    };
    for (const Bad& bad : {
             Bad{{{"command", "drag"}}, "needs a \"path\""},
             Bad{{{"command", "drag"}, {"path", json::array({"scrollView"})}}, "needs a \"path\""},
             Bad{{{"command", "drag"}, {"path", {"scrollView", "noSuchThing"}}}, "noSuchThing"},
             Bad{{{"command", "drag"}, {"path", {"scrollView", json::array({1, "2"})}}},
                 "[1,\"2\"]"},
         }) {
        SCOPED_TRACE(bad.command.dump());
        json r = script.Execute(bad.command);
        EXPECT_EQ(r["ok"], false);
        EXPECT_NE(r.value("error", std::string()).find(bad.says), std::string::npos) << r.dump();
    }
    Step(1);
    EXPECT_NEAR(Scrolled(scroll), 0, 0.01f);
    EXPECT_TRUE(FindInScene("LevelPopup")->activeInHierarchy());

    // Upward in window pixels (y grows down): the content follows the finger up.
    json path = json::array();
    for (int i = 0; i <= 6; ++i) path.push_back({at.x, at.y - 60.0f * float(i)});
    json r = script.Execute({{"command", "drag"}, {"path", path}});
    ASSERT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(r["frames"], 8);
    EXPECT_GT(Scrolled(scroll), 100);
    // A drag is not a tap on the cell it began on: the list stays open and no level is chosen.
    Step(1);
    EXPECT_TRUE(FindInScene("LevelPopup")->activeInHierarchy());
    EXPECT_FALSE(Config::isSelectLevel);
}

}  // namespace
