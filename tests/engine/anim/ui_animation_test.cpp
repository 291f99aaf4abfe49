// UIAnimation timing: total duration and start delay over the enabled channels.
#include <gtest/gtest.h>

#include "engine/anim/ui_animation.h"

namespace eng {
namespace {

// Checks how UIAnimation combines the timings of its channels and how its type names parse. Each
// table row holds four channel timings with the results worked out by hand; Build copies the
// timings into an animation, and the test compares three queries with the row. Disabled channels
// often carry large times on purpose, so one that leaked into a result would change it.
struct ChannelTiming {
    bool enabled;
    float delay, duration;  // seconds
};

struct TimingCase {
    const char* what;
    ChannelTiming move, rotate, scale, fade;
    bool enabled;
    float total, startDelay;  // seconds
};

// The lambda takes the channel as auto&, so it serves any channel type that has these three
// fields.
UIAnimation Build(const TimingCase& c) {
    UIAnimation a;
    auto set = [](auto& ch, const ChannelTiming& t) {
        ch.enabled = t.enabled;
        ch.delay = t.delay;
        ch.duration = t.duration;
    };
    set(a.move, c.move);
    set(a.rotate, c.rotate);
    set(a.scale, c.scale);
    set(a.fade, c.fade);
    return a;
}

TEST(UIAnimationTiming, TotalDurationAndStartDelay) {
    // In the "longest end" row move ends at 0.5 + 0.4 = 0.9 s and rotate at 0.8 s, so the total is
    // 0.9 though rotate lasts longer.
    const TimingCase cases[] = {
        {"none enabled", {false, 1, 2}, {false, 0, 5}, {false, 0, 1}, {false, 0, 1}, false, 0, 0},
        {"one channel",
         {false, 0, 9},
         {false, 0, 9},
         {true, 0.1f, 0.3f},
         {false, 0, 9},
         true,
         0.4f,
         0.1f},
        {"longest end wins, not longest duration",
         {true, 0.5f, 0.4f},
         {true, 0, 0.8f},
         {false, 3, 3},
         {true, 0.2f, 0.1f},
         true,
         0.9f,
         0},
        {"start delay is the smallest enabled delay",
         {true, 0.3f, 0.2f},
         {false, 0, 1},
         {true, 0.15f, 0.5f},
         {true, 0.6f, 0.1f},
         true,
         0.7f,
         0.15f},
        {"zero-length channel",
         {false, 0, 0},
         {true, 0.25f, 0},
         {false, 0, 0},
         {false, 0, 0},
         true,
         0.25f,
         0.25f},
    };
    for (const TimingCase& c : cases) {
        UIAnimation a = Build(c);
        EXPECT_EQ(a.Enabled(), c.enabled) << c.what;
        EXPECT_FLOAT_EQ(a.TotalDuration(), c.total) << c.what;
        EXPECT_FLOAT_EQ(a.StartDelay(), c.startDelay) << c.what;
    }
}

TEST(UIAnimationType, NamesRoundTrip) {
    for (UIAnimationType t : {UIAnimationType::Show, UIAnimationType::Hide, UIAnimationType::Punch,
                              UIAnimationType::State, UIAnimationType::Loop}) {
        // Starts at a value other than t, so a parse that returned true without writing its output
        // would fail.
        UIAnimationType parsed = UIAnimationType::Loop;
        if (t == UIAnimationType::Loop) parsed = UIAnimationType::Show;
        ASSERT_TRUE(ParseUIAnimationType(UIAnimationTypeName(t), parsed));
        EXPECT_EQ(parsed, t);
    }
    // A refused name must leave the caller's value as it was.
    UIAnimationType keep = UIAnimationType::Hide;
    EXPECT_FALSE(ParseUIAnimationType("show", keep));
    EXPECT_EQ(keep, UIAnimationType::Hide);
}

}  // namespace
}  // namespace eng
