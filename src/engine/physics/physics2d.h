// Physics2D: the once-per-frame trigger pass over every box collider and the pointer events on
// colliders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/listeners.h"

namespace eng {

/// The world's 2D trigger and pointer state. Process-wide; `Reset` forgets it.
class Physics2D {
  public:
    /// How far (world units) two boxes must reach into each other on both axes to overlap.
    /// Boxes that only share an edge, or miss it by rounding, do not overlap.
    static constexpr float kContactSlop = 1e-4f;

    /// The trigger pass, once per frame: reports overlap begin (OnTriggerEnter2D) and end
    /// (OnTriggerExit2D) between every pair of enabled colliders on objects active in the
    /// hierarchy, to the enabled listeners on each collider's own object. Overlap is strict
    /// (see kContactSlop). Ends are reported before begins; the earlier-created collider of a
    /// pair hears it first.
    static void Step();

    /// Pointer events on colliders for this frame's pointer (when the UI did not take it). The
    /// screen point goes through `Camera::main()`. Order: OnMouseExit/OnMouseEnter when the
    /// collider under the pointer changed, then OnMouseDown on a press, then on a release
    /// OnMouseUp to the pressed collider and OnMouseUpAsButton if the pointer is still over it.
    static void DispatchPointer(const PointerFrame& p);
    /// The UI took the pointer: the hovered collider gets OnMouseExit. The pressed collider is
    /// kept, so a later release that reaches the colliders still finds it.
    static void ClearPointer();
    /// As above, with the frame the UI took: a press there forgets the pressed collider (the
    /// press went to the UI), a release there still sends OnMouseUp to the pressed collider.
    static void ClearPointer(const PointerFrame& p);

    /// The top-most enabled collider containing the world point (edges count): the one with the
    /// smallest world z, then the later created. Null when there is none.
    static BoxCollider2D* OverlapPoint(Vec2 world);
    /// Whether the last pass recorded the two colliders as overlapping.
    static bool IsTouching(const BoxCollider2D& a, const BoxCollider2D& b);
    /// The collider that took the current press, or null.
    static BoxCollider2D* pressed();
    /// The collider under the pointer as of the last dispatch, or null.
    static BoxCollider2D* hovered();

    /// Pairs recorded as overlapping now.
    static size_t PairCount();

    /// Forgets every overlap, the pointer state and queued events. Live colliders stay known and
    /// are tested afresh at the next pass (so overlaps they have are reported as new).
    static void Reset();

  private:
    friend class BoxCollider2D;
    static uint32_t Register(BoxCollider2D* c);
    static void Unregister(BoxCollider2D* c);
    static void Enabled(BoxCollider2D* c);
    static void Disabled(BoxCollider2D* c);
    static void Destroyed(BoxCollider2D* c);
};

}  // namespace eng
