// Image: fill amount, native size and fill geometry.
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

// The point where a ray from the centre of the unit square at `degrees` meets its edge.
Vec2 SquareEdge(float degrees) {
    // A ray from the centre leaves through the side its larger component points at, so dividing by
    // that component puts it exactly 0.5 from the centre. At 45 degrees both are about 0.707, t is
    // 0.707 and the point is the corner (1, 1). The larger of the two is at least 0.707, so the
    // division cannot be by zero.
    float r = degrees * math::kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Tested before the clamp, so an infinity is refused too and does not become an empty or a
    // full image.
    if (!std::isfinite(amount)) {
        Debug::LogWarning("Image::SetFillAmount: not a finite number; ignored");
        return;
    }
    fillAmount_ = math::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) {
        Debug::LogWarning("Image::SetNativeSize on '" + name() + "': no sprite or no rect");
        return;
    }
    Canvas* c = canvas();
    float refPpu = c ? c->referencePixelsPerUnit() : 100.0f;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    // Canvas units per sprite pixel. A sprite 200 pixels wide at 50 pixels per unit, on a canvas
    // with a reference of 100, gives k = 2 and a width of 400.
    float k = refPpu / ppu;
    // The anchors must meet first: sizeDelta is the whole size only when the rect does not stretch
    // with its parent.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(sprite->width) * k, float(sprite->height) * k};
}

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // The size tests also protect the two aspect divisions below from a zero height.
    if (!preserveAspect || type == Type::Sliced || !sprite || sprite->width <= 0 ||
        sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteAspect = float(sprite->width) / float(sprite->height);
    float rectAspect = r.width / r.height;
    // A relatively wider sprite takes the full width and is centred vertically. A 200x100 sprite
    // in a 100x100 rect has aspect 2 against 1, so h is 50 with 25 free above and below.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

Rect Image::FillRect01() const {
    if (type != Type::Filled) return {0, 0, 1, 1};
    float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == OriginRight ? Rect(1 - f, 0, f, 1) : Rect(0, 0, f, 1);
        case FillMethod::Vertical:
            return fillOrigin == OriginTop ? Rect(0, 1 - f, 1, f) : Rect(0, 0, 1, f);
        case FillMethod::Radial360:
            break;
    }
    return {0, 0, 1, 1};
}

std::vector<Vec2> Image::RadialFillPolygon() const {
    std::vector<Vec2> poly;
    float f = type == Type::Filled ? fillAmount_ : 1.0f;
    if (f <= 0) return poly;
    // Start direction by origin: bottom, right, top, left.
    static constexpr float kStart[4] = {270, 0, 90, 180};
    // The double modulo keeps the index in 0..3 for a negative origin as well: -1 becomes 3, the
    // left.
    float start = kStart[(fillOrigin % 4 + 4) % 4];
    float sweep = 360 * f * (fillClockwise ? -1.0f : 1.0f);
    poly.push_back({0.5f, 0.5f});
    poly.push_back(SquareEdge(start));
    // The square's corners passed by the sweep, in sweep order.
    float step = fillClockwise ? -90.0f : 90.0f;
    // Corners lie at 45 + 90n degrees. The floor finds the one at or below the start, which is the
    // first a clockwise sweep meets; a counter-clockwise sweep needs the next one up.
    float corner = 45 + 90 * std::floor((start - 45) / 90);
    if (!fillClockwise) corner += 90;
    if (math::Approximately(corner, start)) corner += step;
    for (int i = 0; i < 5; ++i, corner += step) {
        // Both differences carry the sweep's sign, so the ratio is positive in either direction.
        // Half a clockwise fill from the bottom starts at 270 with a sweep of -180: corners 225
        // (0.25) and 135 (0.75) are added, and 45 (1.25) ends the loop.
        float passed = (corner - start) / sweep;  // 0..1 along the sweep
        if (passed <= 0 || passed >= 1) break;
        poly.push_back(SquareEdge(corner));
    }
    poly.push_back(SquareEdge(start + sweep));
    return poly;
}

}  // namespace eng
