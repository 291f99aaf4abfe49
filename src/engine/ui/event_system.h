// EventSystem: pointer handling for the UI. Once per frame the runtime hands it the pointer;
// it raycasts the canvases, routes press, release, click, enter/exit and drag to the handler
// interfaces of pointer_events.h, and says whether the UI took the pointer.
#pragma once

#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;

/// One graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
  public:
    /// Handles this frame's pointer. Returns whether the UI took it: a press that hit a
    /// raycast target, every frame of a press that began on the UI up to and including its
    /// release, and an idle pointer over a raycast target. Canvas layouts must be up to date
    /// (the runtime runs `Canvas::UpdateAllLayouts` first).
    ///
    /// Enter and exit follow a held pointer only, as a finger does: the objects under the
    /// press are entered at the press and left when the pointer moves off them or lifts. A
    /// drag that begins on another object than the pressed one (a scroll view behind a
    /// button) releases the pressed object without a click.
    static bool Process(const PointerFrame& p);

    /// Every raycast target under the point (screen pixels), top-most first: canvases in draw
    /// order, later siblings and children over earlier ones. A target must be active, a
    /// Graphic with `raycastTarget`, inside every mask above it and not under a CanvasGroup
    /// that stops blocking raycasts.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    /// The top-most raycast target under the point, or null.
    static GameObject* Raycast(Vec2 screenPoint);

    /// A press in one call and a release in the next at the centre of `go`'s rect, through
    /// `Process`, as a tap would do. Lays the canvases out first. Returns whether the press
    /// reached `go` (the top-most target there is `go` or one of its children); false with a
    /// log line for a null or inactive object.
    static bool Click(GameObject* go);
    /// Screen pixels of the centre of a UI object's rect (its position for a non-UI object).
    static Vec2 ScreenCenter(const GameObject* go);

    /// The object holding the current press, or null.
    static GameObject* pressedObject();
    /// A press that began on the UI is held.
    static bool pressOnUI();
    /// Screen pixels the pointer must travel from the press before a drag begins.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    /// Forgets the press, hover and drag state (a new runtime).
    static void Reset();
};

}  // namespace eng
