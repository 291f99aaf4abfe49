// Text: a UI label. Layout and glyphs are the renderer's; this is the data it draws.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace eng {

/// Where text sits inside its rect: nine anchors.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The anchor as a point of the unit square (x: 0 left … 1 right, y: 0 bottom … 1 top).
Vec2 TextAnchorPoint(TextAnchor anchor);

class Text : public Graphic {
  public:
    std::string text;
    /// Canvas units (pixels at scale 1).
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiple of the font's line height.
    float lineSpacing = 1;
    /// Resource path of the font; empty for the default font.
    std::string font;
    /// Shrink or grow the font between the two sizes so that the text fits its rect.
    bool bestFit = false;
    /// Canvas units.
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

}  // namespace eng
