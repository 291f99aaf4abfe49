// BoxCollider2D: world bounds and the lifecycle hooks that keep the trigger pass informed.
#include "engine/physics/box_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_box.h"
#include "engine/physics/physics2d.h"

namespace eng {

// Ties the collider to Physics2D from construction to destruction and forwards its enable, disable
// and destroy hooks there; world bounds are computed afresh from the transform on each call.
BoxCollider2D::BoxCollider2D() {
    proxy_ = Physics2D::Register(this);
}

BoxCollider2D::~BoxCollider2D() {
    Physics2D::Unregister(this);
}

Rect BoxCollider2D::WorldBounds() const {
    physics_detail::WorldBox b = physics_detail::ComputeWorldBox(transform(), offset, size);
    // With no transform or non-finite numbers the caller gets a default Rect, with no separate
    // failure signal.
    if (!b.valid) return {};
    // Corners become corner plus size: a 2×1 box with no offset, at the origin with scale 2, spans
    // -2..2 by -1..1 and gives {-2, -1, 4, 2}.
    return {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
}

bool BoxCollider2D::CompareTag(std::string_view tag) const {
    // A collider without a game object matches no tag.
    return gameObject() && gameObject()->CompareTag(tag);
}

void BoxCollider2D::OnEnable() {
    Physics2D::Enabled(this);
}
void BoxCollider2D::OnDisable() {
    Physics2D::Disabled(this);
}
void BoxCollider2D::OnDestroy() {
    Physics2D::Destroyed(this);
}

}  // namespace eng
