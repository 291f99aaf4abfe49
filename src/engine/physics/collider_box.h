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

// The box of a centre and a lossy scale (world units).
inline WorldBox BoxAround(Vec3 centre, Vec3 scale, Vec2 size) {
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

/// Where a chain of unrotated transforms puts a point of the last one's parent space:
/// world = scale ⊙ p + offset, folded from the root down (as the world pose composes).
struct Affine {
    Vec3 scale = Vec3::One();
    Vec3 offset;
    /// One level further down: a child with this local position and scale.
    Affine Then(Vec3 localPosition, Vec3 localScale) const {
        return {Vec3::Scale(scale, localScale), Vec3::Scale(scale, localPosition) + offset};
    }
    /// The box of `size` centred at `centre` (local units of the last transform on the chain).
    WorldBox BoxOf(Vec2 centre, Vec2 size) const {
        return BoxAround(Vec3::Scale(scale, Vec3{centre.x, centre.y, 0}) + offset, scale, size);
    }
};

/// The chain from `t` to the root without rotation, folded; false when some transform on it is
/// rotated (or the chain is deeper than kMaxDepth levels).
constexpr int kMaxDepth = 16;
inline bool FoldChain(const Transform* t, Affine& out) {
    const Transform* levels[kMaxDepth];
    int n = 0;
    for (const Transform* p = t; p; p = p->parent()) {
        if (p->localEulerZ() != 0 || n == kMaxDepth) return false;
        levels[n++] = p;
    }
    Affine a;
    for (int k = n - 1; k >= 0; --k)
        a = a.Then(levels[k]->localPosition(), levels[k]->localScale());
    out = a;
    return true;
}

/// The box of `size` centred at `offset` (local units) under `t`, scaled by its lossy scale.
inline WorldBox ComputeWorldBox(const Transform* t, Vec2 offset, Vec2 size) {
    if (!t) return {};
    Affine a;
    if (FoldChain(t, a)) return a.BoxOf(offset, size);
    // Rotated somewhere: the full pose (rotation moves the offset, the box stays upright).
    Pose2D pose = t->WorldPose();
    return BoxAround(pose.Apply(Vec3{offset.x, offset.y, 0}), pose.scale, size);
}

/// A parent chain read once for the colliders under the same parent (siblings come one after
/// another in the pass): the latest change on it, whether it is all plain transforms, and, when
/// nothing on it is rotated, where it puts its children.
struct ChainMemo {
    const Transform* parent = nullptr;
    bool known = false;
    uint64_t lastChange = 0;
    bool plain = true;  // only plain Transforms (their change stamps tell every change)
    // Folded on first use: a walk that finds a collider's box still good never needs it.
    mutable bool folded = false;
    mutable bool simple = true;  // `chain` holds: nothing on it rotated, not too deep
    mutable Affine chain;

    /// Reads the chain of `p` unless it is the one already read. Transforms must not change
    /// while the memo is in use.
    void Learn(const Transform* p) {
        if (known && p == parent) return;
        known = true;
        parent = p;
        lastChange = 0;
        plain = true;
        for (const Transform* q = p; q; q = q->parent()) {
            lastChange = std::max(lastChange, q->lastChange());
            plain = plain && typeid(*q) == typeid(Transform);
        }
        folded = false;
    }
    /// Where the chain puts its children (`chain`, when `simple`).
    void Fold() const {
        if (folded) return;
        folded = true;
        chain = Affine{};
        simple = FoldChain(parent, chain);
    }
};

/// Two parent chains kept at once, the one used longer ago making room for a new one: a walk
/// over the colliders meets each tile (under its floor) and then its checker (under the tile),
/// so the floor's chain stays known across the whole floor.
struct ChainMemos {
    ChainMemo slot[2];
    int recent = 0;  // the slot used last

    const ChainMemo& Learn(const Transform* p) {
        for (int i = 0; i < 2; ++i)
            if (slot[i].known && slot[i].parent == p) return slot[recent = i];
        recent ^= 1;
        slot[recent].Learn(p);
        return slot[recent];
    }
};

/// ComputeWorldBox for a transform whose parent chain `m` has learnt: the same numbers, without
/// walking the chain again.
inline WorldBox ComputeWorldBox(const Transform* t, const ChainMemo& m, Vec2 offset, Vec2 size) {
    m.Fold();
    if (!m.simple || t->localEulerZ() != 0) return ComputeWorldBox(t, offset, size);
    return m.chain.Then(t->localPosition(), t->localScale()).BoxOf(offset, size);
}

}  // namespace eng::physics_detail
