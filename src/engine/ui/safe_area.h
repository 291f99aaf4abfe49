// SafeArea: keeps a UI panel inside the part of the screen free of notches and rounded corners.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

/// Sets its RectTransform's anchors to the device's safe area (`Screen::safeArea()` in pixels
/// divided by the screen size), when it wakes and whenever the safe area or the screen size
/// has changed, checked every frame. The panel's offsets are left alone: give it zero offsets
/// (`RectTransform::Stretch`) under a full-screen parent so that its edges follow the anchors.
class SafeArea : public Component {
  public:
    void Awake() override;
    void Update() override;

    /// Anchors (0..1 of the screen) for a safe area of `pixels` on a `width`×`height` pixel
    /// screen: min = lower-left ÷ size, max = upper-right ÷ size, clamped to 0..1. A screen
    /// without a positive size gives the full range.
    static Rect AnchorsFor(Rect pixels, int width, int height);

  private:
    /// Applies the anchors if the safe area or the screen size differs from the last applied.
    void Refresh();

    Rect lastSafe_{-1, -1, -1, -1};  // pixels; impossible until the first refresh
    int lastWidth_ = -1;             // pixels
    int lastHeight_ = -1;            // pixels
    bool warnedNoRect_ = false;
};

}  // namespace eng
