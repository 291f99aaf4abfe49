// The demo scene: built inside a build scope like every scene, then driven by one director
// component whose routine walks through the engine's pieces.
#include "app/lib/demo_scene.h"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/listeners.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// Builds a small scene and lets one director component play a fixed, timed sequence in it,
// printing the steps as they happen. RegisterDemoScene has to run before the scene is booted: it
// stores the output stream, clears the finished flag and registers BuildDemo. BuildDemo makes the
// objects and gives the director its references; the director's Start then hooks up the button and
// starts both the flight of tile B and the routine. The routine's end sets the flag that
// DemoFinished reports to the frame loop. The stream is held by pointer, so it must outlive the
// scene.
std::ostream* g_out = nullptr;
bool g_finished = false;
// Covers the routine's waits, 1.5 + 0.5 + 0.5 + 0.5 = 3.0 s, with a second to spare for the frames
// between them.
constexpr double kDemoSeconds = 4.0;

void Say(const std::string& line) {
    if (!g_out) return;
    // The line is formatted in a stream of its own, so fixed and the precision do not stick to the
    // caller's stream. The stamp is game time and stands still while the time scale is 0.
    std::ostringstream s;
    s << "demo [" << std::fixed << std::setprecision(2) << eng::Time::time() << " s] " << line;
    *g_out << s.str() << "\n";
}

/// A tile the director taps through the platform's input path.
class DemoTile : public eng::Component, public eng::PointerListener {
  public:
    void OnMouseUpAsButton() override {
        Say("tile '" + name() + "' tapped");
        eng::tween::PunchScale(transform(), {0.2f, 0.2f, 0}, 0.3f, 10, 1).OnComplete([] {
            Say("tile punch finished");
        });
    }
};

class DemoDirector : public eng::Component {
  public:
    eng::Ref<eng::GameObject> tileA, tileB;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> label;

    void Start() override {
        // A data folder without the key counts as 0 runs, so the first start prints run 1. The new
        // count is saved at once, not left for the end of the run.
        int runs = eng::Prefs::GetInt("demo_runs", 0) + 1;
        eng::Prefs::SetInt("demo_runs", runs);
        eng::Prefs::Save();
        Say("scene '" + eng::SceneManager::GetActiveScene()->name() + "' started (run " +
            std::to_string(runs) + " with this data folder)");
        button->onClick.Add([this] {
            Say("button clicked");
            label->text = "Clicked!";
        });
        eng::tween::LocalMove(tileB->transform(), {2.4f, 0, 0}, 1.0f)
            .SetEase(eng::Ease::InBack)
            .OnComplete([] { Say("tile B flew in (1.0 s, InBack)"); });
        StartRoutine(Script());
    }

    eng::Routine Script() {
        // Longer than the 1.0 s flight of tile B, so that tween has ended before the tap on tile
        // A.
        co_await eng::WaitForSeconds(1.5);
        Say("routine woke after 1.5 s of game time");
        eng::Camera* cam = eng::Camera::main();
        eng::Vec3 screen = cam->WorldToScreenPoint(tileA->transform()->position());
        TapAt({screen.x, screen.y});
        co_await eng::WaitForSeconds(0.5);
        eng::EventSystem::Click(button->gameObject());
        co_await eng::WaitForSeconds(0.5);
        // With game time stopped, WaitForSeconds would not come to its end, so the next wait has
        // to be the real-time one. The scale is set back to 1 straight after it.
        eng::Time::SetTimeScale(0);
        Say("time scale 0: a real-time wait of 0.5 s still runs");
        co_await eng::WaitForSecondsRealtime(0.5);
        eng::Time::SetTimeScale(1);
        Say("time scale back to 1; label reads '" + label->text + "'");
        co_await eng::NextFrame();
        g_finished = true;
        Say("done");
    }

  private:
    static void TapAt(eng::Vec2 engineScreen) {
        // Engine screen points count y from the bottom and window input counts it from the top: on
        // a screen 1920 high, engine y 500 becomes window y 1420.
        eng::Vec2 window{engineScreen.x, float(eng::Screen::height()) - engineScreen.y};
        // Down and up are queued at the same point, which makes them one tap on the tile's
        // collider.
        eng::Input::Queue({eng::InputEvent::Type::PointerDown, window});
        eng::Input::Queue({eng::InputEvent::Type::PointerUp, window});
    }
};

void BuildDemo() {
    // Set before the tiles are made, since these choose Floor1 and Floor2 by name.
    eng::SortingLayers::Set({"Default", "Floor1", "Floor2", "UI"});
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 9.6f;

    auto makeTile = [](const char* name, eng::Vec3 pos, const char* layer, eng::Color c) {
        eng::GameObject* g = eng::GameObject::Create(name);
        g->transform()->SetLocalPosition(pos);
        auto* sr = g->AddComponent<eng::SpriteRenderer>();
        sr->SetSize({1.2f, 1.2f});
        sr->color = c;
        sr->SetSortingLayerName(layer);
        // The collider has the sprite's size, so the area that takes taps matches what is drawn.
        g->AddComponent<eng::BoxCollider2D>()->size = {1.2f, 1.2f};
        g->AddComponent<DemoTile>();
        return g;
    };
    eng::GameObject* a = makeTile("tileA", {-1.2f, 0, 0}, "Floor1", {0.95f, 0.4f, 0.3f});
    eng::GameObject* b = makeTile("tileB", {2.4f, 20, 0}, "Floor2", {0.4f, 0.8f, 0.3f});

    eng::GameObject* canvas = eng::GameObject::CreateUI("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>()->referenceResolution = {1080, 1920};
    eng::GameObject* btn = eng::GameObject::CreateUI("btnDemo", canvas->transform());
    auto* rt = btn->rectTransform();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.1f};
    rt->sizeDelta = {400, 140};
    btn->AddComponent<eng::Image>()->color = {0.2f, 0.5f, 0.9f};
    auto* button = btn->AddComponent<eng::Button>();
    eng::GameObject* txt = eng::GameObject::CreateUI("txtLabel", btn->transform());
    txt->rectTransform()->Stretch();
    auto* text = txt->AddComponent<eng::Text>();
    text->text = "Press me";
    text->fontSize = 48;
    // The label is stretched over the whole button; as it is no raycast target, a press on the
    // text goes to the button.
    text->raycastTarget = false;

    eng::GameObject* director = eng::GameObject::Create("DemoDirector");
    auto* d = director->AddComponent<DemoDirector>();
    // These are set after AddComponent has returned, so they must be in place before Start runs,
    // which uses button and tileB without a check.
    d->tileA = a;
    d->tileB = b;
    d->button = button;
    d->label = text;
}

}  // namespace

void RegisterDemoScene(std::ostream& out) {
    g_out = &out;
    g_finished = false;
    eng::SceneManager::Register(kDemoSceneName, BuildDemo);
}

int DemoLengthFrames(double frameSeconds) {
    // Rounds down and adds one frame: at 0.03 s a frame, 4.0 / 0.03 = 133.3 gives 134. The frame
    // time must be above zero.
    return int(kDemoSeconds / frameSeconds) + 1;
}

bool DemoFinished() {
    return g_finished;
}

}  // namespace app
