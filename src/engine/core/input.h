// Input as the frame sees it: the first touch (or the mouse) as a pointer, the number of
// touches, the mouse wheel's turn and the keys pressed this frame. Platforms queue raw events; the
// runtime turns them into one `PointerFrame` per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key { Escape, Backspace, F11, Space, Return };

/// A raw event from a platform, in screen pixels with the origin top-left and y pointing down,
/// as windows report it; the runtime flips it with the screen height.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, TouchCount, KeyDown, Wheel };
    Type type;
    Vec2 screen;  // pixels, origin top-left; for Wheel, where the mouse is
    int touches = 0;
    Key key = Key::Escape;
    /// Wheel: notches turned, with SDL's signs: y > 0 away from the user (the content scrolls
    /// down, showing what is above), x > 0 to the right. A notch is 1; a trackpad gives parts.
    Vec2 wheel = {};
};

/// What happened to the primary pointer this frame, in engine screen coordinates
/// (pixels, origin bottom-left, y up).
struct PointerFrame {
    Vec2 position;
    Vec2 previous;
    bool down = false;  // pressed this frame
    bool up = false;    // released this frame
    bool held = false;  // pressed now (after this frame's events)
    bool moved = false;
    /// Wheel notches turned this frame (summed; signs as in `InputEvent::wheel`) and where the
    /// last of those turns happened, engine screen coordinates. A turn does not move the pointer.
    Vec2 wheel = {};
    Vec2 wheelPosition = {};
};

class Input {
  public:
    /// Fingers on the screen (the mouse button counts as one).
    static int touchCount();
    static Vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(Key key);
    /// Wheel notches turned this frame (`PointerFrame::wheel`).
    static Vec2 mouseScrollDelta();
    static const PointerFrame& pointer();

    /// Queues a raw event; it takes effect at the next frame's poll.
    static void Queue(const InputEvent& e);
    /// Called by the runtime at the start of a frame: applies the queued events. When a press
    /// and a release are both queued, the release waits for the next frame so that every press
    /// is seen for at least one frame.
    static void Poll();
    static void Reset();
};

}  // namespace eng
