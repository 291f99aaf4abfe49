// One engine frame in its fixed order, and the reset of every module between sessions.
#include "engine/runtime.h"

#include "engine/anim/ui_animations.h"
#include "engine/anim/ui_animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sorting_layers.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace eng {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
    previous_ = g_current;
    g_current = this;
    ResetEngine();
}

Runtime::~Runtime() {
    Prefs::Save();  // nothing written through the store is lost when a session ends
    ResetEngine();
    g_current = previous_;
}

Runtime* Runtime::Current() {
    return g_current;
}

void Runtime::ResetEngine() {
    World::Reset();
    tween::Reset();
    Physics2D::Reset();
    ui::Reset();
    Audio::Reset();
    Device::Reset();
    UIAnimator::Reset();
    UIAnimations::Reset();
    SortingLayers::Reset();
    Resources::Reset();
    Prefs::Reset();
    Time::Reset();
    Input::Reset();
    Screen::Reset();
}

void Runtime::SetPlatform(Platform* platform) {
    platform_ = platform ? platform : &headless_;
}

void Runtime::Boot(const std::string& firstScene) {
    SceneManager::LoadSceneNow(firstScene);
}

void Runtime::Step(double realSeconds) {
    World& w = World::Get();
    Time::BeginFrame(realSeconds);
    w.DeliverMessages();
    platform_->PollEvents();
    Input::Poll();
    w.RunStarts();
    Physics2D::Step();
    Canvas::UpdateAllLayouts();
    const PointerFrame& pointer = Input::pointer();
    if (EventSystem::Process(pointer))
        Physics2D::ClearPointer(pointer);
    else
        Physics2D::DispatchPointer(pointer);
    w.RunUpdates();
    tween::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    w.RunRoutines();
    w.RunLateUpdates();
    Audio::Update(Time::unscaledDeltaTime());
    Prefs::Update(Time::realtimeAsDouble());  // retries a save that failed (a lock, a full disk)
    w.RunDestroys();
    Canvas::UpdateAllLayouts();
    platform_->Render();
    const uint64_t loads = w.sceneLoads();
    w.RunPendingSceneLoad();
    // As a scene load does on the devices: assets the old scene alone held are let go, so a
    // long session (a thousand levels, each its own file) does not keep every one.
    if (w.sceneLoads() != loads) {
        Resources::UnloadUnusedAssets();
        memory::ReleaseFreeMemory();
    }
}

}  // namespace eng
