// Object lifecycle: Awake/OnEnable/Start/Update order, build scopes, activation, destroy.
#include <algorithm>

#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {
// Counts whole-line matches. The cast turns the signed result of std::count into size_t, so it
// compares with unsigned literals without a sign mismatch.
size_t Count(const Journal& j, const std::string& line) {
    return size_t(std::count(j.begin(), j.end(), line));
}
}  // namespace

// Awake and OnEnable run inside AddComponent, before any frame. Start comes with the first Step,
// ahead of Update, and is absent from the second.
TEST_F(CoreTest, LifecycleRunsInEngineOrderAndStartOnlyBeforeFirstUpdate) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j);
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
    Step();
    Step();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                          "a:Update", "a:LateUpdate"}));
}

TEST_F(CoreTest, BuildScopeDefersAwakeUntilTheWholeTreeIsBuilt) {
    // Records in Awake whether the reference was already wired. Awake runs once, so an early call
    // would leave sawOther false for good.
    struct Wired : Component {
        Ref<GameObject> other;
        bool sawOther = false;
        void Awake() override { sawOther = bool(other); }
    };
    Wired* w = nullptr;
    {
        // While this object lives, Awake is held back; leaving the block runs it, by which time
        // other has been set. The check after the block is the one that proves the delay, as
        // sawOther would also be false here after an early Awake.
        BuildScope scope;
        GameObject* root = GameObject::Create("root");
        w = root->AddComponent<Wired>();
        EXPECT_FALSE(w->sawOther);
        GameObject* child = GameObject::Create("child", root->transform());
        w->other = child;  // wired after the component exists, as a scene builder does
    }
    EXPECT_TRUE(w->sawOther);
}

TEST_F(CoreTest, AwakeWaitsForFirstActivationAndEnableFollowsHierarchy) {
    Journal& j = journal;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->SetActive(false);
    // The component is added under an inactive parent, so neither Awake nor OnEnable may run yet,
    // even though the child's own switch is on.
    child->AddComponent<Recorder>(&j);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
    // Later switches give only OnDisable and OnEnable; Awake belongs to the first activation
    // alone.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));

    // A child switched off by itself does not get OnEnable when its parent comes back.
    child->SetActive(false);
    // The count stays at 2, from the two activations above, because the child's own switch is now
    // off.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Count(j, "c:OnEnable"), 2u);
    EXPECT_EQ(Count(j, "c:Awake"), 1u);
}

TEST_F(CoreTest, DisabledComponentGetsNoUpdateButKeepsItsStartPending) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j);
    // OnEnable already ran in AddComponent, so disabling gives one OnDisable. No Start has run,
    // and it must stay owed rather than be dropped.
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(Count(j, "a:Start"), 0u);
    EXPECT_EQ(Count(j, "a:OnDisable"), 1u);
    r->SetEnabled(true);
    // The owed Start and the first Update both come in this one frame.
    Step();
    EXPECT_EQ(Count(j, "a:Start"), 1u);
    EXPECT_EQ(Count(j, "a:Update"), 1u);
}

TEST_F(CoreTest, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
    Journal& j = journal;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->AddComponent<Recorder>(&j);
    child->AddComponent<Recorder>(&j);
    Ref<GameObject> rp(parent), rc(child);
    Step();
    // Clears the first frame's lines, so the comparison below covers just the frame of the
    // destroy.
    j.clear();

    // Only the parent is named, but the child is destroyed with it, which is why both refs must go
    // null.
    Destroy(parent);
    EXPECT_TRUE(rp);  // still alive until the end of the frame
    EXPECT_TRUE(parent->IsDestroyPending());
    Step();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    // This frame's Update still ran, then OnDisable for the tree, then OnDestroy.
    EXPECT_EQ(j, (Journal{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable",
                          "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(CoreTest, DestroyWithDelayUsesScaledTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> r(go);
    Destroy(go, 0.5f);
    // 0.45 s is 27 frames of 1/60 s, short of the 0.5 s delay.
    StepSeconds(0.45);
    EXPECT_TRUE(r);
    Time::SetTimeScale(0);
    // Sixty frames at time scale 0 add nothing to scaled time, so the object has to survive them.
    StepSeconds(1.0);
    EXPECT_TRUE(r);
    Time::SetTimeScale(1);
    // Six more frames make 33 counted frames, about 0.55 s, which is past the delay.
    StepSeconds(0.1);
    EXPECT_FALSE(r);
}

TEST_F(CoreTest, DestroyingAComponentLeavesItsObject) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j);
    Ref<Component> rr(r);
    // Destroying a component is also deferred to the end of the frame. The object stays usable
    // afterwards, and OnDestroy must have come exactly once.
    Destroy(r);
    Step();
    EXPECT_FALSE(rr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count(j, "a:OnDestroy"), 1u);
}

TEST_F(CoreTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    Journal& j = journal;
    // Creates one recorded object from inside the Update walk. The done flag keeps the second
    // frame from creating another, and the spawner itself writes nothing to the journal.
    struct Spawner : Component {
        Journal* j;
        bool done = false;
        explicit Spawner(Journal* jj) : j(jj) {}
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Recorder>(j);
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>(&j);
    // RunStarts is already over when the spawner's Update runs, so the new object gets Awake and
    // OnEnable at once but neither Start nor Update in this frame.
    Step();
    EXPECT_EQ(j, (Journal{"late:Awake", "late:OnEnable"}));
    Step();
    EXPECT_EQ(j, (Journal{"late:Awake", "late:OnEnable", "late:Start", "late:Update",
                          "late:LateUpdate"}));
}
