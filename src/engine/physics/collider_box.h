// Internal to the physics module: a collider's world box, computed without trigonometry when no
// transform on the way to the root is rotated (the common case for tiles).
#pragma once

#include <algorithm>
#include <cmath>
#include <typeinfo>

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

/// A parent chain read once for the colliders under the same parent (siblings come one after
/// another in the pass): the latest change on it, whether it is all plain transforms without
/// rotation, and each level's local scale and position, parent first.
struct ChainMemo {
    static constexpr int kMaxDepth = 16;
    const Transform* parent = nullptr;
    bool known = false;
    uint64_t lastChange = 0;
    bool plain = true;   // only plain Transforms (their change stamps tell every change)
    bool simple = true;  // no rotation and no deeper than kMaxDepth: ComputeWorldBox's fast walk
    int depth = 0;
    Vec3 scale[kMaxDepth], position[kMaxDepth];

    /// Reads the chain of `p` unless it is the one already read. Transforms must not change
    /// while the memo is in use.
    void Learn(const Transform* p) {
        if (known && p == parent) return;
        known = true;
        parent = p;
        lastChange = 0;
        plain = simple = true;
        depth = 0;
        for (; p; p = p->parent()) {
            lastChange = std::max(lastChange, p->lastChange());
            plain = plain && typeid(*p) == typeid(Transform);
            if (p->localEulerZ() != 0 || depth == kMaxDepth) {
                simple = false;
                continue;
            }
            scale[depth] = p->localScale();
            position[depth] = p->localPosition();
            ++depth;
        }
    }
};

/// ComputeWorldBox for a transform whose parent chain `m` has learnt: the same numbers, without
/// walking the chain again.
inline WorldBox ComputeWorldBox(const Transform* t, const ChainMemo& m, Vec2 offset, Vec2 size) {
    if (!m.simple || t->localEulerZ() != 0) return ComputeWorldBox(t, offset, size);
    Vec3 s = t->localScale();
    Vec3 centre = Vec3::Scale(Vec3{offset.x, offset.y, 0}, s) + t->localPosition();
    Vec3 scale = Vec3::Scale(Vec3::One(), s);
    for (int k = 0; k < m.depth; ++k) {
        centre = Vec3::Scale(centre, m.scale[k]) + m.position[k];
        scale = Vec3::Scale(scale, m.scale[k]);
    }
    WorldBox out;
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
