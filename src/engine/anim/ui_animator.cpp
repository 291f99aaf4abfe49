// UIAnimator: the registry of running animations, channel values, and the show/hide channels.
#include "engine/anim/ui_animator.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/anim/ui_alpha.h"
#include "engine/anim/ui_animator_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {
namespace anim_detail {
namespace {

using Key = std::pair<uint64_t, UIAnimationType>;
// Starts tweens that drive an element's position, rotation, scale or alpha, and remembers them so
// they can be stopped or counted later. Each channel call works out its end points, writes the
// from value, builds a 0 to 1 progress tween and registers it under the element's id and the
// animation's type. One key therefore holds a list, since an animation with several enabled
// channels adds one tween for each. StopAnimations empties that list, while finished tweens stay
// in it until a later Register sweeps them out.
std::map<Key, std::vector<Tween>>& Running() {
    static std::map<Key, std::vector<Tween>> running;
    return running;
}
Key KeyOf(const RectTransform* rect, UIAnimationType type) {
    // The id is stored rather than the address, so the registry keeps no pointer to an element
    // that may be destroyed.
    return {rect->GetInstanceID(), type};
}

std::vector<Tween> Take(const RectTransform* rect, UIAnimationType type) {
    auto& running = Running();
    auto it = running.find(KeyOf(rect, type));
    if (it == running.end()) return {};
    // The list is moved out and its entry erased before the caller works on it, so changes to the
    // registry made while tweens are being killed cannot disturb the caller's loop.
    std::vector<Tween> out = std::move(it->second);
    running.erase(it);
    return out;
}

int Count(const RectTransform* rect, UIAnimationType type) {
    auto& running = Running();
    auto it = running.find(KeyOf(rect, type));
    if (it == running.end()) return 0;
    int n = 0;
    // Finished tweens can still be in the list, so its size alone would count too many.
    for (const Tween& t : it->second) n += t.IsActive() ? 1 : 0;
    return n;
}

void ClearRegistry() {
    Running().clear();
}

}  // namespace

void Register(const RectTransform* rect, UIAnimationType type, Tween t) {
    if (!t.IsActive()) return;
    auto& running = Running();
    // Dead entries are dropped here so the registry stays as small as what is playing.
    for (auto it = running.begin(); it != running.end();) {
        std::erase_if(it->second, [](const Tween& x) { return !x.IsActive(); });
        // Erasing returns the next entry, so the loop never advances an iterator that has just
        // been invalidated.
        it = it->second.empty() ? running.erase(it) : std::next(it);
    }
    running[KeyOf(rect, type)].push_back(t);
}

Tween Progress(const Object* target, float seconds, float delay, Ease ease,
               std::function<void(float)> apply) {
    // The getter reads 0 at start, so the tween always runs the full 0 → 1 whatever happened to
    // the element in between; `apply` maps progress onto the channel's own from → to.
    Tween t = tween::To([] { return 0.0f; }, std::move(apply), 1.0f, seconds);
    t.SetEase(ease).SetDelay(delay).SetUnscaled(UIAnimator::ignoreTimeScale).SetTarget(target);
    return t;
}

void SetPosition(RectTransform* rect, Vec3 p) {
    rect->anchoredPosition = p.xy();
}
void SetRotation(RectTransform* rect, float degrees) {
    rect->SetLocalEulerZ(degrees);
}
void SetScale(RectTransform* rect, Vec3 s) {
    rect->SetLocalScale(s);
}

}  // namespace anim_detail

using namespace anim_detail;

Vec3 UIAnimator::MoveFrom(const UIAnimation& a, Vec3 start) {
    // Move values are offsets: a start x of 100 with a from x of -50 begins at 50.
    return start + a.move.from;
}
Vec3 UIAnimator::MoveTo(const UIAnimation& a, Vec3 start) {
    return start + a.move.to;
}
float UIAnimator::RotateFrom(const UIAnimation& a, float start) {
    return start + a.rotate.from;
}
float UIAnimator::RotateTo(const UIAnimation& a, float start) {
    return start + a.rotate.to;
}
Vec3 UIAnimator::ScaleFrom(const UIAnimation& a, Vec3 start) {
    // Scale values are factors on the start scale, so 1 keeps it and 0.5 on a start of 2 gives 1.
    return Vec3::Scale(start, a.scale.from);
}
Vec3 UIAnimator::ScaleTo(const UIAnimation& a, Vec3 start) {
    return Vec3::Scale(start, a.scale.to);
}
float UIAnimator::FadeFrom(const UIAnimation& a, float start) {
    // Fade values are factors too, clamped to 0..1: a start alpha of 0.5 with a from of 1.5 gives
    // 0.75, while 0.8 with 1.5 gives 1. A start alpha of 0 stays 0 whatever the factor.
    return math::Clamp01(start * a.fade.from);
}
float UIAnimator::FadeTo(const UIAnimation& a, float start) {
    return math::Clamp01(start * a.fade.to);
}

