// Tween shortcuts on UI elements: fades, colours, fill amounts, anchored positions, size
// deltas and slider values. Each sets its target to the component it animates, so
// `tween::Kill(image)` or `tween::Kill(rectTransform)` reaches it.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

namespace tween {

/// The graphic's colour alpha to `alpha` (only the alpha changes).
Tween Fade(Graphic* g, float alpha, float seconds);
/// The group's alpha to `alpha`.
Tween Fade(CanvasGroup* group, float alpha, float seconds);
/// The graphic's whole colour, alpha included.
Tween Color(Graphic* g, eng::Color end, float seconds);
/// Fill amount to `end`; the end and every value set are clamped to 0..1.
Tween FillAmount(Image* image, float end, float seconds);
/// Anchored position, canvas units.
Tween AnchorPos(RectTransform* rt, Vec2 end, float seconds);
Tween AnchorPosX(RectTransform* rt, float x, float seconds);
Tween AnchorPosY(RectTransform* rt, float y, float seconds);
/// Size delta, canvas units.
Tween SizeDelta(RectTransform* rt, Vec2 end, float seconds);
/// The slider's value (clamped by the slider; raises its `onValueChanged`).
Tween SliderValue(Slider* slider, float end, float seconds);

}  // namespace tween
}  // namespace eng
