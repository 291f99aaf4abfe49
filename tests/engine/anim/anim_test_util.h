// Shared fixture of the view animation tests: a fresh engine, a UI element and a frame clock.
#pragma once

#include <gtest/gtest.h>

#include "engine/anim/ui_animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace eng::testing_anim {

/// 1/64 s: exact in binary, so frame sums land exactly on channel ends.
constexpr float kFrame = 1.0f / 64.0f;

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        tween::Reset();
        UIAnimator::Reset();
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
        go = GameObject::CreateUI("Panel");
        rect = go->rectTransform();
    }
    void TearDown() override {
        tween::Reset();
        UIAnimator::Reset();
        World::Reset();
        Debug::SetCapture(false);
    }
    /// Advances the tweens by `frames` frames of kFrame real seconds at `timeScale`.
    static void Frames(int frames, float timeScale = 1) {
        for (int i = 0; i < frames; ++i) tween::Update(kFrame * timeScale, kFrame);
    }
    static bool Logged(const std::string& part) {
        for (const LogLine& l : Debug::TakeCaptured())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    GameObject* go = nullptr;
    RectTransform* rect = nullptr;
};

}  // namespace eng::testing_anim
