// UIAnimation timing and the animation type names used in preset files.
#include "engine/anim/ui_animation.h"

#include <algorithm>

namespace eng {

namespace {
// ParseUIAnimationType tries only the types in this table. A new type must be added here as well
// as to the switch below, or its name will not parse.
constexpr UIAnimationType kTypes[] = {UIAnimationType::Show, UIAnimationType::Hide,
                                      UIAnimationType::Punch, UIAnimationType::State,
                                      UIAnimationType::Loop};

// Calls fn(delay, end) with seconds for each enabled channel.
template <class Fn>
void ForEnabled(const UIAnimation& a, Fn fn) {
    if (a.move.enabled) fn(a.move.delay, a.move.End());
    if (a.rotate.enabled) fn(a.rotate.delay, a.rotate.End());
    if (a.scale.enabled) fn(a.scale.delay, a.scale.End());
    if (a.fade.enabled) fn(a.fade.delay, a.fade.End());
}
}  // namespace

const char* UIAnimationTypeName(UIAnimationType type) {
    switch (type) {
        case UIAnimationType::Show:
            return "Show";
        case UIAnimationType::Hide:
            return "Hide";
        case UIAnimationType::Punch:
            return "Punch";
        case UIAnimationType::State:
            return "State";
        case UIAnimationType::Loop:
            return "Loop";
    }
    // Reached only by a value outside the enum.
    return "Show";
}

bool ParseUIAnimationType(const std::string& name, UIAnimationType& out) {
    for (UIAnimationType t : kTypes) {
        // Comparing with the names the switch returns keeps both directions in step; case matters,
        // so "show" is unknown.
        if (name == UIAnimationTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

bool UIAnimation::Enabled() const {
    return move.enabled || rotate.enabled || scale.enabled || fade.enabled;
}

float UIAnimation::TotalDuration() const {
    // Moving for 0.5 s after a 0.2 s delay and fading for 0.3 s without one gives max(0.7, 0.3) =
    // 0.7.
    float total = 0;
    ForEnabled(*this, [&](float, float end) { total = std::max(total, end); });
    return total;
}

float UIAnimation::StartDelay() const {
    float first = 0;
    bool any = false;
    ForEnabled(*this, [&](float delay, float) {
        // The first enabled delay is taken as it is. Taking the minimum with the initial 0 would
        // always give 0, even for delays of 0.2 and 0.1, where the answer is 0.1.
        first = any ? std::min(first, delay) : delay;
        any = true;
    });
    return first;
}

}  // namespace eng
