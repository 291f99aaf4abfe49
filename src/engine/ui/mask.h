// Mask and RectMask2D: clip a UI subtree to a rectangle, for drawing and for raycasts.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

/// Clips its children to its own rect. The graphic on the same object (if any) is the mask's
/// shape; it is drawn only with `showMaskGraphic` but still takes raycasts.
class Mask : public Component {
  public:
    bool showMaskGraphic = true;
};

/// Clips its children to its own rect; needs no graphic.
class RectMask2D : public Component {};

namespace ui {

/// The object carries an enabled Mask or RectMask2D.
bool IsClipper(const GameObject* go);
/// Screen rectangle (pixels) that drawing of `go` is clipped to: the intersection of the
/// world rects of every enabled clipper on `go` and above; none when nothing clips it.
/// An empty intersection gives a zero-size rect.
std::optional<Rect> ScreenClipRect(const GameObject* go);
/// The screen point lies inside every enabled clipper on `go` and above.
bool InsideClipping(const GameObject* go, Vec2 screenPoint);

}  // namespace ui
}  // namespace eng
