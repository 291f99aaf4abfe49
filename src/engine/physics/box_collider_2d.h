// BoxCollider2D: an axis-aligned trigger box on a game object.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

namespace physics_detail {
struct Access;
/// Writes so far to any collider's size, offset or trigger flag.
inline uint64_t fieldWrites = 0;
}  // namespace physics_detail

/// A collider setting that reads as its value and counts its writes, so that the trigger pass
/// and the pointer lookup can tell from one number that no collider's settings changed instead
/// of reading every collider. Written whole (`size = {2, 1}`), not member by member.
template <class T>
class ColliderField {
  public:
    ColliderField(const T& v) : value_(v) {}  // NOLINT(google-explicit-constructor): a field
    ColliderField(const ColliderField&) = default;
    ColliderField& operator=(const T& v) {
        value_ = v;
        ++physics_detail::fieldWrites;
        return *this;
    }
    ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    const T& get() const { return value_; }

  private:
    T value_;
};

/// An axis-aligned box that takes part in the trigger pass and in pointer picking while it is
/// enabled on an object active in the hierarchy. Its size and offset are local units, scaled by
/// the transform's lossy scale; rotation moves the offset but does not turn the box.
class BoxCollider2D final : public Component {
  public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    /// Width and height in local units.
    ColliderField<Vec2> size{Vec2{1, 1}};
    /// Centre of the box relative to the transform, in local units.
    ColliderField<Vec2> offset{Vec2{}};
    /// Pairs report overlaps when at least one of the two colliders is a trigger.
    ColliderField<bool> isTrigger{true};

    /// The box in world units (lower-left corner and size), as of now.
    Rect WorldBounds() const;
    /// The object's tag.
    bool CompareTag(std::string_view tag) const;
    /// Creation order among colliders (later colliders have larger numbers).
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Physics2D;
    friend struct physics_detail::Access;
    uint32_t proxy_ = 0;
    uint64_t creationIndex_ = 0;
};

}  // namespace eng
