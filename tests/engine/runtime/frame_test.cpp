// The runtime's frame: phase order, and the pointer going to the UI before the colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/listeners.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace eng;

namespace {

// Each test builds a HeadlessRunner before any game object or scene, steps it by frames, taps or
// seconds, and reads the outcome from something simple: a list of phase names, a press counter, a
// loader's call counter or the clock. PhaseProbe appends to a vector owned by the test, so one
// list holds the callbacks, the tween and the routine in the order they really ran. ColliderTarget
// shows whether a press got past the UI.
struct PhaseProbe : Component {
    std::vector<std::string>* out;
    explicit PhaseProbe(std::vector<std::string>* o) : out(o) {}
    void Start() override {
        out->push_back("Start");
        float v = 0;
        // The setter logs on each advance of the tween; the test expects one entry in both of its
        // frames.
        tween::To([&v] { return v; }, [this](float) { out->push_back("tween"); }, 1.0f, 10.0f)
            .SetEase(Ease::Linear);
        StartRoutine(Loop());
    }
    Routine Loop() {
        for (;;) {
            // The wait comes before the log, so the routine is silent in the frame that starts it
            // and first reports one frame later.
            co_await NextFrame();
            out->push_back("routine");
        }
    }
    void Update() override { out->push_back("Update"); }
    void LateUpdate() override { out->push_back("LateUpdate"); }
};

struct ColliderTarget : Component, PointerListener {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

}  // namespace

TEST(RuntimeFrame, PhasesRunInEngineOrder) {
    HeadlessRunner runner;
    std::vector<std::string> order;
    GameObject::Create("probe")->AddComponent<PhaseProbe>(&order);
    runner.Frames(2);
    // Frame one gives Start, Update, tween, LateUpdate; frame two gives Update, tween, routine,
    // LateUpdate. The routine resumes after the tweens and before LateUpdate.
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "Update", "tween", "LateUpdate", "Update",
                                               "tween", "routine", "LateUpdate"}));
}

TEST(RuntimeFrame, UiRaycastTargetOverAColliderTakesThePress) {
    HeadlessRunner runner(1080, 1920);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Half-height 9.6 makes 19.2 units over 1920 pixels, so 100 pixels per unit; the 2 × 2 box
    // covers 200 × 200 pixels around the centre.
    cam->AddComponent<Camera>()->orthographicSize = 9.6f;
    GameObject* tile = GameObject::Create("tile");
    tile->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* target = tile->AddComponent<ColliderTarget>();

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* lock = GameObject::CreateUI("lockGroup", canvas->transform());
    lock->rectTransform()->Stretch();
    lock->AddComponent<Image>()->color = Color(0, 0, 0, 0);  // transparent, still blocks
    runner.Frames(1);

    const Vec2 centre{540, 960};  // the tile sits at the centre of the screen
    runner.Tap(centre);
    EXPECT_EQ(target->downs, 0);

    // The same tap with the blocker gone proves that the first one was stopped by the image and
    // did not simply miss the collider.
    lock->SetActive(false);
    runner.Tap(centre);
    EXPECT_EQ(target->downs, 1);
}

// A scene load lets go of the assets only the old scene used.
TEST(RuntimeFrame, ASceneLoadUnloadsWhatNobodyHolds) {
    HeadlessRunner runner;
    int calls = 0;
    // Registered as "Level", yet it serves "Level1". The counter rises when a factory is made, not
    // when a level is created from it.
    Resources::RegisterTemplateLoader("Level", [&calls](const std::string&) -> TemplateFactory {
        ++calls;
        return [](Transform* parent) { return GameObject::Create("level", parent); };
    });
    SceneManager::Register("A", [] {});
    SceneManager::Register("B", [] {});
    runner.Boot("A");
    EXPECT_TRUE(Resources::LoadTemplate("Level1"));
    EXPECT_TRUE(Resources::LoadTemplate("Level1"));
    EXPECT_EQ(calls, 1) << "kept between uses";
    SceneManager::LoadScene("B");
    runner.Frames(1);
    EXPECT_TRUE(Resources::LoadTemplate("Level1"));
    EXPECT_EQ(calls, 2) << "let go at the scene load, made again";
}

TEST(RuntimeFrame, RunnerSecondsCountsWholeFramesOfRealTime) {
    HeadlessRunner runner;
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(runner.Seconds(0.5), 30);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5, 1e-6);
    // With the scale at 0, another real second passes but game time stays at 0.5.
    Time::SetTimeScale(0);
    runner.Seconds(1);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
}
