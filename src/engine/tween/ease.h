// Easing curves: x = elapsed / duration in 0..1 → eased progress.
#pragma once

namespace eng {

enum class Ease {
    Unset,  // the library default: OutQuad for a tween, Linear for a sequence
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// Back overshoot used by the Back easings.
constexpr float kBackOvershoot = 1.70158f;

/// Eased progress for x in 0..1 (Unset evaluates as OutQuad).
float EvaluateEase(Ease ease, float x);
/// The ease's name as written in preset files ("OutQuad"); "Unset" for Unset.
const char* EaseName(Ease ease);
/// Parses an ease name; returns false (and leaves `out`) for an unknown name.
bool ParseEase(const char* name, Ease& out);

}  // namespace eng
