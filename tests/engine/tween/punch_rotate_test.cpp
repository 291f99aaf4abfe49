// Punch waypoints and the default rotation mode of z-rotation tweens.
#include <gtest/gtest.h>

#include <cmath>

#include "tween_fixture.h"

namespace eng {
namespace {

using testing::TweenTest;
using PunchTest = TweenTest;
using RotateTest = TweenTest;

Tween PunchOn(Vec3& v, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return tween::Punch([&v] { return v; }, [&v](Vec3 x) { v = x; }, punch, seconds, vibrato,
                        elasticity);
}

struct PunchPoint {
    float at;      // seconds
    float offset;  // on each axis
};

TEST_F(PunchTest, ScalePunchFollowsTheWaypointRule) {
    // 0.2 over 0.3 s, vibrato 10, elasticity 1: three waypoints +0.2, −0.1333, 0 reached at
    // 0.05, 0.15 and 0.3 s, each segment eased OutQuad (0.75 of the way at its middle).
    const float p1 = -0.2f * 2 / 3;
    const PunchPoint points[] = {
        {0.025f, 0.2f * 0.75f},    {0.05f, 0.2f}, {0.10f, 0.2f + (p1 - 0.2f) * 0.75f}, {0.15f, p1},
        {0.225f, p1 - p1 * 0.75f}, {0.3f, 0},
    };
    for (Ease ease : {Ease::Unset, Ease::Linear, Ease::InBack}) {  // the ease is not used
        for (const PunchPoint& p : points) {
            tween::Reset();
            Vec3 scale = Vec3::One();
            PunchOn(scale, Vec3{0.2f, 0.2f, 0.2f}, 0.3f, 10, 1).SetEase(ease);
            Run(p.at);
            EXPECT_NEAR(scale.x, 1 + p.offset, 1e-4f) << "at " << p.at;
            EXPECT_NEAR(scale.z, 1 + p.offset, 1e-4f) << "at " << p.at;
        }
    }
}

TEST_F(PunchTest, ElasticityScalesTheBackSwingAndFewWaypointsStillEndAtTheStart) {
    Vec3 pos{5, 0, 0};
    PunchOn(pos, Vec3{1, 0, 0}, 0.3f, 10, 0.5f);
    Run(0.15f);
    EXPECT_NEAR(pos.x, 5 - 0.5f * (2.0f / 3), 1e-4f);

    // vibrato 0: still two waypoints, +P over the first third, back to 0 over the rest.
    Vec3 rot{0, 0, 10};
    Tween t = PunchOn(rot, Vec3{0, 0, 30}, 0.6f, 0, 1);
    Run(0.2f);
    EXPECT_NEAR(rot.z, 40, 1e-3f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(rot.z, 10);
    EXPECT_FALSE(t.IsActive());
}

float Orientation(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 359.999f ? 0 : d;
}

TEST_F(RotateTest, FarNegativeTargetsTurnAboutFourTimesAndStopOnTheTarget) {
    for (int i = 0; i < 8; ++i) {
        tween::Reset();
        const float target = 45.0f * float(i) - 1800.0f;
        float z = 0;
        tween::RotateZ([&] { return z; }, [&](float x) { z = x; }, target, 1).SetEase(Ease::Linear);
        Run(1);
        EXPECT_NEAR(Orientation(z), Orientation(target), 1e-3f) << "target " << target;
        EXPECT_LT(z, -1080.0f - 1) << "target " << target;
        EXPECT_GT(z, -1440.0f - 1) << "target " << target;
    }
}

struct RotateCase {
    float start, end;    // degrees
    float half, final_;  // degrees, at half time and at the end
};

TEST_F(RotateTest, DefaultModeNormalisesAndWrapsOnce) {
    const RotateCase cases[] = {
        {350, 10, 360, 370},                       // the short way up through 360
        {10, 200, -75, -160},                      // a change of 190 wraps to −170
        {0, 450, 45, 90},                          // an end above 360 is taken modulo 360
        {-30, 0, 345, 360},                        // the start is normalised into [0, 360)
        {720, 90, 45, 90},    {0, -90, -45, -90},  // a negative end is kept
    };
    for (const RotateCase& c : cases) {
        tween::Reset();
        float z = c.start;
        tween::RotateZ([&] { return z; }, [&](float x) { z = x; }, c.end, 1).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_NEAR(z, c.half, 1e-3f) << c.start << " to " << c.end;
        Run(0.5f);
        EXPECT_NEAR(z, c.final_, 1e-3f) << c.start << " to " << c.end;
    }
}

}  // namespace
}  // namespace eng
