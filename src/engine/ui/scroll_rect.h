// ScrollRect: a scroll view. Its content moves inside a viewport, by code (normalised
// positions), by dragging or by the mouse wheel, with inertia after a release or a wheel turn
// and an elastic or clamped edge.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public DragHandler {
  public:
    enum class MovementType {
        /// The content may move anywhere.
        Unrestricted,
        /// The content may be pulled past its edges while dragged and springs back.
        Elastic,
        /// The content never leaves its edges.
        Clamped,
    };

    /// The moving rect; should be a descendant of the viewport.
    Ref<RectTransform> content;
    /// The visible window; this object's rect when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back from past an edge (Elastic).
    float elasticity = 0.1f;
    /// Keep moving after a release, slowing down.
    bool inertia = true;
    /// Fraction of the speed left after one second of free movement (0..1).
    float decelerationRate = 0.135f;
    /// Canvas units the content moves per wheel notch. 0 (the default): one row of the
    /// content, the median step between the leading edges (tops, or left edges across) of its
    /// active children, the size of the only one, or a tenth of the view without any.
    float scrollSensitivity = 0;
    /// Raised with the normalised position whenever the content moves.
    Event<Vec2> onValueChanged;

    /// 0 = left / bottom, 1 = right / top of the scrollable range.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    /// 1 = top, 0 = bottom.
    float verticalNormalizedPosition() const;
    /// Moves the content so that the given part of it is in view. The setters clamp to 0..1
    /// except for the unrestricted movement type.
    void SetVerticalNormalizedPosition(float v);

    /// Content speed in canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) {
        velocity_ = v;
        wheelLeft_ = {};
    }
    void StopMovement() {
        velocity_ = {};
        wheelLeft_ = {};
    }
    bool isDragging() const { return dragging_; }

    /// The viewport's rect and the content's bounds, both in the content's parent space
    /// (canvas units); empty when the scroll view is not set up.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    /// Moves the content's anchored position and raises `onValueChanged` if it changed.
    void SetContentAnchoredPosition(Vec2 pos);

    /// A turn of the mouse wheel over this view, in notches with SDL's signs (y > 0 away from
    /// the user shows what is above, x > 0 what is to the right; a view that scrolls only
    /// across takes y as x, towards the user showing what is to the right). The content glides
    /// `WheelStep` per notch, slowing down as inertia does (at once without inertia), and
    /// stops at an edge rather than past it (except unrestricted). Ignored while dragged.
    void Scroll(Vec2 notches);
    /// Canvas units one notch moves the content along `axis` (0 across, 1 up).
    float WheelStep(int axis) const;
    /// The scroll view a wheel turn at this screen point scrolls: the first enabled ScrollRect
    /// from the top-most raycast target there up through its parents, or null. A popup or a
    /// lock layer over a list takes the turn from it.
    static ScrollRect* WheelTarget(Vec2 screenPoint);

    /// Advances inertia and the elastic return by `seconds`. LateUpdate calls it with the
    /// unscaled frame time, so a scroll view keeps working while the game is paused; before
    /// that it takes this frame's wheel turn when it is the `WheelTarget` of the turn's point.
    void Tick(float seconds);
    void LateUpdate() override;
    void OnDisable() override;

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    RectTransform* View() const;
    Transform* ContentParent() const;
    bool PointerInParent(Vec2 screen, Vec2& out) const;
    /// How far the content must move to be back inside its edges after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;  // content parent space
    Vec2 contentStart_;  // anchored position at the drag's start
    Vec2 prevPosition_;
    bool havePrev_ = false;
    Vec2 wheelLeft_;  // distance the wheel's glide has still to go, content parent space
};

}  // namespace eng