Tween UIAnimator::Move(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    return Move(rect, a, MoveFrom(a, start), MoveTo(a, start));
}
Tween UIAnimator::Move(RectTransform* rect, const UIAnimation& a, Vec3 from, Vec3 to) {
    // This test comes before the first write, so a disabled channel leaves the element where it
    // is.
    if (!rect || !a.move.enabled) return {};
    SetPosition(rect, from);
    // The closure can outlive this call, so it holds a Ref and tests it on every step instead of
    // keeping the raw pointer.
    Ref<RectTransform> r(rect);
    Tween t = Progress(rect, a.move.duration, a.move.delay, a.move.ease, [r, from, to](float p) {
        if (RectTransform* x = r.get()) SetPosition(x, Vec3::Lerp(from, to, p));
    });
    Register(rect, a.type, t);
    return t;
}

Tween UIAnimator::Rotate(RectTransform* rect, const UIAnimation& a, float start) {
    return Rotate(rect, a, RotateFrom(a, start), RotateTo(a, start));
}
Tween UIAnimator::Rotate(RectTransform* rect, const UIAnimation& a, float from, float to) {
    if (!rect || !a.rotate.enabled) return {};
    SetRotation(rect, from);
    Ref<RectTransform> r(rect);
    Tween t =
        Progress(rect, a.rotate.duration, a.rotate.delay, a.rotate.ease, [r, from, to](float p) {
            // Plain interpolation between the two angles: from 0 to 360, a progress of 0.5 gives
            // 180.
            if (RectTransform* x = r.get()) SetRotation(x, math::Lerp(from, to, p));
        });
    Register(rect, a.type, t);
    return t;
}

Tween UIAnimator::Scale(RectTransform* rect, const UIAnimation& a, Vec3 start) {
    return Scale(rect, a, ScaleFrom(a, start), ScaleTo(a, start));
}
Tween UIAnimator::Scale(RectTransform* rect, const UIAnimation& a, Vec3 from, Vec3 to) {
    if (!rect || !a.scale.enabled) return {};
    SetScale(rect, from);
    Ref<RectTransform> r(rect);
    Tween t = Progress(rect, a.scale.duration, a.scale.delay, a.scale.ease, [r, from, to](float p) {
        if (RectTransform* x = r.get()) SetScale(x, Vec3::Lerp(from, to, p));
    });
    Register(rect, a.type, t);
    return t;
}

Tween UIAnimator::Fade(RectTransform* rect, const UIAnimation& a, float start) {
    return Fade(rect, a, FadeFrom(a, start), FadeTo(a, start));
}
Tween UIAnimator::Fade(RectTransform* rect, const UIAnimation& a, float from, float to) {
    if (!rect || !a.fade.enabled) return {};
    // The component to fade is looked up once, here, and the tween keeps writing to that one until
    // it ends.
    Component* target = UIAlphaTarget(rect->gameObject());
    if (!target) {
        Debug::LogWarning("UIAnimator.Fade: '" + rect->name() +
                          "' has neither a CanvasGroup nor a Graphic to fade");
        return {};
    }
    SetComponentAlpha(target, from);
    // The tween targets the faded component, so it dies with it; the registry keys the rect.
    Ref<Component> c(target);
    Tween t = Progress(target, a.fade.duration, a.fade.delay, a.fade.ease, [c, from, to](float p) {
        if (Component* x = c.get()) SetComponentAlpha(x, math::Lerp(from, to, p));
    });
    Register(rect, a.type, t);
    return t;
}

int UIAnimator::StopAnimations(RectTransform* rect, UIAnimationType type, bool complete) {
    if (!rect) return 0;
    int n = 0;
    // Take has already removed the entry, so a second call for the same element and type finds
    // nothing and returns 0, unless something was registered in between.
    for (Tween& t : Take(rect, type)) {
        // Tweens that ended by themselves are neither killed nor counted: with three channels
        // started and one finished, the result is 2.
        if (!t.IsActive()) continue;
        t.Kill(complete);
        ++n;
    }
    return n;
}

int UIAnimator::RunningCount(const RectTransform* rect, UIAnimationType type) {
    // The count is of channel tweens, so one animation moving and fading an element counts as 2.
    return rect ? Count(rect, type) : 0;
}

void UIAnimator::Reset() {
    // The tweens are not killed here, but StopAnimations and RunningCount can no longer find those
    // started earlier.
    ClearRegistry();
    ignoreTimeScale = true;
}

}  // namespace eng
