// The screen the game draws to: size in pixels, the safe area and the DPI, set by the platform.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Screen {
  public:
    /// Pixels.
    static int width();
    static int height();
    /// The part of the screen free of notches and rounded corners, in pixels (origin
    /// bottom-left); the whole screen unless the platform says otherwise.
    static Rect safeArea();
    static float dpi();
    static void Set(int widthPixels, int heightPixels);
    static void SetSafeArea(Rect pixels);
    static void SetDpi(float dpi);
    /// 1080×1920, no notch.
    static void Reset();
};

}  // namespace eng
