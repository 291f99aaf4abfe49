// The timed-event pool: registration after a game-time delay, firing on real time in
// registration order, and how a walk ends early.
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/time.h"
#include "tools_fixture.h"

namespace {

// Quarter-second frames: 15 s is exactly 60 frames, with no rounding at the edge.
class TimedEvents : public ToolsFixture {
  protected:
    TimedEvents() : ToolsFixture(1080, 1920, 0.25) { tools = MakeTools(); }
    QVRTools* tools = nullptr;
};

class TimedEventsAtScale : public TimedEvents, public ::testing::WithParamInterface<float> {};

TEST_P(TimedEventsAtScale, ScheduleOnceFiresOnceFifteenRealSecondsAfterRegistration) {
    ASSERT_NE(tools, nullptr);
    int fired = 0;
    QVRGlobal::ScheduleOnce(
        "s", [&] { ++fired; }, 15, 0);
    EXPECT_FALSE(tools->HasEvent("s")) << "even a delay of 0 registers in a later frame";
    runner.Frames(1);
    ASSERT_TRUE(tools->HasEvent("s"));

    eng::Time::SetTimeScale(GetParam());  // the period is real time: a paused game still counts
    runner.Frames(59);                    // 14.75 s
    EXPECT_EQ(fired, 0);
    runner.Frames(1);  // 15 s
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(tools->HasEvent("s"));
    runner.Frames(120);
    EXPECT_EQ(fired, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TimedEventsAtScale, ::testing::Values(1.0f, 0.0f));

TEST_F(TimedEvents, RepeatingEventFiresEveryIntervalUntilCancelled) {
    int fired = 0;
    QVRGlobal::Schedule(
        "k", [&] { ++fired; }, 1, 0);
    runner.Frames(1);
    runner.Frames(12);  // 3 s
    EXPECT_EQ(fired, 3);
    QVRGlobal::CancelSchedule("k");
    runner.Frames(12);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(tools->HasEvent("k"));
}

TEST_F(TimedEvents, SecondScheduleOfAPendingKeyIsDropped) {
    int first = 0, second = 0;
    QVRGlobal::Schedule(
        "k", [&] { ++first; }, 1, 0);
    QVRGlobal::Schedule(
        "k", [&] { ++second; }, 1, 0);
    runner.Frames(1 + 12);  // registration, then 3 s
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(tools->EventKeys(), std::vector<std::string>{"k"});
}

TEST_F(TimedEvents, DelayRunsOnGameTimeAndACancelDuringItDoesNotStopIt) {
    int fired = 0;
    eng::Time::SetTimeScale(0);
    QVRGlobal::ScheduleOnce(
        "d", [&] { ++fired; }, 0, 2);
    runner.Frames(40);  // 10 s of real time, none of game time
    EXPECT_FALSE(tools->HasEvent("d"));
    QVRGlobal::CancelSchedule("d");  // nothing registered yet: the delayed registration stays

    eng::Time::SetTimeScale(1);
    runner.Frames(7);  // 1.75 s of game time
    EXPECT_FALSE(tools->HasEvent("d"));
    runner.Frames(1);  // 2 s
    EXPECT_TRUE(tools->HasEvent("d"));
    runner.Frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimedEvents, EventsFireInRegistrationOrder) {
    std::string order;
    QVRGlobal::Schedule(
        "b", [&] { order += 'b'; }, 0, 0);
    QVRGlobal::Schedule(
        "a", [&] { order += 'a'; }, 0, 0);
    QVRGlobal::Schedule(
        "c", [&] { order += 'c'; }, 0, 0);
    runner.Frames(1);
    runner.Frames(2);
    EXPECT_EQ(order, "bacbac");
}

// The first event's action does something that ends the walk; the second event (period 0, so it
// fires in every frame it is reached) shows whether the walk went on.
struct WalkCase {
    const char* name;
    int firstAfterTwoFrames;
    int secondAfterOneFrame;
    int secondAfterTwoFrames;
    bool logsWarning;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkEnds : public TimedEvents, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkEnds, AndTheRestWaitForTheNextFrame) {
    const std::string name = GetParam().name;
    int first = 0, second = 0;
    QVRGlobal::Schedule(
        "first",
        [&] {
            ++first;
            if (name == "cancels itself") QVRGlobal::CancelSchedule("first");
            if (name == "throws") throw std::runtime_error("boom");
            if (name == "cancels the next key") QVRGlobal::CancelSchedule("second");
        },
        0, 0);
    QVRGlobal::Schedule(
        "second", [&] { ++second; }, 0, 0);
    runner.Frames(1);  // both registered, in this order
    eng::Debug::TakeCaptured();

    runner.Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, GetParam().secondAfterOneFrame);
    runner.Frames(1);
    EXPECT_EQ(first, GetParam().firstAfterTwoFrames);
    EXPECT_EQ(second, GetParam().secondAfterTwoFrames);
    EXPECT_EQ(!Lines(eng::LogLevel::Warning).empty(), GetParam().logsWarning);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkEnds,
                         ::testing::Values(WalkCase{"cancels itself", 1, 0, 1, false},
                                           WalkCase{"throws", 2, 0, 0, true},
                                           WalkCase{"cancels the next key", 2, 0, 0, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(TimedEvents, AnEmptyActionIsANoOp) {
    int after = 0;
    QVRGlobal::ScheduleOnce("ccc", QVRCallback{}, 1, 0);
    QVRGlobal::Schedule(
        "after", [&] { ++after; }, 0, 0);
    runner.Frames(1 + 8);
    EXPECT_FALSE(tools->HasEvent("ccc"));
    EXPECT_EQ(after, 8);
}

TEST(TimedEventsWithoutTools, DoNothing) {
    eng::HeadlessRunner runner;
    ASSERT_EQ(QVRTools::Get(), nullptr);
    int fired = 0;
    QVRGlobal::Schedule(
        "k", [&] { ++fired; }, 0, 0);
    QVRGlobal::CancelSchedule("k");
    runner.Frames(3);
    EXPECT_EQ(fired, 0);
}

}  // namespace
