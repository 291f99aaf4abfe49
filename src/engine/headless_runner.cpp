// Headless runner: fixed frames and synthetic pointer input.
#include "engine/headless_runner.h"

#include "engine/core/input.h"
#include "engine/core/screen.h"

namespace eng {

namespace {
// Platforms queue window coordinates (origin top-left); the runner speaks engine coordinates.
Vec2 ToWindow(Vec2 engineScreen) {
    return {engineScreen.x, float(Screen::height()) - engineScreen.y};
}
}  // namespace

HeadlessRunner::HeadlessRunner(int width, int height, double frameSeconds) : frame_(frameSeconds) {
    Screen::Set(width, height);
}

void HeadlessRunner::Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Step(frame_);
}

int HeadlessRunner::Seconds(double seconds) {
    int frames = 0;
    // The epsilon keeps 0.5 s at 60 fps at exactly 30 frames despite rounding.
    for (double t = 0; t + 1e-9 < seconds; t += frame_) {
        runtime_.Step(frame_);
        ++frames;
    }
    return frames;
}

void HeadlessRunner::Press(Vec2 s) {
    Input::Queue({InputEvent::Type::PointerDown, ToWindow(s)});
}
void HeadlessRunner::Move(Vec2 s) {
    Input::Queue({InputEvent::Type::PointerMove, ToWindow(s)});
}
void HeadlessRunner::Release(Vec2 s) {
    Input::Queue({InputEvent::Type::PointerUp, ToWindow(s)});
}

void HeadlessRunner::Tap(Vec2 s) {
    Press(s);
    Frames(1);
    Release(s);
    Frames(1);
}

void HeadlessRunner::Wheel(Vec2 s, Vec2 notches) {
    InputEvent e{InputEvent::Type::Wheel, ToWindow(s)};
    e.wheel = notches;
    Input::Queue(e);
}

void HeadlessRunner::PressKey(eng::Key key) {
    InputEvent e{InputEvent::Type::KeyDown, {}};
    e.key = key;
    Input::Queue(e);
}

}  // namespace eng
