// Shared pieces of the UIAnimator sources: the registry of running animations per element and
// kind, the element setters, and the progress tween every channel is built on.
#pragma once

#include <functional>

#include "engine/anim/ui_animator.h"
#include "engine/core/transform.h"

namespace eng::anim_detail {

/// Remembers a tween as a running animation of `type` on `rect`.
void Register(const RectTransform* rect, UIAnimationType type, Tween t);

/// A tween of progress 0 → 1 over `seconds` after `delay` seconds, eased, on the animator's
/// clock, targeted at `target`; `apply` receives the eased progress.
Tween Progress(const Object* target, float seconds, float delay, Ease ease,
               std::function<void(float)> apply);

void SetPosition(RectTransform* rect, Vec3 p);
void SetRotation(RectTransform* rect, float degrees);
void SetScale(RectTransform* rect, Vec3 s);

}  // namespace eng::anim_detail
