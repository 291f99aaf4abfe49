// Tween shortcuts on a Transform: moves, scales, z-rotations and punches. Each sets its target
// to the transform, so `tween::Kill(transform)` reaches it.
#pragma once

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace eng::tween {

Tween Move(Transform* t, Vec3 worldEnd, float seconds);
Tween MoveX(Transform* t, float worldX, float seconds);
Tween MoveY(Transform* t, float worldY, float seconds);
Tween LocalMove(Transform* t, Vec3 end, float seconds);
Tween LocalMoveX(Transform* t, float x, float seconds);
Tween LocalMoveY(Transform* t, float y, float seconds);
Tween Scale(Transform* t, float uniformEnd, float seconds);
Tween Scale(Transform* t, Vec3 end, float seconds);
/// Local z-rotation to `endDegrees` (rotation mode of `tween::RotateZ`).
Tween LocalRotateZ(Transform* t, float endDegrees, float seconds);
Tween RotateZ(Transform* t, float endDegrees, float seconds);
Tween PunchPosition(Transform* t, Vec3 punch, float seconds, int vibrato = 10,
                    float elasticity = 1);
/// Punch of the local z-rotation by `punchDegrees`.
Tween PunchRotation(Transform* t, float punchDegrees, float seconds, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform* t, Vec3 punch, float seconds, int vibrato = 10,
                 float elasticity = 1);

}  // namespace eng::tween
