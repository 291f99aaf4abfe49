// View animation data: the four channels (move, rotate, scale, fade) of a show, hide, punch,
// state or loop animation, with their timing, and the preset asset that carries one.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace eng {

enum class UIAnimationType { Show, Hide, Punch, State, Loop };

const char* UIAnimationTypeName(UIAnimationType type);
/// Parses "Show", "Hide", …; returns false (and leaves `out`) for an unknown name.
bool ParseUIAnimationType(const std::string& name, UIAnimationType& out);

/// One channel of an animation. `from` and `to` are relative to the element's recorded start
/// value (see each channel below); punch animations use `punch`, `vibrato` and `elasticity`
/// instead, and state animations only `to`.
template <class T>
struct UIAnimationChannel {
    bool enabled = false;
    T from{};
    T to{};
    /// Punch strength, in the channel's unit.
    T punch{};
    /// Seconds, without the delay.
    float duration = 0.5f;
    /// Seconds before the channel starts.
    float delay = 0;
    /// Not used by punches (each punch segment is OutQuad).
    Ease ease = Ease::OutQuad;
    /// Punch oscillations per second.
    int vibrato = 10;
    /// Punch rebound, 0..1: how far it swings back past the start.
    float elasticity = 1;

    /// Seconds from the animation's start to this channel's end.
    float End() const { return delay + duration; }
};

/// Move: an offset of the anchored position from the start position, in canvas units.
using UIMoveChannel = UIAnimationChannel<Vec3>;
/// Rotate: degrees added to the start z-rotation.
using UIRotateChannel = UIAnimationChannel<float>;
/// Scale: a factor of the start scale, per axis.
using UIScaleChannel = UIAnimationChannel<Vec3>;
/// Fade: a factor of the start alpha (1 = the start alpha), the result clamped to 0..1.
using UIFadeChannel = UIAnimationChannel<float>;

struct UIAnimation {
    UIAnimationType type = UIAnimationType::Show;
    UIMoveChannel move;
    UIRotateChannel rotate;
    UIScaleChannel scale{.from = Vec3::One(), .to = Vec3::One(), .punch = {}};
    UIFadeChannel fade{.from = 1, .to = 1, .punch = 0};

    /// Any channel enabled.
    bool Enabled() const;
    /// Seconds: the latest delay + duration of the enabled channels; 0 when none is.
    float TotalDuration() const;
    /// Seconds: the smallest delay of the enabled channels; 0 when none is.
    float StartDelay() const;
};

/// A preset asset: an animation loaded from assets/presets/.
struct UIAnimationData {
    /// The preset's name (its file name without extension, "ScaleIn").
    std::string name;
    /// The resource path it was loaded from ("presets/Show/ScaleIn").
    std::string path;
    UIAnimation animation;
};

}  // namespace eng
