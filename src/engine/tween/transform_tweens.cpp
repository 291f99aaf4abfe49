// Tween shortcuts on a Transform. Each reaches its transform through a weak Ref and targets it,
// so a destroyed transform kills the tween before any setter runs.
#include "engine/tween/transform_tweens.h"

#include "engine/core/log.h"

namespace eng::tween {
namespace {

// The public functions call this before anything else and return a default-made Tween when it
// fails, so the helpers below can count on a non-null transform.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Debug::LogError(std::string("tween: ") + what + " on a null transform; no tween started");
    return false;
}

// A Vec3 property of a transform by getter and setter members.
Tween Vec3Tween(Transform* t, Vec3 end, float seconds, Vec3 (Transform::*get)() const,
                void (Transform::*set)(Vec3)) {
    // Both lambdas copy this Ref instead of keeping the raw pointer, because they are run after
    // this call has returned, when the transform may be gone.
    Ref<Transform> ref(t);
    return To(
               [ref, get]() {
                   Transform* p = ref.get();
                   // The member pointer picks the property, so one helper serves position, local
                   // position and scale. A zero vector stands in when the transform no longer
                   // exists.
                   return p ? (p->*get)() : Vec3{};
               },
               [ref, set](Vec3 v) {
                   if (Transform* p = ref.get()) (p->*set)(v);
               },
               end, seconds)
        .SetTarget(t);
}

// One axis (0 = x, 1 = y) of a Vec3 property, the other axes left as they are.
Tween AxisTween(Transform* t, int axis, float end, float seconds, Vec3 (Transform::*get)() const,
                void (Transform::*set)(Vec3)) {
    // Animates a single float, so the getter picks one component out of the vector and the setter
    // puts it back into a freshly read one.
    Ref<Transform> ref(t);
    return To(
               [ref, get, axis]() {
                   Transform* p = ref.get();
                   if (!p) return 0.0f;
                   const Vec3 v = (p->*get)();
                   // Only 0 means x; any other axis value is treated as y.
                   return axis == 0 ? v.x : v.y;
               },
               [ref, get, set, axis](float x) {
                   Transform* p = ref.get();
                   if (!p) return;
                   // The vector is read again at each step and not remembered from the start, so
                   // tweens on different axes can run together. If another tween has moved y to 7,
                   // setting x to 3 writes (3, 7) and keeps z.
                   Vec3 v = (p->*get)();
                   (axis == 0 ? v.x : v.y) = x;
                   (p->*set)(v);
               },
               end, seconds)
        .SetTarget(t);
}

// For angles in degrees held as one float. It goes through the RotateZ overload that takes a
// getter and a setter, not the Transform overload further down, which itself calls this helper.
Tween RotationTween(Transform* t, float endDegrees, float seconds, float (Transform::*get)() const,
                    void (Transform::*set)(float)) {
    Ref<Transform> ref(t);
    return RotateZ(
               [ref, get]() {
                   Transform* p = ref.get();
                   return p ? (p->*get)() : 0.0f;
               },
               [ref, set](float z) {
                   if (Transform* p = ref.get()) (p->*set)(z);
               },
               endDegrees, seconds)
        .SetTarget(t);
}

// Like Vec3Tween, but hands on a punch vector where that one has an end value, along with vibrato
// and elasticity unchanged.
Tween PunchVec3(Transform* t, Vec3 punch, float seconds, int vibrato, float elasticity,
                Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
    Ref<Transform> ref(t);
    return Punch(
               [ref, get]() {
                   Transform* p = ref.get();
                   return p ? (p->*get)() : Vec3{};
               },
               [ref, set](Vec3 v) {
                   if (Transform* p = ref.get()) (p->*set)(v);
               },
               punch, seconds, vibrato, elasticity)
        .SetTarget(t);
}

}  // namespace

// Works on the transform's position; LocalMove is the same tween on localPosition. The getter and
// setter passed must belong to the same property, or the tween would read one value and write
// another.
Tween Move(Transform* t, Vec3 worldEnd, float seconds) {
    if (!Check(t, "Move")) return {};
    return Vec3Tween(t, worldEnd, seconds, &Transform::position, &Transform::SetPosition);
}

