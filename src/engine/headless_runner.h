// The headless runner: a runtime on the headless platform that tests and bots drive frame by
// frame, with pointer input and wheel turns at screen points.
#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/runtime.h"

namespace eng {

class HeadlessRunner {
  public:
    /// A fresh engine on a virtual screen of `width`×`height` pixels.
    explicit HeadlessRunner(int width = 1080, int height = 1920, double frameSeconds = 1.0 / 60.0);

    Runtime& runtime() { return runtime_; }
    double frameSeconds() const { return frame_; }

    void Boot(const std::string& firstScene) { runtime_.Boot(firstScene); }
    /// Runs `n` frames.
    void Frames(int n = 1);
    /// Runs frames until at least `seconds` of real time have passed; returns the count.
    int Seconds(double seconds);

    // Pointer input in engine screen coordinates (pixels, origin bottom-left, y up), taking
    // effect on the next frame.
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);
    /// Press in one frame and release in the next (two frames run).
    void Tap(Vec2 screen);
    void PressKey(eng::Key key);
    /// A turn of the mouse wheel at a screen point (engine coordinates), taking effect on the
    /// next frame: `notches` as SDL reports them, y > 0 away from the user (the content under
    /// the point moves down), y < 0 towards the user (it moves up); x > 0 to the right.
    void Wheel(Vec2 screen, Vec2 notches);

  private:
    Runtime runtime_;
    double frame_;
};

}  // namespace eng
