// UIAnimator punches (around the start value) and state animations (to the to value and back).
#include <utility>

#include "engine/anim/ui_alpha.h"
#include "engine/anim/ui_animator.h"
#include "engine/anim/ui_animator_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

using namespace anim_detail;

namespace {

template <class T>
Tween StartPunch(RectTransform* rect, const UIAnimationChannel<T>& ch, Vec3 start, Vec3 punch,
                 std::function<void(RectTransform*, Vec3)> apply) {
    apply(rect, start);
    Ref<RectTransform> r(rect);
    // The getter hands the tween the recorded start, so the punch swings around it even when
    // an earlier animation left the element elsewhere.
    Tween t = tween::Punch([start] { return start; },
                           [r, apply](Vec3 v) {
                               if (RectTransform* x = r.get()) apply(x, v);
                           },
                           punch, ch.duration, ch.vibrato, ch.elasticity);
    t.SetDelay(ch.delay).SetUnscaled(UIAnimator::ignoreTimeScale).SetTarget(rect);
    Register(rect, UIAnimationType::Punch, t);
    return t;
}

// Out in the first half of the duration, back in the second; the channel's ease shapes each
// half, and the outer clock is linear so the halves are equally long.
template <class T>
Tween StartState(const Object* target, const RectTransform* rect, const UIAnimationChannel<T>& ch,
                 std::function<void(float)> towardTo) {
    Ease ease = ch.ease;
    Tween t = Progress(target, ch.duration, ch.delay, Ease::Linear,
                       [towardTo = std::move(towardTo), ease](float p) {
                           float leg = p <= 0.5f ? 2 * p : 2 - 2 * p;
                           towardTo(EvaluateEase(ease, leg));
                       });
    Register(rect, UIAnimationType::State, t);
    return t;
}

}  // namespace

Tween UIAnimator::MovePunch(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    if (!rect || !a.move.enabled) return {};
    return StartPunch(rect, a.move, start, a.move.punch, SetPosition);
}

Tween UIAnimator::RotatePunch(RectTransform* rect, const UIAnimation& a, float start) {
    if (!rect || !a.rotate.enabled) return {};
    // Punched as a vector whose z is the angle in degrees.
    return StartPunch(rect, a.rotate, Vec3(0, 0, start), Vec3(0, 0, a.rotate.punch),
                      [](RectTransform* x, Vec3 v) { SetRotation(x, v.z); });
}

Tween UIAnimator::ScalePunch(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    if (!rect || !a.scale.enabled) return {};
    return StartPunch(rect, a.scale, start, a.scale.punch, SetScale);
}

Tween UIAnimator::MoveState(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    if (!rect || !a.move.enabled) return {};
    Vec3 to = MoveTo(a, start);
    Ref<RectTransform> r(rect);
    return StartState(rect, rect, a.move, [r, start, to](float k) {
        if (RectTransform* x = r.get()) SetPosition(x, Vec3::Lerp(start, to, k));
    });
}

Tween UIAnimator::RotateState(RectTransform* rect, const UIAnimation& a, float start) {
    if (!rect || !a.rotate.enabled) return {};
    float to = RotateTo(a, start);
    Ref<RectTransform> r(rect);
    return StartState(rect, rect, a.rotate, [r, start, to](float k) {
        if (RectTransform* x = r.get()) SetRotation(x, math::Lerp(start, to, k));
    });
}

Tween UIAnimator::ScaleState(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    if (!rect || !a.scale.enabled) return {};
    Vec3 to = ScaleTo(a, start);
    Ref<RectTransform> r(rect);
    return StartState(rect, rect, a.scale, [r, start, to](float k) {
        if (RectTransform* x = r.get()) SetScale(x, Vec3::Lerp(start, to, k));
    });
}

Tween UIAnimator::FadeState(RectTransform* rect, const UIAnimation& a, float start) {
    if (!rect || !a.fade.enabled) return {};
    Component* target = UIAlphaTarget(rect->gameObject());
    if (!target) {
        Debug::LogWarning("UIAnimator.FadeState: '" + rect->name() +
                          "' has neither a CanvasGroup nor a Graphic to fade");
        return {};
    }
    float to = FadeTo(a, start);
    Ref<Component> c(target);
    return StartState(target, rect, a.fade, [c, start, to](float k) {
        if (Component* x = c.get()) SetComponentAlpha(x, math::Lerp(start, to, k));
    });
}

}  // namespace eng
