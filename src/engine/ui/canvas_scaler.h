// CanvasScaler: how big one canvas unit is in screen pixels.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

/// Sits beside a Canvas and decides its scale factor (screen pixels per canvas unit).
class CanvasScaler : public Component {
  public:
    enum class ScaleMode {
        /// One canvas unit is `constantScaleFactor` pixels whatever the screen.
        ConstantPixelSize,
        /// Scales so that `referenceResolution` maps onto the screen, blending width and height.
        ScaleWithScreenSize,
    };

    /// This game lays out every screen against 1080×1920, so that is the default.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Pixels of the layout the screens are designed for.
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height, values between blend them (clamped to 0..1).
    float matchWidthOrHeight = 0;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float constantScaleFactor = 1;
    /// Sprite pixels per canvas unit at native size (100: one canvas unit per pixel for sprites
    /// imported at 100 pixels per world unit).
    float referencePixelsPerUnit = 100;

    /// Scale factor for the current screen.
    float scaleFactor() const;
    /// Scale factor for a screen of `widthPixels` × `heightPixels`.
    float ScaleFactorFor(float widthPixels, float heightPixels) const;

    /// (W/Rw)^(1−m) · (H/Rh)^m; logs and returns 1 for a non-positive screen or reference.
    static float ScaleWithScreenSize(Vec2 screenPixels, Vec2 referencePixels, float match);
};

}  // namespace eng
