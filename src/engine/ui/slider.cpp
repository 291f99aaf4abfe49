// Slider: clamping, visuals and pointer input.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace eng {
namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("Slider::SetMinValue: not a finite number; ignored");
        return;
    }
    minValue_ = v;
    // The bounds may cross for a while. From 0..1 with value 0, a minimum of 5 gives the range
    // 1..5 and value 1; a maximum of 10 then gives value 5. Each step raises the event.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("Slider::SetMaxValue: not a finite number; ignored");
        return;
    }
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs lo <= hi, while the minimum may be the larger bound.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("Slider::SetValue: not a finite number; ignored");
        return;
    }
    float nv = Clamp(v);
    bool changed = nv != value_;
    value_ = nv;
    // Redrawn even if the value is the same, since a bound may have moved: 0.5 in 0..1 sits
    // halfway, in 0..2 at a quarter. It runs before the event, so listeners see the slider up to
    // date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below. Crossed bounds work: 2.5 between 10 and 0 gives
    // -7.5 / -10 = 0.75.
    if (math::Approximately(minValue_, maxValue_)) return 0;
    return math::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(math::Lerp(minValue_, maxValue_, math::Clamp01(t)));
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Image* img = fill->gameObject()->GetComponent<Image>();
        Vec2 mn{0, 0}, mx{1, 1};
        if (img && img->type == Image::Type::Filled &&
            (img->fillMethod == Image::FillMethod::Horizontal ||
             img->fillMethod == Image::FillMethod::Vertical)) {
            // The rect keeps its full anchors here and the image does the cropping.
            img->SetFillAmount(n);
        } else if (reversed()) {
            // At 0.25 a reversed fill spans 0.75 to 1, growing from the far end.
            Axis(mn, a) = 1 - n;
        } else {
            Axis(mx, a) = n;
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        Axis(mn, a) = Axis(mx, a) = reversed() ? 1 - n : n;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateFromPointer(Vec2 screen) {
    // The area the value spans: the fill's container, else the handle's, else the slider.
    RectTransform* area = nullptr;
    // The parent is measured, not the fill itself, whose size follows the value and would feed
    // back into it.
    if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area)
        if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) area = gameObject()->rectTransform();
    if (!area) return;
    Rect r = area->rect();
    float size = AxisOf({r.width, r.height}, axis());
    if (size <= 0) return;
    Vec2 local = area->InverseTransformPoint(Vec3(screen.x, screen.y, 0)).xy();
    // The rect's origin need not be 0: with x = -50 and width 200, a local x of 0 gives 0.25, or
    // 0.75 when reversed.
    float t = (AxisOf(local, axis()) - AxisOf({r.x, r.y}, axis())) / size;
    t = math::Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateFromPointer(e.position);
}

// Nothing to prepare: OnDrag uses the pointer's absolute position, not its distance from the
// start.
void Slider::OnInitializePotentialDrag(const PointerEventData&) {}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e.position);
}

}  // namespace eng
