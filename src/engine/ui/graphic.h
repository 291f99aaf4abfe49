// Graphic: the base of everything a canvas draws (images, texts) and of every raycast target.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    /// The element's own colour (tweens and game code set it).
    Color color = Color::White();
    /// Takes part in UI raycasts; a transparent graphic still does (a lock layer).
    bool raycastTarget = true;
    /// Colour multiplied in by a Selectable's state (pressed, disabled); kept apart from
    /// `color` so that a transition and a colour tween do not fight.
    Color tint = Color::White();

    /// The nearest Canvas above (or on) this object, null outside a canvas.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    /// Whether a screen point (pixels, origin bottom-left) hits this graphic: inside its rect.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

    /// The colour to draw with: color × tint, alpha also multiplied by the CanvasGroups above.
    Color DrawColor() const;
};

}  // namespace eng