Tween MoveX(Transform* t, float worldX, float seconds) {
    if (!Check(t, "MoveX")) return {};
    return AxisTween(t, 0, worldX, seconds, &Transform::position, &Transform::SetPosition);
}

Tween MoveY(Transform* t, float worldY, float seconds) {
    if (!Check(t, "MoveY")) return {};
    return AxisTween(t, 1, worldY, seconds, &Transform::position, &Transform::SetPosition);
}

Tween LocalMove(Transform* t, Vec3 end, float seconds) {
    if (!Check(t, "LocalMove")) return {};
    return Vec3Tween(t, end, seconds, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween LocalMoveX(Transform* t, float x, float seconds) {
    if (!Check(t, "LocalMoveX")) return {};
    return AxisTween(t, 0, x, seconds, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween LocalMoveY(Transform* t, float y, float seconds) {
    if (!Check(t, "LocalMoveY")) return {};
    return AxisTween(t, 1, y, seconds, &Transform::localPosition, &Transform::SetLocalPosition);
}

// Has no null check of its own: the vector overload does it, so a null transform is logged once.
Tween Scale(Transform* t, float uniformEnd, float seconds) {
    return Scale(t, Vec3{uniformEnd, uniformEnd, uniformEnd}, seconds);
}

Tween Scale(Transform* t, Vec3 end, float seconds) {
    if (!Check(t, "Scale")) return {};
    return Vec3Tween(t, end, seconds, &Transform::localScale, &Transform::SetLocalScale);
}

// Reads and writes localEulerZ, while RotateZ below uses eulerZ.
Tween LocalRotateZ(Transform* t, float endDegrees, float seconds) {
    if (!Check(t, "LocalRotateZ")) return {};
    return RotationTween(t, endDegrees, seconds, &Transform::localEulerZ,
                         &Transform::SetLocalEulerZ);
}

Tween RotateZ(Transform* t, float endDegrees, float seconds) {
    if (!Check(t, "RotateZ")) return {};
    return RotationTween(t, endDegrees, seconds, &Transform::eulerZ, &Transform::SetEulerZ);
}

// Acts on the local position, unlike Move. Running it together with LocalMove on the same
// transform makes both write the same property, and the later write wins.
Tween PunchPosition(Transform* t, Vec3 punch, float seconds, int vibrato, float elasticity) {
    if (!Check(t, "PunchPosition")) return {};
    return PunchVec3(t, punch, seconds, vibrato, elasticity, &Transform::localPosition,
                     &Transform::SetLocalPosition);
}

Tween PunchRotation(Transform* t, float punchDegrees, float seconds, int vibrato,
                    float elasticity) {
    if (!Check(t, "PunchRotation")) return {};
    // PunchVec3 cannot be used because the angle is a float and that helper takes Vec3 members, so
    // the getter and setter are written out here with the same weak Ref.
    Ref<Transform> ref(t);
    // The punch runs on (0, 0, z) so the waypoint rule is the same as for the other punches.
    return Punch(
               [ref]() {
                   Transform* p = ref.get();
                   // x and y stay 0 in both the start value and the punch, so only z carries the
                   // angle.
                   return Vec3{0, 0, p ? p->localEulerZ() : 0.0f};
               },
               [ref](Vec3 v) {
                   // Only z is handed back to the transform; the other two components are padding.
                   if (Transform* p = ref.get()) p->SetLocalEulerZ(v.z);
               },
               Vec3{0, 0, punchDegrees}, seconds, vibrato, elasticity)
        .SetTarget(t);
}

// The punch is given per axis, so a scale can be punched unevenly, for instance wider but not
// taller with (0.2, 0, 0).
Tween PunchScale(Transform* t, Vec3 punch, float seconds, int vibrato, float elasticity) {
    if (!Check(t, "PunchScale")) return {};
    return PunchVec3(t, punch, seconds, vibrato, elasticity, &Transform::localScale,
                     &Transform::SetLocalScale);
}

}  // namespace eng::tween
