// Finding objects by name and by path for the automation protocol: later names of a path are
// looked up among all the descendants of the object before them, and active objects win.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "automation/object_lookup.h"
#include "automation/script_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using nlohmann::json;
using namespace eng;

namespace {

// Canvas
//   WinPopup2 (inactive: a stale copy, earlier in the tree)
//     btnNextLevel                               "staleNext"
//   WinPopup2
//     objPanel
//       oldPanel (inactive)
//         btnReplay                              "hiddenReplay"
//       actionPanel
//         btnNextLevel                           "next"
//         btnReplay                              "replay"
//     btnClose
//       btnHome (inactive)                       "homeA"
//       btnHome (inactive)                       "homeB"
struct ObjectLookupTest : ::testing::Test {
    HeadlessRunner runner;
    std::map<std::string, GameObject*> objects;

    GameObject* Add(const std::string& name, GameObject* parent, const char* label = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        go->rectTransform()->sizeDelta = {200, 100};
        if (label) objects[label] = go;
        return go;
    }

    void SetUp() override {
        SceneManager::Register("Lookup", [this] {
            GameObject* canvas = GameObject::CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* stale = Add("WinPopup2", canvas);
            Add("btnNextLevel", stale, "staleNext");
            stale->SetActive(false);
            GameObject* popup = Add("WinPopup2", canvas, "popup");
            GameObject* panel = Add("objPanel", popup);
            GameObject* old = Add("oldPanel", panel);
            Add("btnReplay", old, "hiddenReplay");
            old->SetActive(false);
            GameObject* actions = Add("actionPanel", panel);
            GameObject* next = Add("btnNextLevel", actions, "next");
            next->AddComponent<Image>();
            next->AddComponent<Button>();
            Add("btnReplay", actions, "replay");
            GameObject* close = Add("btnClose", popup);
            Add("btnHome", close, "homeA")->SetActive(false);
            Add("btnHome", close, "homeB")->SetActive(false);
        });
        runner.Boot("Lookup");
    }
};

struct LookupCase {
    const char* path;
    const char* expected;  // label of the object found; null: nothing
};

TEST_F(ObjectLookupTest, PathsSearchAllDescendantsAndPreferActiveObjects) {
    const LookupCase cases[] = {
        // Below a nested panel, not a child of the popup.
        {"WinPopup2/btnNextLevel", "next"},
        {"/WinPopup2/btnNextLevel", "next"},
        {"WinPopup2/objPanel/btnNextLevel", "next"},
        {"WinPopup2/actionPanel/btnNextLevel", "next"},
        // A bare name: the active one, although the stale copy comes first.
        {"btnNextLevel", "next"},
        {"WinPopup2", "popup"},
        // Two matches below the popup, the inactive one first: the active one wins.
        {"WinPopup2/btnReplay", "replay"},
        {"objPanel/btnReplay", "replay"},
        // Only the inactive one is on the path: it is still found.
        {"oldPanel/btnReplay", "hiddenReplay"},
        // Neither is active: the first in tree order.
        {"WinPopup2/btnHome", "homeA"},
        // Later names must be below the earlier ones; an object is not its own descendant.
        {"actionPanel/objPanel", nullptr},
        {"btnClose/btnNextLevel", nullptr},
        {"btnNextLevel/btnNextLevel", nullptr},
        {"WinPopup2/ghost", nullptr},
        {"ghost/btnNextLevel", nullptr},
    };
    for (const LookupCase& c : cases) {
        GameObject* want = c.expected ? objects.at(c.expected) : nullptr;
        EXPECT_EQ(automation::FindObject(c.path), want) << c.path;
    }
}

TEST_F(ObjectLookupTest, PressReachesAButtonInsideANestedPanel) {
    int clicks = 0;
    objects.at("next")->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    automation::ScriptRunner script{runner, {}};
    json r = script.ExecuteLine(R"({"command":"press","button":"WinPopup2/btnNextLevel"})");
    EXPECT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
