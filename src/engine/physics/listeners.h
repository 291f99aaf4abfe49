// Interfaces that components inherit (next to eng::Component) to hear about trigger overlaps and
// pointer presses on the box colliders of their own object.
#pragma once

namespace eng {

class BoxCollider2D;

/// Overlap begin/end of a collider of this object with `other`. Called from the trigger pass
/// (once per frame) and, for a collider being destroyed, from the destroy phase.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
};

/// Pointer events on a collider of this object (the mouse or the first touch).
class PointerListener {
  public:
    virtual ~PointerListener() = default;
    /// Pressed over the collider.
    virtual void OnMouseDown() {}
    /// Released after a press on the collider, wherever the pointer is now.
    virtual void OnMouseUp() {}
    /// Released over the same collider that took the press (after OnMouseUp).
    virtual void OnMouseUpAsButton() {}
    /// The collider became the top-most one under the pointer.
    virtual void OnMouseEnter() {}
    /// The collider stopped being the top-most one under the pointer.
    virtual void OnMouseExit() {}
};

}  // namespace eng
