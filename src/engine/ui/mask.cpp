// Mask and RectMask2D: the clipping queries used by the renderer and the raycaster.
#include "engine/ui/mask.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng::ui {
namespace {

// A component waiting to be destroyed stops clipping at once, not when it is finally removed.
bool Enabled(const Component* c) {
    return c && c->enabled() && !c->IsDestroyPending();
}

// Takes the point into the mask's local space, so a rotated mask is tested against its real
// outline.
bool InsideRect(const RectTransform* rt, Vec2 screenPoint) {
    // A mask scaled to nothing shows nothing.
    const Pose2D pose = rt->WorldPose();
    if (!pose.Invertible()) return false;
    return rt->rect().Contains(pose.Inverse(Vec3(screenPoint.x, screenPoint.y, 0)).xy());
}

}  // namespace

bool IsClipper(const GameObject* go) {
    if (!go || !go->rectTransform()) return false;
    return Enabled(go->GetComponent<Mask>()) || Enabled(go->GetComponent<RectMask2D>());
}

std::optional<Rect> ScreenClipRect(const GameObject* go) {
    // Stays unset until a clipper is found, which lets callers tell "not clipped" from "clipped to
    // nothing".
    std::optional<Rect> clip;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (!IsClipper(g)) continue;
        Rect r = g->rectTransform()->WorldRect();
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Without the floor at zero, rects that do not meet would give a negative size: 0..100
        // against 150..200 has x0 = 150 and x1 = 100. Once empty, the result stays empty through
        // the clippers further up.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    return clip;
}

bool InsideClipping(const GameObject* go, Vec2 screenPoint) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        // IsClipper has already required a rect transform, so it can be dereferenced here. A null
        // `go` skips the loop and counts as inside.
        if (IsClipper(g) && !InsideRect(g->rectTransform(), screenPoint)) return false;
    }
    return true;
}

}  // namespace eng::ui
