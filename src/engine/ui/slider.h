// Slider: a value between a minimum and a maximum, shown by a fill rect and a handle rect,
// set by code or by pressing and dragging on it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Stretched along the slider's axis up to the value: its anchors are set from it (or, when
    /// it carries a horizontally or vertically filled Image, that image's fill amount).
    Ref<RectTransform> fillRect;
    /// Its anchors are placed at the value along the axis.
    Ref<RectTransform> handleRect;
    /// Raised with the new value whenever `SetValue` (or a drag) changes it.
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Re-clamps the value (raising `onValueChanged` if that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamped to min..max (and rounded with whole numbers); raises `onValueChanged` when the
    /// stored value changes. A non-finite value is logged and ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    /// Moves the fill and handle to the value.
    void UpdateVisuals();

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(const PointerEventData& e) override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    int axis() const;
    bool reversed() const;
    void UpdateFromPointer(Vec2 screen);

    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace eng
