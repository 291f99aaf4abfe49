// UIComponentBase: the base of animated views and buttons. It records the element's start pose
// and alpha at Awake and can put each of them back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RectTransform;

class UIComponentBase : public Component {
  public:
    /// Records the start values before anything has moved the element. A subclass that
    /// overrides Awake calls this first.
    void Awake() override;

    /// Records the element's current values as its start values.
    void RecordStartValues();

    /// The element's RectTransform; null (with a warning at Awake) on a non-UI object.
    RectTransform* rectTransform() const;

    /// Anchored position at Awake (x, y in canvas units; z is 0).
    Vec3 startPosition() const { return startPosition_; }
    /// Local z-rotation at Awake, degrees.
    float startRotation() const { return startRotation_; }
    Vec3 startScale() const { return startScale_; }
    /// CanvasGroup alpha (else Graphic alpha, else 1) at Awake.
    float startAlpha() const { return startAlpha_; }

    virtual void ResetPosition();
    virtual void ResetRotation();
    virtual void ResetScale();
    virtual void ResetAlpha();
    /// All four.
    void ResetToStartValues();

  private:
    Vec3 startPosition_;
    float startRotation_ = 0;
    Vec3 startScale_ = Vec3::One();
    float startAlpha_ = 1;
};

}  // namespace eng
