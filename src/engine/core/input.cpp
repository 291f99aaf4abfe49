// Raw input events queued by a platform, turned into one pointer frame per frame.
#include "engine/core/input.h"

#include <cmath>
#include <deque>
#include <set>

#include "engine/core/screen.h"

namespace eng {
namespace {
// Collects raw events in a queue and turns them into one pointer state per Poll, which the getters
// then read unchanged until the next Poll. Queue only appends, so an event has no effect before
// that. All of it sits in one static state without locking, so queuing and polling must not run at
// the same time on different threads.
struct InputState {
    std::deque<InputEvent> queue;
    PointerFrame pointer;
    int explicitTouches = -1;  // set by a TouchCount event (multi-touch platforms)
    std::set<Key> keysDown;
};
InputState& S() {
    static InputState s;
    return s;
}
// Turns top-left window coordinates into bottom-left ones: with a height of 1080, y = 100 becomes
// 980.
Vec2 Flip(Vec2 window) {
    return {window.x, float(Screen::height()) - window.y};
}
}  // namespace

int Input::touchCount() {
    const InputState& s = S();
    if (s.explicitTouches >= 0) return s.explicitTouches;
    return s.pointer.held ? 1 : 0;
}
Vec2 Input::mousePosition() {
    return S().pointer.position;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pointer.held;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointer.down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointer.up;
}
bool Input::GetKeyDown(Key key) {
    return S().keysDown.count(key) != 0;
}
Vec2 Input::mouseScrollDelta() {
    return S().pointer.wheel;
}
const PointerFrame& Input::pointer() {
    return S().pointer;
}

void Input::Queue(const InputEvent& e) {
    S().queue.push_back(e);
}

void Input::Poll() {
    InputState& s = S();
    PointerFrame& p = s.pointer;
    p.previous = p.position;
    p.down = p.up = p.moved = false;
    p.wheel = {};
    s.keysDown.clear();
    while (!s.queue.empty()) {
        const InputEvent& e = s.queue.front();
        // A press and a release never share a frame: the second waits, so every press is seen.
        if (e.type == InputEvent::Type::PointerUp && p.down) break;
        if (e.type == InputEvent::Type::PointerDown && p.up) break;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                p.position = Flip(e.screen);
                p.down = true;
                p.held = true;
                break;
            case InputEvent::Type::PointerMove:
                p.position = Flip(e.screen);
                break;
            case InputEvent::Type::PointerUp:
                p.position = Flip(e.screen);
                p.up = true;
                p.held = false;
                break;
            case InputEvent::Type::TouchCount:
                s.explicitTouches = e.touches;
                break;
            case InputEvent::Type::KeyDown:
                s.keysDown.insert(e.key);
                break;
            case InputEvent::Type::Wheel:
                // A platform may report a turn with no finite size; it is no turn.
                if (std::isfinite(e.wheel.x) && std::isfinite(e.wheel.y)) {
                    p.wheel += e.wheel;
                    p.wheelPosition = Flip(e.screen);
                }
                break;
        }
        s.queue.pop_front();
    }
    p.moved = !(p.position == p.previous);
}

void Input::Reset() {
    // Also discards events still waiting in the queue.
    S() = InputState{};
}

}  // namespace eng
