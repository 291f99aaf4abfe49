// CanvasScaler: the scale factor formulas.
#include "engine/ui/canvas_scaler.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {

// Turns a screen size into pixels per canvas unit, from either the constant or the reference
// resolution, and falls back to 1 with a warning when the input is not positive.
float CanvasScaler::ScaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
        Debug::LogWarning("CanvasScaler: screen " + std::to_string(screen.x) + "x" +
                          std::to_string(screen.y) + " or reference " +
                          std::to_string(reference.x) + "x" + std::to_string(reference.y) +
                          " is not positive; using scale 1");
        return 1;
    }
    // Clamping cannot repair a NaN, so a non-finite match counts as 0, the width.
    float m = std::isfinite(match) ? math::Clamp01(match) : 0.0f;
    // Blended in log space: equal to (W/Rw)^(1−m) · (H/Rh)^m.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // A screen twice as wide and equally high at match 0.5 gives logs 1 and 0, so 2^0.5, about
    // 1.41.
    return std::exp2(math::Lerp(logW, logH, m));
}

float CanvasScaler::ScaleFactorFor(float widthPixels, float heightPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // Written as a negation so that NaN is caught as well.
        if (!(constantScaleFactor > 0)) {
            Debug::LogWarning("CanvasScaler: constantScaleFactor is not positive; using 1");
            return 1;
        }
        return constantScaleFactor;
    }
    return ScaleWithScreenSize({widthPixels, heightPixels}, referenceResolution,
                               matchWidthOrHeight);
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor(float(Screen::width()), float(Screen::height()));
}

}  // namespace eng
