// The easing curves (Penner's forms, with the Back, Expo and Bounce variants of the tween library
// we follow) and their names as written in preset files.
#include "engine/tween/ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas share the steepness n = d * d, each moved to its own centre and lifted so that
// neighbouring arcs meet at exactly 1. For x = 0.5 the second arc applies: x becomes about -0.045,
// n * x * x is 0.015625, and the result is 0.765625. Changing one constant alone opens a jump
// between arcs.
float OutBounce(float x) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}

// The bounce turned round in both time and value, so the small hops come first: InBounce(0.5) is 1
// - 0.765625 = 0.234375.
float InBounce(float x) {
    return 1 - OutBounce(1 - x);
}

// Elastic with amplitude 1: period 0.3 (0.45 for InOut), phase shift s = period / 4.
float InElastic(float x) {
    // The ends are returned exactly because the formula misses 0 here: at x = 0 it would give
    // about -0.0005, a small jump at the start.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    constexpr float p = 0.3f;
    constexpr float s = p / 4;
    const float t = x - 1;
    // The factor doubles every 0.1 of x, so the swings grow towards the end. At t = 0 the shift s
    // puts the sine at -1, which makes the result land on 1.
    return -(std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float x) {
    if (x <= 0) return 0;
    // Without this the last value would be about 1.0005, as the decaying swing has not quite died
    // out at x = 1.
    if (x >= 1) return 1;
    constexpr float p = 0.3f;
    constexpr float s = p / 4;
    return std::exp2(-10 * x) * std::sin((x - s) * kTwoPi / p) + 1;
}

float InOutElastic(float x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    constexpr float p = 0.3f * 1.5f;
    constexpr float s = p / 4;
    const float t = 2 * x - 1;
    // t runs from -1 to 1 here. Both formulas give 0.5 at t = 0, so the growing and the decaying
    // half join without a step.
    if (t < 0) return -0.5f * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

struct NamedEase {
    Ease ease;
    const char* name;
};

// Both name lookups walk this table. An ease left out of it would be named "Unset" by EaseName and
// be unknown to ParseEase.
constexpr NamedEase kNames[] = {
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

bool EqualsIgnoreCase(const char* a, const char* b) {
    // The casts matter: std::tolower is undefined for negative char values other than EOF.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the first terminator, so the strings match only if both end there;
    // "InQuad" and "InQuadX" differ.
    return *a == *b;
}

}  // namespace

// Clamps x first, so each curve below may rely on 0..1. The result is not clamped: the Back and
// Elastic curves leave that range on purpose.
float EvaluateEase(Ease ease, float x) {
    if (!(x > 0)) x = 0;  // also maps NaN to the start
    if (x > 1) x = 1;
    constexpr float s = kBackOvershoot;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InSine:
            return 1 - std::cos(x * kHalfPi);
        case Ease::OutSine:
            return std::sin(x * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * x) - 1);
        case Ease::InQuad:
            return x * x;
        // Unset shares the OutQuad formula, so x = 0.5 gives 0.75. Sequence playback handles Unset
        // as linear before it gets here.
        case Ease::Unset:
        case Ease::OutQuad:
            return -x * (x - 2);
        case Ease::InOutQuad: {
            const float t = 2 * x;
            if (t < 1) return 0.5f * t * t;
            // u restarts at 0 for the second half. With x = 0.75, t is 1.5 and u is 0.5, giving
            // 0.875.
            const float u = t - 1;
            return -0.5f * (u * (u - 2) - 1);
        }
        case Ease::InCubic:
            return x * x * x;
        case Ease::OutCubic: {
            const float u = x - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            const float t = 2 * x;
            if (t < 1) return 0.5f * t * t * t;
            // Shifting by 2 makes u run from -1 to 0, so the curve ends flat at 1; x = 0.75 gives
            // u = -0.5 and 0.9375. The quart, quint, circ and back versions use the same shift.
            const float u = t - 2;
            return 0.5f * (u * u * u + 2);
        }
        case Ease::InQuart:
            return x * x * x * x;
        case Ease::OutQuart: {
            const float u = x - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            const float t = 2 * x;
            if (t < 1) return 0.5f * t * t * t * t;
            const float u = t - 2;
            return -0.5f * (u * u * u * u - 2);
        }
        case Ease::InQuint:
            return x * x * x * x * x;
        case Ease::OutQuint: {
            const float u = x - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            const float t = 2 * x;
            if (t < 1) return 0.5f * t * t * t * t * t;
            const float u = t - 2;
            return 0.5f * (u * u * u * u * u + 2);
        }
        case Ease::InExpo:
            // 2^-10 is not zero, so the start needs its own case; OutExpo has the same need at x =
            // 1.
            return x == 0 ? 0 : std::exp2(10 * (x - 1));
        case Ease::OutExpo:
            return x == 1 ? 1 : 1 - std::exp2(-10 * x);
        case Ease::InOutExpo: {
            if (x == 0) return 0;
            if (x == 1) return 1;
            const float y = 2 * x;
            if (y < 1) return 0.5f * std::exp2(10 * (y - 1));
            return 0.5f * (2 - std::exp2(-10 * (y - 1)));
        }
        case Ease::InCirc:
            // The clamp above keeps the square root's argument from going negative.
            return -(std::sqrt(1 - x * x) - 1);
        case Ease::OutCirc: {
            const float u = x - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            const float t = 2 * x;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            const float u = t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InElastic:
            return InElastic(x);
        case Ease::OutElastic:
            return OutElastic(x);
        case Ease::InOutElastic:
            return InOutElastic(x);
        case Ease::InBack:
            // Negative while x is below s / (s + 1), about 0.63: x = 0.4 gives about -0.1, the
            // pull back before the move.
            return x * x * ((s + 1) * x - s);
        case Ease::OutBack: {
            const float u = x - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // The larger overshoot makes up for each half being drawn at half height. Both halves
            // give 0.5 at y = 1 whatever s2 is.
            constexpr float s2 = s * 1.525f;
            const float y = 2 * x;
            if (y < 1) return 0.5f * y * y * ((s2 + 1) * y - s2);
            const float u = y - 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        case Ease::InBounce:
            return InBounce(x);
        case Ease::OutBounce:
            return OutBounce(x);
        case Ease::InOutBounce:
            if (x < 0.5f) return 0.5f * InBounce(2 * x);
            return 0.5f * OutBounce(2 * x - 1) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return x;
}

// Returns a string literal, so the caller must not free it.
const char* EaseName(Ease ease) {
    for (const NamedEase& n : kNames)
        if (n.ease == ease) return n.name;
    return "Unset";
}

// Case is ignored but the whole name must match, with no trimming: "outquad" parses, " OutQuad"
// does not. "Unset" counts as a known name.
bool ParseEase(const char* name, Ease& out) {
    if (!name) return false;
    for (const NamedEase& n : kNames) {
        if (EqualsIgnoreCase(n.name, name)) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

}  // namespace eng
