// Easing curves at a table of points, and ease names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/ease.h"

namespace eng {
namespace {

// Checks easing functions against a table of hand-computed points, then sweeps the enum for
// properties that hold for every curve, and finally converts between curves and their names in
// both directions. The table pins the shape of a curve at chosen inputs, while the sweep pins its
// ends and its behaviour outside 0 to 1. Failure messages print EaseName, so a broken name table
// also makes the other tests harder to read.
struct EasePoint {
    Ease ease;
    float x;
    float expected;
};

// Expected values worked out by hand from the curves' formulas.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::Unset, 0.5f, 0.75f},  // Unset plays as OutQuad
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.0f, 0.0f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

TEST(Ease, CurvesAtTablePoints) {
    for (const EasePoint& p : kPoints) {
        // The tolerance covers table values rounded to seven decimals, such as 0.7071068, as well
        // as float error inside the curves.
        EXPECT_NEAR(EvaluateEase(p.ease, p.x), p.expected, 2e-5f)
            << EaseName(p.ease) << " at " << p.x;
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    // The sweep needs consecutive enumerators from Unset to InOutBounce. A curve numbered after
    // InOutBounce would be skipped here and in the name test until the bound is moved.
    for (int e = int(Ease::Unset); e <= int(Ease::InOutBounce); ++e) {
        const Ease ease = Ease(e);
        EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-5f) << EaseName(ease);
        // Exact equality works here because a clamped input goes through the same computation as
        // the end point itself.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), EvaluateEase(ease, 0)) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), EvaluateEase(ease, 1)) << EaseName(ease);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int e = int(Ease::Unset); e <= int(Ease::InOutBounce); ++e) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(Ease(e)), parsed)) << EaseName(Ease(e));
        EXPECT_EQ(parsed, Ease(e));
    }
    EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
    EXPECT_STREQ(EaseName(Ease::InOutBack), "InOutBack");

    // Preset to a value that none of the refused names could produce, so the check after them
    // shows that a failed parse leaves its output alone.
    Ease out = Ease::InBack;
    EXPECT_FALSE(ParseEase("OutQuadratic", out));
    EXPECT_FALSE(ParseEase("", out));
    EXPECT_FALSE(ParseEase(nullptr, out));
    EXPECT_EQ(out, Ease::InBack);
    // Letter case is ignored: all lower case still finds OutBounce.
    EXPECT_TRUE(ParseEase("outbounce", out));
    EXPECT_EQ(out, Ease::OutBounce);
}

}  // namespace
}  // namespace eng
