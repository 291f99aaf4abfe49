// Graphic: canvas lookup, hit test and draw colour.
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace eng {

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

bool Graphic::IsRaycastLocationValid(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    // A graphic scaled to nothing (the first frame of a scale-in) covers no point.
    const Pose2D pose = rt->WorldPose();
    if (!pose.Invertible()) return false;
    return rt->rect().Contains(pose.Inverse(Vec3(screenPoint.x, screenPoint.y, 0)).xy());
}

Color Graphic::DrawColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

}  // namespace eng
