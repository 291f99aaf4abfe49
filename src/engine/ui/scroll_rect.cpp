// ScrollRect: bounds, normalised positions, dragging, the wheel, inertia and the elastic edge.
//
// All positions are worked out in the content's parent space, where the content's anchored
// position lives, so a drag delta or an edge offset is added to it directly.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"

namespace eng {
namespace {

float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}
float Max(const Rect& r, int axis) {
    return Min(r, axis) + Size(r, axis);
}

// Bounds of a rect transform's rect mapped into `space` (world when null).
Rect BoundsIn(const RectTransform* rt, const Transform* space) {
    // All four corners are mapped because rotation or a negative scale can make any of them the
    // extreme one. The first corner seeds the limits; starting from zero would wrongly include the
    // origin.
    Rect r = rt->rect();
    Vec3 corners[4] = {
        {r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}};
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 w = rt->TransformPoint(corners[i]);
        Vec3 p = space ? space->InverseTransformPoint(w) : w;
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// How far a drag past an edge shows: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float a = std::fabs(overStretching);
    // The result approaches viewSize but does not reach it. With a view of 100, a pull of 100
    // shows about 35 and a pull of 200 about 52. The sign follows the pull.
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` toward `target`, reaching it in about
// `smoothSeconds`; `velocity` carries the speed between calls.
float SpringDamp(float current, float target, float& velocity, float smoothSeconds, float dt) {
    // The lower bound keeps a zero smoothing time from dividing by zero.
    float omega = 2 / std::max(0.0001f, smoothSeconds);
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Do not overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    // Without a viewport, the scroll view's own rect serves as the window.
    if (RectTransform* v = viewport.get()) return v;
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Transform* ScrollRect::ContentParent() const {
    RectTransform* c = content.get();
    return c ? c->parent() : nullptr;
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    if (!v || !content) return {};
    return BoundsIn(v, ContentParent());
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    return BoundsIn(c, ContentParent());
}

// Screen pixels are used as world coordinates, as in the graphic hit test. Returns false and
// leaves `out` untouched when there is no content; without a parent the point passes through
// unchanged.
bool ScrollRect::PointerInParent(Vec2 screen, Vec2& out) const {
    if (!content) return false;
    Transform* parent = ContentParent();
    Vec3 p(screen.x, screen.y, 0);
    out = (parent ? parent->InverseTransformPoint(p) : p).xy();
    return true;
}

// Returns what must be added, after moving the content by `delta`, to bring it back to the edge it
// has left; zero on an axis that is not scrolled. With a view of 0..100 and content of 0..300, a
// delta of +20 leaves a gap on the left and gives -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect v = ViewBounds();
    Rect c = ContentBounds();
    c.x += delta.x;
    c.y += delta.y;
    // Content narrower than the view sticks to the left, shorter content to the top.
    if (horizontal) {
        if (c.x > v.x)
            offset.x = v.x - c.x;
        else if (c.xMax() < v.xMax())
            offset.x = v.xMax() - c.xMax();
    }
    if (vertical) {
        if (c.yMax() < v.yMax())
            offset.y = v.yMax() - c.yMax();
        else if (c.y > v.y)
            offset.y = v.y - c.y;
    }
    return offset;
}

float ScrollRect::NormalizedAxis(int axis) const {
    if (!content) return 0;
    Rect v = ViewBounds();
    Rect c = ContentBounds();
    float hidden = Size(c, axis) - Size(v, axis);
    // Content and view of nearly equal size leave nothing to divide by, so the answer is simply
    // one end or the other.
    if (std::fabs(hidden) < 0.01f) return Min(v, axis) > Min(c, axis) ? 1.0f : 0.0f;
    // A view at 0..100 over content at -50..250 hides 200 and gives 50 / 200 = 0.25. Content
    // pulled past an edge gives a value outside 0..1.
    return (Min(v, axis) - Min(c, axis)) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) {
        Debug::LogWarning("ScrollRect on '" + name() + "' has no content; position not set");
        return;
    }
    if (!std::isfinite(value)) {
        Debug::LogWarning("ScrollRect: normalised position is not a finite number; ignored");
        return;
    }
    if (movementType != MovementType::Unrestricted) value = math::Clamp01(value);
    Rect vb = ViewBounds();
    Rect cb = ContentBounds();
    float hidden = Size(cb, axis) - Size(vb, axis);
    // The inverse of NormalizedAxis: 0.25 with 200 hidden puts the content's minimum 50 below the
    // view's. Only the difference from the present minimum is added to the anchored position, so
    // pivot and anchors do not matter.
    float targetMin = Min(vb, axis) - value * hidden;
    Vec2 pos = c->anchoredPosition;
    At(pos, axis) += targetMin - Min(cb, axis);
    SetContentAnchoredPosition(pos);
}

Vec2 ScrollRect::normalizedPosition() const {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}

// The axes are set one after the other, so when both change listeners are called twice, the first
// time with the old y.
void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedAxis(v, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedAxis(v, 1);
}

// Dragging, Tick and the normalised setters all move the content through here. An unchanged
// position raises no event, and listeners run after the new position is in place.
void ScrollRect::SetContentAnchoredPosition(Vec2 pos) {
    RectTransform* c = content.get();
    if (!c || c->anchoredPosition == pos) return;
    c->anchoredPosition = pos;
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::WheelStep(int axis) const {
    if (scrollSensitivity > 0 && std::isfinite(scrollSensitivity)) return scrollSensitivity;
    RectTransform* c = content.get();
    if (!c) return 0;
    // Leading edges in reading order (top down, left to right) and the sizes of the rows.
    std::vector<float> edges;
    float size = 0;
    for (int i = 0; i < c->childCount(); ++i) {
        GameObject* go = c->GetChild(i)->gameObject();
        RectTransform* rt = go->rectTransform();
        if (!rt || !go->activeSelf()) continue;
        Rect b = BoundsIn(rt, ContentParent());
        edges.push_back(axis == 0 ? b.x : -b.yMax());
        size = std::max(size, Size(b, axis));
    }
    std::sort(edges.begin(), edges.end());
    std::vector<float> gaps;
    for (size_t i = 1; i < edges.size(); ++i)
        if (edges[i] - edges[i - 1] > 0.5f) gaps.push_back(edges[i] - edges[i - 1]);
    if (!gaps.empty()) {
        // The median: a header or a last row of another height does not set the step.
        std::nth_element(gaps.begin(), gaps.begin() + (gaps.size() - 1) / 2, gaps.end());
        return gaps[(gaps.size() - 1) / 2];
    }
    if (size > 0) return size;
    return Size(ViewBounds(), axis) / 10;
}

void ScrollRect::Scroll(Vec2 notches) {
    RectTransform* c = content.get();
    if (dragging_ || !c || !std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    // A view that scrolls only across takes the usual wheel: towards the user shows the right.
    if (horizontal && !vertical && notches.x == 0) notches.x = -notches.y;
    // Away from the user (y > 0) shows what is above, so the content moves down; to the right
    // (x > 0) shows what is right, so the content moves left.
    const Vec2 move{horizontal ? -notches.x * WheelStep(0) : 0,
                    vertical ? -notches.y * WheelStep(1) : 0};
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float d = Get(move, axis);
        if (d == 0) continue;
        float& left = At(wheelLeft_, axis);
        // A turn takes over from a flick, and one against the glide starts from here.
        At(velocity_, axis) = 0;
        if (left * d < 0) left = 0;
        left += d;
        // No further than the edge: the last notch lands on it.
        if (movementType != MovementType::Unrestricted)
            left = std::clamp(left, std::min(0.0f, Max(view, axis) - Max(bounds, axis)),
                              std::max(0.0f, Min(view, axis) - Min(bounds, axis)));
    }
    if (!inertia) {
        Vec2 pos = c->anchoredPosition + wheelLeft_;
        wheelLeft_ = {};
        SetContentAnchoredPosition(pos);
    }
}

ScrollRect* ScrollRect::WheelTarget(Vec2 screenPoint) {
    GameObject* hit = EventSystem::Raycast(screenPoint);
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (ScrollRect* s : t->gameObject()->GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled() && !s->IsDestroyPending()) return s;
    return nullptr;
}

void ScrollRect::Tick(float dt) {
    RectTransform* c = content.get();
    if (!c || !(dt > 0)) return;
    Vec2 cur = c->anchoredPosition;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}) || !(wheelLeft_ == Vec2{}))) {
        Vec2 pos = cur;
        const float rate = math::Clamp01(decelerationRate);
        for (int axis = 0; axis < 2; ++axis) {
            bool on = axis == 0 ? horizontal : vertical;
            float& v = At(velocity_, axis);
            float& left = At(wheelLeft_, axis);
            if (!on) {
                v = 0;
                left = 0;
                continue;
            }
            float off = Get(offset, axis);
            // Past an edge the spring brings the content back, unless the wheel's glide is
            // already taking it inside (a glide never heads out: Scroll stops it at the edge).
            if (movementType == MovementType::Elastic && off != 0 && !(left * off > 0)) {
                left = 0;
                At(pos, axis) = SpringDamp(Get(cur, axis), Get(cur, axis) + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                // Close enough: land exactly on the edge.
                if (std::fabs(Get(cur, axis) + off - Get(pos, axis)) < 0.01f) {
                    At(pos, axis) = Get(cur, axis) + off;
                    v = 0;
                }
            } else if (left != 0) {
                // The wheel's glide: its speed falls as a flick's does, and it ends on its
                // target once slower than a flick's stop (1 unit per second).
                float step = left;
                if (inertia && rate > 0 && rate < 1) {
                    step = left * (1 - std::pow(rate, dt));
                    if (std::fabs(left - step) * -std::log(rate) < 1) step = left;
                }
                At(pos, axis) += step;
                left -= step;
                v = left == 0 ? 0 : step / dt;
            } else if (inertia) {
                v *= std::pow(rate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(pos, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 clamp = CalculateOffset(pos - cur);
            if (clamp.x != 0) velocity_.x = wheelLeft_.x = 0;
            if (clamp.y != 0) velocity_.y = wheelLeft_.y = 0;
            pos += clamp;
        }
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia && havePrev_) {
        Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
        float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (v - velocity_) * k;
    }
    prevPosition_ = c->anchoredPosition;
    havePrev_ = true;
}

void ScrollRect::LateUpdate() {
    const PointerFrame& p = Input::pointer();
    if (!(p.wheel == Vec2{}) && WheelTarget(p.wheelPosition) == this) Scroll(p.wheel);
    Tick(Time::unscaledDeltaTime());
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    // From the press point, so the content follows the finger from where it went down.
    if (!c || !PointerInParent(e.pressPosition, pointerStart_)) return;
    dragging_ = true;
    contentStart_ = c->anchoredPosition;
    // Speed is measured from here, so movement before the drag does not count toward the throw.
    prevPosition_ = c->anchoredPosition;
    havePrev_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    Vec2 local;
    if (!dragging_ || !c || !PointerInParent(e.position, local)) return;
    Vec2 cur = c->anchoredPosition;
    // Measured from the start of the drag, not summed from frame deltas, so a pull absorbed at an
    // edge causes no drift: returning the pointer to the press point returns the content to its
    // start.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    Vec2 offset = CalculateOffset(pos - cur);
    // Pins the content to the edge, which is the final result for clamped movement; the offset is
    // zero when unrestricted.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect v = ViewBounds();
        // Pulled past an edge: show part of the pull, less the further it goes.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The speed is kept on purpose: the next Tick uses it for the glide or the spring back.
    dragging_ = false;
}

}  // namespace eng
