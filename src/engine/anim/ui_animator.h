// UIAnimator: plays one channel of a view animation on a RectTransform as a tween (show and
// hide channels from → to, punches around the start value, state animations to the to value
// and back), and stops the running animations of one kind on an element.
#pragma once

#include "engine/anim/ui_animation.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {

class RectTransform;

class UIAnimator {
  public:
    /// Animations run on real time, unaffected by the game's time scale (default true). Read
    /// when an animation starts; the view and button timers follow it too.
    static inline bool ignoreTimeScale = true;

    // Values of a channel relative to the element's start values (see the channel types).
    static Vec3 MoveFrom(const UIAnimation& a, Vec3 startPosition);
    static Vec3 MoveTo(const UIAnimation& a, Vec3 startPosition);
    static float RotateFrom(const UIAnimation& a, float startDegrees);
    static float RotateTo(const UIAnimation& a, float startDegrees);
    static Vec3 ScaleFrom(const UIAnimation& a, Vec3 startScale);
    static Vec3 ScaleTo(const UIAnimation& a, Vec3 startScale);
    static float FadeFrom(const UIAnimation& a, float startAlpha);
    static float FadeTo(const UIAnimation& a, float startAlpha);

    // One channel from → to with its duration, delay and ease, under the animation's type. The
    // element takes the from value at once (so it holds it during the delay). A disabled channel
    // (or a null rect) starts nothing and returns an inactive tween.
    /// Anchored position (x, y in canvas units; z is unused by UI elements).
    static Tween Move(RectTransform* rect, const UIAnimation& a, Vec3 startPosition);
    static Tween Move(RectTransform* rect, const UIAnimation& a, Vec3 from, Vec3 to);
    /// Local z-rotation in degrees, straight from → to (no short-way wrap, so 0 → 360 spins).
    static Tween Rotate(RectTransform* rect, const UIAnimation& a, float startDegrees);
    static Tween Rotate(RectTransform* rect, const UIAnimation& a, float from, float to);
    static Tween Scale(RectTransform* rect, const UIAnimation& a, Vec3 startScale);
    static Tween Scale(RectTransform* rect, const UIAnimation& a, Vec3 from, Vec3 to);
    /// The alpha of the object's CanvasGroup if it has one, else of its Graphic; an object with
    /// neither is logged and starts nothing.
    static Tween Fade(RectTransform* rect, const UIAnimation& a, float startAlpha);
    static Tween Fade(RectTransform* rect, const UIAnimation& a, float from, float to);

    // Punches of the punch channels around the start values (tween punches, OutQuad segments),
    // registered as Punch animations. They end exactly on the start value.
    static Tween MovePunch(RectTransform* rect, const UIAnimation& a, Vec3 startPosition);
    static Tween RotatePunch(RectTransform* rect, const UIAnimation& a, float startDegrees);
    static Tween ScalePunch(RectTransform* rect, const UIAnimation& a, Vec3 startScale);

    // State animations: from the start value to the channel's to value in the first half of
    // its duration and back in the second (each half eased), registered as State animations.
    static Tween MoveState(RectTransform* rect, const UIAnimation& a, Vec3 startPosition);
    static Tween RotateState(RectTransform* rect, const UIAnimation& a, float startDegrees);
    static Tween ScaleState(RectTransform* rect, const UIAnimation& a, Vec3 startScale);
    static Tween FadeState(RectTransform* rect, const UIAnimation& a, float startAlpha);

    /// Stops the running animations of `type` on the element; with `complete` they first jump
    /// to their end values. Returns how many were running.
    static int StopAnimations(RectTransform* rect, UIAnimationType type, bool complete = true);
    /// Animations of `type` still running on the element.
    static int RunningCount(const RectTransform* rect, UIAnimationType type);
    /// Forgets the running animations (the tweens themselves belong to the tween module) and
    /// sets `ignoreTimeScale` back to true.
    static void Reset();
};

}  // namespace eng
