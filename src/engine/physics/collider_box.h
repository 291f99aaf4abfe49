// Internal to the physics module: a collider's world box, computed without trigonometry when no
// transform on the way to the root is rotated (the common case for tiles).
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace eng::physics_detail {

/// World-space box (world units) and the transform's world z.
struct WorldBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float z = 0;
    /// False when there is no transform or the numbers are not finite.
    bool valid = false;
};

/// The box of `size` centred at `offset` (local units) under `t`, scaled by its lossy scale.
inline WorldBox ComputeWorldBox(const Transform* t, Vec2 offset, Vec2 size) {
    WorldBox out;
    if (!t) return out;
    // Walk up while nothing is rotated: world = parentScale ⊙ local + parentPosition at each
    // level (z scaled the same way), which is what the full pose gives without sin/cos.
    Vec3 centre{offset.x, offset.y, 0};
    Vec3 scale = Vec3::One();
    bool rotated = false;
    for (const Transform* p = t; p; p = p->parent()) {
        if (p->localEulerZ() != 0) {
            rotated = true;
            break;
        }
        Vec3 s = p->localScale();
        centre = Vec3::Scale(centre, s) + p->localPosition();
        scale = Vec3::Scale(scale, s);
    }
    if (rotated) {
        Pose2D pose = t->WorldPose();
        centre = pose.Apply(Vec3{offset.x, offset.y, 0});
        scale = pose.scale;
    }
    float hw = std::fabs(size.x * scale.x) * 0.5f;
    float hh = std::fabs(size.y * scale.y) * 0.5f;
    out.minX = centre.x - hw;
    out.maxX = centre.x + hw;
    out.minY = centre.y - hh;
    out.maxY = centre.y + hh;
    out.z = centre.z;
    out.valid = std::isfinite(out.minX) && std::isfinite(out.maxX) && std::isfinite(out.minY) &&
                std::isfinite(out.maxY) && std::isfinite(out.z);
    return out;
}

}  // namespace eng::physics_detail
