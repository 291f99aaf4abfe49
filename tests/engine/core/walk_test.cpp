// The Update and LateUpdate walks after frames in which nothing changed who is called: a change
// made by a component earlier in the walk still decides whether the later ones are called in
// that same walk.
#include <functional>
#include <memory>
#include <utility>

#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {

/// Runs a job once, from its Update or its LateUpdate, when one is given.
class Switcher : public Component {
  public:
    std::function<void()> inUpdate, inLateUpdate;
    void Update() override { Run(inUpdate); }
    void LateUpdate() override { Run(inLateUpdate); }

  private:
    static void Run(std::function<void()>& job) {
        if (!job) return;
        auto f = std::move(job);
        job = nullptr;
        f();
    }
};

// "switch" (made first, so called first) then "a", "b", "c", each with a Recorder.
struct Objects {
    Journal* journal;
    Switcher* switcher;
    GameObject* a;
    GameObject* b;
    GameObject* c;
};

struct WalkCase {
    const char* name;
    std::function<void(Objects&)> setUp;  // before the quiet frames
    bool inLateUpdate;                    // the switcher acts in LateUpdate, else in Update
    std::function<void(Objects&)> change;
    Journal frame;  // what the frame of the change records
};

class WalkTest : public CoreTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, EarlierChangeDecidesTheRestOfTheWalk) {
    const WalkCase& c = GetParam();
    Objects o{};
    o.journal = &journal;
    o.switcher = GameObject::Create("switch")->AddComponent<Switcher>();
    o.a = GameObject::Create("a");
    o.b = GameObject::Create("b");
    o.c = GameObject::Create("c");
    for (GameObject* g : {o.a, o.b, o.c}) g->AddComponent<Recorder>(&journal);
    Step();
    if (c.setUp) c.setUp(o);
    for (int i = 0; i < 3; ++i) Step();
    journal.clear();
    (c.inLateUpdate ? o.switcher->inLateUpdate : o.switcher->inUpdate) = [&] { c.change(o); };
    Step();
    EXPECT_EQ(journal, c.frame);
}

Recorder* RecorderOf(GameObject* g) {
    return g->GetComponent<Recorder>();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WalkTest,
    ::testing::Values(
        WalkCase{"LaterDisabled",
                 nullptr,
                 false,
                 [](Objects& o) { RecorderOf(o.b)->SetEnabled(false); },
                 {"b:OnDisable", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}},
        WalkCase{"LaterEnabled",
                 [](Objects& o) { RecorderOf(o.b)->SetEnabled(false); },
                 false,
                 [](Objects& o) { RecorderOf(o.b)->SetEnabled(true); },
                 {"b:OnEnable", "a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate",
                  "c:LateUpdate"}},
        WalkCase{"LaterDeactivated",
                 nullptr,
                 false,
                 [](Objects& o) { o.c->SetActive(false); },
                 {"c:OnDisable", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        WalkCase{"LaterMovedUnderAnInactiveParent",
                 nullptr,
                 false,
                 [](Objects& o) {
                     GameObject* off = GameObject::Create("off");
                     off->SetActive(false);
                     o.a->transform()->SetParent(off->transform());
                 },
                 {"a:OnDisable", "b:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"}},
        WalkCase{
            "LaterDestroyedAtOnce",
            nullptr,
            false,
            [](Objects& o) { DestroyImmediate(o.b); },
            {"b:OnDisable", "b:OnDestroy", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}},
        WalkCase{
            "SwitcherDestroysItselfAtOnce",
            nullptr,
            false,
            [](Objects& o) { DestroyImmediate(o.switcher->gameObject()); },
            {"a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
        WalkCase{"NewComponentWaitsForItsStart",
                 nullptr,
                 false,
                 [](Objects& o) { o.a->AddComponent<Recorder>(o.journal, "new"); },
                 {"new:Awake", "new:OnEnable", "a:Update", "b:Update", "c:Update", "a:LateUpdate",
                  "b:LateUpdate", "c:LateUpdate"}},
        WalkCase{
            "LaterDisabledInLateUpdate",
            nullptr,
            true,
            [](Objects& o) { RecorderOf(o.c)->SetEnabled(false); },
            {"a:Update", "b:Update", "c:Update", "c:OnDisable", "a:LateUpdate", "b:LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, QuietFramesCallTheSameComponentsEveryFrame) {
    GameObject::Create("a")->AddComponent<Recorder>(&journal);
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>(&journal)->SetEnabled(false);
    Step();
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        Step();
        EXPECT_EQ(journal, (Journal{"a:Update", "a:LateUpdate"}));
    }
    // Enabled between frames: its Start comes first, then it is called with the rest.
    b->GetComponent<Recorder>()->SetEnabled(true);
    journal.clear();
    Step();
    EXPECT_EQ(journal,
              (Journal{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(CoreTest, ComponentStartedAfterQuietFramesJoinsTheWalks) {
    GameObject::Create("a")->AddComponent<Recorder>(&journal);
    Step();
    // Built across frames: it starts once its build scope closes.
    auto scope = std::make_unique<BuildScope>();
    GameObject::Create("built")->AddComponent<Recorder>(&journal);
    for (int i = 0; i < 3; ++i) Step();
    scope.reset();
    for (int i = 0; i < 2; ++i) Step();
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a:Update", "built:Update", "a:LateUpdate", "built:LateUpdate"}));
}

}  // namespace
