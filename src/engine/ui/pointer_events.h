// Pointer event data and the handler interfaces that UI components multiply-inherit to receive
// presses, releases, clicks, enter/exit and drags from the EventSystem.
#pragma once

#include "engine/core/math.h"

namespace eng {

class GameObject;

/// What the EventSystem knows about the pointer when it calls a handler. Object pointers are
/// valid for the duration of the call only.
struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Screen pixels moved since the previous frame.
    Vec2 delta;
    /// Where the current press went down, screen pixels.
    Vec2 pressPosition;
    /// Top-most raycast target under the pointer now (null when nothing).
    GameObject* pointerCurrentRaycast = nullptr;
    /// Raycast target hit when the press went down.
    GameObject* pointerPressRaycast = nullptr;
    /// Object that received the press (first handler up from the press raycast).
    GameObject* pointerPress = nullptr;
    /// Object that receives the drag, if any.
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    /// A click may still follow the current press.
    bool eligibleForClick = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    /// Sent to the object that received the press, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    /// Sent when the release happens over the object that received the press.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    /// At the press, before any movement (a scroll view stops its inertia here).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    /// Once the pointer has moved past the drag threshold.
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    /// At the release that ends the drag.
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace eng
