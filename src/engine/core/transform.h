// Transform and RectTransform: local pose, the parent chain and sibling order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

/// 2D affine pose of an object in world space: world = origin + M · local (z kept apart).
struct Pose2D {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;  // rotation and scale
    Vec3 origin;                               // world position (z: the object's world z)
    float rotationZ = 0;                       // degrees
    Vec3 scale = Vec3::One();                  // lossy scale
    Vec3 Apply(Vec3 p) const;
    /// The local point of a world point; (0, 0) when the pose flattens its plane (Invertible
    /// false), so callers that hit-test must ask Invertible first.
    Vec3 Inverse(Vec3 p) const;
    /// False when the pose squashes the plane to a line or a point (a zero scale): nothing
    /// drawn through it covers any area.
    bool Invertible() const;
};

/// Position with z, z-rotation in degrees and scale; parent, children and sibling index.
/// Local position is in the parent's units (world units, or canvas units under a canvas).
class Transform : public Component {
  public:
    Transform() = default;

    Vec3 localPosition() const { return LocalPositionImpl(); }
    void SetLocalPosition(Vec3 p) {
        SetLocalPositionImpl(p);
        Touch();
    }
    /// Local z-rotation in degrees.
    float localEulerZ() const { return localEulerZ_; }
    void SetLocalEulerZ(float degrees) {
        localEulerZ_ = degrees;
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    /// A counter that grows with every change made through a Transform setter (or re-parenting)
    /// anywhere; with `UnchangedSince` a system can tell that a world pose is still what it was.
    static uint64_t ChangeStamp() { return changeCounter_; }
    /// No setter has changed this transform or any of its ancestors after `stamp`. (RectTransform
    /// fields written directly are not tracked.)
    bool UnchangedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ > stamp) return false;
        return true;
    }
    /// The stamp of the last change made to this transform itself (its ancestors not counted).
    uint64_t lastChange() const { return changedAt_; }

    /// The stamp of the latest change to a watched transform (see `Watch`), 0 before any.
    static uint64_t WatchedChangeStamp() { return watchedChange_; }
    /// Watches this transform and its ancestors for good: a change to any of them, and every
    /// later ancestor it is re-parented under, advances `WatchedChangeStamp`. A system that
    /// watches what it depends on can tell from that one stamp that none of it moved.
    void Watch() {
        for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
    }

    /// World position.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World z-rotation in degrees.
    float eulerZ() const;
    void SetEulerZ(float degrees);
    Vec3 lossyScale() const;
    Pose2D WorldPose() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local values.
    /// A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// A direct child by name, or a path of names joined by '/'; inactive children count.
    Transform* Find(std::string_view pathOrName) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

  protected:
    virtual Vec3 LocalPositionImpl() const { return localPosition_; }
    virtual void SetLocalPositionImpl(Vec3 p) { localPosition_ = p; }
    Vec3 localPosition_;

    void Touch() {
        changedAt_ = ++changeCounter_;
        if (watched_) watchedChange_ = changedAt_;
    }

  private:
    friend class World;
    static inline uint64_t changeCounter_ = 0;
    static inline uint64_t watchedChange_ = 0;
    // The change stamp and the parent first: a check that nothing moved reads one cache line.
    uint64_t changedAt_ = 0;
    Transform* parent_ = nullptr;
    float localEulerZ_ = 0;
    // Watched (see `Watch`); an ancestor of a watched transform is watched too.
    bool watched_ = false;
    Vec3 localScale_ = Vec3::One();
    std::vector<Transform*> children_;
};

/// The UI transform: anchors and pivot against the parent's rectangle, an anchored position and
/// a size delta, all in canvas units. Its local position follows from those.
class RectTransform : public Transform {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// offsetMin = anchoredPosition − sizeDelta ⊙ pivot.
    Vec2 offsetMin() const;
    /// offsetMax = anchoredPosition + sizeDelta ⊙ (1 − pivot).
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// The rectangle in local space (x, y the lower-left corner relative to the pivot).
    Rect rect() const;
    /// Full stretch over the parent: anchors 0..1, zero offsets.
    void Stretch();
    void SetSizeWithCurrentAnchors(bool vertical, float size);
    /// The parent's rectangle in the parent's local space (zero size for a non-UI parent).
    Rect ParentRect() const;
    /// World (screen for an overlay canvas) corners: lower-left, upper-right.
    Rect WorldRect() const;

  protected:
    Vec3 LocalPositionImpl() const override;
    void SetLocalPositionImpl(Vec3 p) override;
};

}  // namespace eng
