// Input frames, events, the random source and the log switch.
#include "core_fixture.h"
#include "engine/core/event.h"
#include "engine/core/random.h"

using namespace eng;
using coretest::CoreTest;

TEST_F(CoreTest, PressAndReleaseQueuedTogetherAreSeenInSeparateFrames) {
    // The height is needed for the flip from window to engine coordinates: 1920 - 1900 = 20.
    Screen::Set(1080, 1920);
    Input::Queue({InputEvent::Type::PointerDown, {100, 1900}});
    Input::Queue({InputEvent::Type::PointerUp, {100, 1900}});
    // Both events are already queued, but one frame may show only the press. Merging them would
    // hide a quick tap from code that checks once per frame.
    Step();
    EXPECT_TRUE(Input::pointer().down);
    EXPECT_FALSE(Input::pointer().up);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 20);  // window y flipped to engine y
    Step();
    EXPECT_TRUE(Input::pointer().up);
    EXPECT_EQ(Input::touchCount(), 0);
    // The release is reported for one frame only and has to be gone in the next.
    Step();
    EXPECT_FALSE(Input::pointer().up);
}

TEST_F(CoreTest, EventHandlersMayRemoveThemselvesWhileRaised) {
    Event<int> e;
    std::vector<int> got;
    // Declared before Add and captured by reference, because the token is not known until Add has
    // returned.
    EventToken self = 0;
    self = e.Add([&](int v) {
        got.push_back(v);
        e.Remove(self);
    });
    e.Add([&](int v) { got.push_back(v * 10); });
    // The first handler removes itself during this call, yet the second must still run: 1 and 10.
    // The next call reaches only the second, giving 20.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(CoreTest, RandomRangesAndRepeatability) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);  // the upper bound never comes out
        // The lower bound must be reachable; with four values, 2000 draws make a miss practically
        // impossible.
        sawLow |= v == 0;
        if (i < 20) first.push_back(v);
        float f = Random::Range(10.0f, 15.0f);
        ASSERT_GE(f, 10.0f);
        ASSERT_LE(f, 15.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range returns its bound instead of failing.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::InitState(42);
    for (int v : first) {
        EXPECT_EQ(Random::Range(0, 4), v);
        Random::Range(10.0f, 15.0f);  // the same draws as the first run
    }
}

// The switch takes priority over the capture: "hidden" is lost although capture is on, leaving two
// lines.
TEST_F(CoreTest, LogSwitchDropsLinesAndCaptureKeepsThem) {
    Debug::SetCapture(true);
    Debug::Log("one");
    Debug::SetEnabled(false);
    Debug::LogError("hidden");
    Debug::SetEnabled(true);
    Debug::LogWarning("two");
    auto lines = Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
}
