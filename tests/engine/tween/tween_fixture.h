// Shared fixture of the tween tests: a fresh tween manager and a log capture per test, and
// float tweens on plain variables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace eng::testing {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tween::Reset();
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
    }
    void TearDown() override {
        tween::Reset();
        Debug::SetCapture(false);
    }

    /// A Linear tween of `v` to `end` in `seconds`.
    static Tween FloatTo(float& v, float end, float seconds) {
        return tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    /// Advances scaled and real time alike, in `steps` equal frames.
    static void Run(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) tween::Update(seconds / steps, seconds / steps);
    }
    /// Captured lines of `level` since the last call.
    static int CountLines(LogLevel level) {
        int n = 0;
        for (const LogLine& line : Debug::TakeCaptured())
            if (line.level == level) ++n;
        return n;
    }
};

}  // namespace eng::testing
