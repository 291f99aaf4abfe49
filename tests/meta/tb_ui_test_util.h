// Shared fixture of the view and button tests: a fresh headless engine at 1/64 s frames, a
// canvas, a sound manager whose click is recorded, and builders for views, buttons and presets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/ui_animations.h"
#include "engine/anim/ui_animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"

namespace tbui_test {

/// 1/64 s: exact in binary, so frame sums land exactly on animation ends.
constexpr double kFrame = 1.0 / 64.0;

/// A preset from inline JSON ("{"type":"Show","scale":{…}}").
inline std::shared_ptr<const eng::UIAnimationData> Preset(const std::string& json) {
    return eng::UIAnimations::FromJson(nlohmann::json::parse(json), "test");
}

class TBUITest : public ::testing::Test {
  protected:
    TBUITest() : runner(1080, 1920, kFrame) {}

    void SetUp() override {
        Config::ResetForTests();
        SoundManager::ResetForTests();
        TBUIButton::ResetForTests();
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        {
            eng::BuildScope scope;
            auto* go = eng::GameObject::Create("SoundManager");
            go->AddComponent<eng::AudioSource>();
            sound = go->AddComponent<SoundManager>();
            auto clip = std::make_shared<eng::AudioClip>();
            clip->name = "click2";
            sound->click2 = clip;
            canvas = eng::GameObject::CreateUI("Canvas");
            canvas->AddComponent<eng::Canvas>();
        }
        runner.Frames(1);
        SoundManager::TakePlayedNames();
    }
    void TearDown() override {
        Config::ResetForTests();
        SoundManager::ResetForTests();
        TBUIButton::ResetForTests();
        eng::Debug::TakeCaptured();
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
    }

    /// A UI element with an image at `x` canvas units right of the centre.
    eng::GameObject* Element(const std::string& name, float x = 0) {
        auto* go = eng::GameObject::CreateUI(name, canvas->transform());
        go->rectTransform()->anchoredPosition = {x, 0};
        go->rectTransform()->sizeDelta = {150, 150};
        go->AddComponent<eng::Image>();
        return go;
    }
    /// A view, built as a scene would be (fields set before Awake).
    TBUIView* View(const std::string& name, const std::string& showJson,
                   const std::string& hideJson) {
        eng::BuildScope scope;
        auto* v = Element(name)->AddComponent<TBUIView>();
        v->UseShowBehavior = !showJson.empty();
        v->UseHideBehavior = !hideJson.empty();
        if (!showJson.empty() && showJson != "none")
            v->ShowBehavior.uIAnimationData = Preset(showJson);
        if (!hideJson.empty() && hideJson != "none")
            v->HideBehavior.uIAnimationData = Preset(hideJson);
        return v;
    }
    /// A button beside an eng::Button with a scale punch of `seconds`.
    TBUIButton* MakeButton(const std::string& name, float x, float seconds = 0.3f) {
        eng::BuildScope scope;
        auto* go = Element(name, x);
        go->AddComponent<eng::Button>();
        auto* b = go->AddComponent<TBUIButton>();
        b->OnPointerClick_TBUIButtonBehavior.uiAnimationData =
            Preset(R"({"type":"Punch","scale":{"enabled":true,"punch":[0.2,0.2,0],"duration":)" +
                   std::to_string(seconds) + "}}");
        return b;
    }
    /// Taps the centre of an object through the platform's input (two frames).
    void Tap(eng::GameObject* go) { runner.Tap(eng::EventSystem::ScreenCenter(go)); }
    /// Click sounds played since the last call.
    int Clicks() {
        int n = 0;
        for (const auto& name : SoundManager::TakePlayedNames()) n += name == "click2";
        return n;
    }
    static double Now() { return eng::Time::realtimeAsDouble(); }

    eng::HeadlessRunner runner;
    SoundManager* sound = nullptr;
    eng::GameObject* canvas = nullptr;
};

/// An owner of bound handlers, as a popup is: each handler counts into the test's own
/// counters, which outlive it.
class BoundOwner : public eng::Component {
  public:
    int* first = nullptr;
    int* second = nullptr;
    void First() { ++*first; }
    void Second() { ++*second; }
};

}  // namespace tbui_test
