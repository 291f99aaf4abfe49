// Single tweens: defaults, start values, delay, loops, relative ends, time sources, callbacks
// and their order, kills, destroyed targets and weak handles.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "tween_fixture.h"

namespace eng {
namespace {

using testing::TweenTest;

// Exercises tweens on plain variables, one behaviour per test, by advancing time with Run or
// directly with Update where scaled and real time must differ. A tween reads its start through the
// getter when it first plays, then writes through the setter, raises OnUpdate and, at its end,
// OnComplete. Handles only refer to tweens held by the manager, so many tests let them outlive the
// tween and ask IsActive. Getters and setters refer to locals of the test, which therefore have to
// stay alive while time advances.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadAtFirstUpdate) {
    float v = 0;
    Tween t = tween::To([&v] { return v; }, [&v](float x) { v = x; }, 20, 1);
    v = 10;  // changed after creation, before the first update: this is the start value
    // OutQuad is at 0.75 half way, so 17.5. A start of 0 read at creation would give 15.
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 10 + 10 * 0.75f);
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 20);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayOnlyPrecedesTheFirstCycle) {
    float v = 0;
    int completes = 0;
    FloatTo(v, 1, 1).SetDelay(0.5f).SetLoops(2).OnComplete([&] { ++completes; });
    Run(0.25f);
    EXPECT_EQ(v, 0);
    v = 0.5f;  // still waiting: the start is read when the delay is over
    // At 0.75 s in total, 0.5 s was delay and 0.25 s was played: a quarter of the way from 0.5 to
    // 1.
    Run(0.5f);
    EXPECT_NEAR(v, 0.5f + 0.5f * 0.25f, 1e-5f);
    Run(1.0f);  // 1.25 s played: the second cycle has no delay
    EXPECT_NEAR(v, 0.5f + 0.5f * 0.25f, 1e-5f);
    // 2.5 s in total is the delay plus two cycles. OnComplete is raised once for the whole tween,
    // not once per cycle.
    Run(0.75f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(completes, 1);
}

// One row of the loop table: the settings, the total time run, and the value and completion
// expected at that time. The tween always goes from 0 to 1 in 1 s, so times can be read as cycles.
// Incremental at 2.5 s, for instance, has two finished cycles worth 2 plus half of the third.
struct LoopCase {
    LoopType type;
    int loops;
    float at;  // seconds
    float expected;
    bool complete;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    const LoopCase cases[] = {
        {LoopType::Yoyo, 2, 1.75f, 0.25f, false},  // the way back is the exact time mirror
        {LoopType::Yoyo, 2, 0.5f, 0.5f, false},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, true},
        {LoopType::Yoyo, 3, 3.0f, 1.0f, true},
        {LoopType::Restart, 2, 1.25f, 0.25f, false},
        {LoopType::Restart, 2, 2.0f, 1.0f, true},
        {LoopType::Incremental, 3, 2.5f, 2.5f, false},  // + (end − start) per cycle done
        {LoopType::Incremental, 3, 3.0f, 3.0f, true},
    };
    for (const LoopCase& c : cases) {
        // The result must not depend on how time is cut into frames, even when one frame crosses
        // several cycles.
        for (int steps : {1, 4, 40}) {  // one big frame or many small ones
            tween::Reset();
            float v = 0;
            bool completed = false;
            FloatTo(v, 1, 1).SetLoops(c.loops, c.type).OnComplete([&] { completed = true; });
            Run(c.at, steps);
            EXPECT_NEAR(v, c.expected, 1e-4f) << "type " << int(c.type) << " loops " << c.loops
                                              << " at " << c.at << " in " << steps;
            // Many small float steps can add up to slightly less than the full time, leaving the
            // tween just short of completion. The value is then still within tolerance but the
            // flag is not, so it is checked for the single step only.
            if (steps == 1) {
                EXPECT_EQ(completed, c.complete) << "at " << c.at;
            }
        }
    }
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    float v = 0;
    int completes = 0;
    Tween t = FloatTo(v, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // Frames of 0.25 s each span two and a half cycles of 0.1 s, 250 cycles in total. The check
    // below asks for 249 to allow for rounding.
    Run(25, 100);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_GE(t.CompletedLoops(), 249);
    t.Kill(true);  // an endless tween is just killed
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float v = 5;
    // The 2 is added to the start: the tween runs from 5 to 7 and passes 6 half way.
    FloatTo(v, 2, 1).SetRelative();
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 6);
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 7);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    Vec3 p{1, 2, 3};
    Color c{0, 0, 0, 1};
    Vec2 q{0, 0};
    tween::To([&] { return p; }, [&](Vec3 x) { p = x; }, Vec3{3, 2, 1}, 1).SetEase(Ease::Linear);
    tween::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1)
        .SetEase(Ease::Linear);
    tween::To([&] { return q; }, [&](Vec2 x) { q = x; }, Vec2{-2, 4}, 1).SetEase(Ease::Linear);
    // The ends are chosen so that some components rise, some fall and p.y stays put, with
    // midpoints that floats hold exactly.
    Run(0.5f);
    EXPECT_EQ(p, (Vec3{2, 2, 2}));
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(q, (Vec2{-1, 2}));
}

TEST_F(TweenTest, UnscaledTweensFollowRealTime) {
    float scaled = 0, real = 0;
    FloatTo(scaled, 1, 1);
    FloatTo(real, 1, 1).SetUnscaled();
    // The first argument is scaled time and the second real time. Only the unscaled tween sees the
    // half second.
    tween::Update(0, 0.5f);  // time scale 0
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // The two clocks differ again: the scaled tween gains 0.25, the unscaled one 0.125 on top of
    // its 0.5.
    tween::Update(0.25f, 0.125f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.625f);
}

TEST_F(TweenTest, DefaultUnscaledAppliesToNewTweensUntilReset) {
    float a = 0, b = 0, c = 0;
    FloatTo(a, 1, 1);
    // Read when a tween is created, so the earlier one keeps following scaled time.
    tween::SetDefaultUnscaled(true);
    FloatTo(b, 1, 1);
    tween::Update(0, 0.5f);
    EXPECT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Reset also puts the default back, so c ignores a frame that has real time only.
    tween::Reset();
    FloatTo(c, 1, 1);
    tween::Update(0, 0.5f);
    EXPECT_EQ(c, 0);
}

TEST_F(TweenTest, ZeroDeltaFrameDoesNotAdvance) {
    float v = 0;
    int updates = 0;
    Tween t = FloatTo(v, 1, 1).OnUpdate([&] { ++updates; });
    Run(0.5f);
    // Frames without time raise no OnUpdate either; the count stays at the one real frame.
    for (int i = 0; i < 3; ++i) tween::Update(0, 0);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, UpdateOrderIsValueThenOnUpdateThenOnCompleteThenKill) {
    std::vector<std::string> log;
    float v = 0;
    // Declared before it is assigned so that the OnComplete callback can refer to it.
    Tween t;
    t = tween::To(
            [&] {
                log.push_back("get");
                return v;
            },
            [&](float x) {
                v = x;
                log.push_back("set");
            },
            1, 0.5f)
            .OnUpdate([&] { log.push_back("update"); })
            .OnComplete([&] { log.push_back(t.IsActive() ? "complete+active" : "complete"); });
    // Creating the tween calls neither the getter nor any callback.
    EXPECT_TRUE(log.empty());
    Run(0.25f);
    Run(0.25f);
    Run(0.25f);
    // The getter runs in the first frame only and the third frame adds nothing. The plain
    // "complete" shows that the handle already reports inactive while OnComplete runs.
    EXPECT_EQ(log, (std::vector<std::string>{"get", "set", "update", "set", "update", "complete"}));
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIs) {
    float v = 0;
    int completes = 0;
    Tween t = FloatTo(v, 1, 1).OnComplete([&] { ++completes; });
    Run(0.5f);
    t.Kill();
    Run(1);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteAppliesTheEndAndRaisesCallbacksOnce) {
    float v = 0, w = 3;
    int updates = 0, completes = 0;
    Tween t = FloatTo(v, 1, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Run(0.25f);
    // Completing by kill counts as one more update, after the one from the 0.25 s frame.
    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 1);
    Run(1);
    EXPECT_EQ(updates, 2);

    // Before its first update: the start is read, then the end applied. A yoyo ends at the start.
    Tween y = FloatTo(w, 9, 1).SetLoops(2, LoopType::Yoyo);
    w = 4;
    // The start read here is 4, not the 3 at creation, and two yoyo cycles end where they began.
    y.Kill(true);
    EXPECT_FLOAT_EQ(w, 4);
    Tween i = FloatTo(w, 5, 1).SetLoops(3, LoopType::Incremental);
    // From 4 to 5 is a step of 1, taken three times: 7.
    i.Kill(true);
    EXPECT_FLOAT_EQ(w, 7);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatObjectsTweens) {
    Object a, b;
    float va = 0, vb = 0, vc = 0;
    FloatTo(va, 1, 1).SetTarget(&a);
    FloatTo(vc, 1, 1).SetTarget(&a);
    Tween tb = FloatTo(vb, 1, 1).SetTarget(&b);
    Run(0.5f);
    // Returns how many tweens were killed. Repeating it finds none left, and a null target matches
    // nothing.
    EXPECT_EQ(tween::Kill(&a, true), 2);
    EXPECT_FLOAT_EQ(va, 1);
    EXPECT_FLOAT_EQ(vc, 1);
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(tween::Kill(&a), 0);
    EXPECT_EQ(tween::Kill(nullptr), 0);
    EXPECT_EQ(tween::ActiveCount(), 1);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
    // Held by pointer so that it can be destroyed half way, while the variables the callbacks use
    // live on.
    auto target = std::make_unique<Object>();
    int sets = 0, updates = 0, completes = 0;
    float v = 0;
    Tween t = tween::To([&] { return v; },
                        [&](float x) {
                            v = x;
                            ++sets;
                        },
                        1, 1)
                  .SetTarget(target.get())
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    Run(0.25f);
    EXPECT_EQ(sets, 1);
    target.reset();
    // The dead target is noticed before the setter runs, so the counts stay at those of the first
    // frame.
    Run(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyThatTween) {
    float a = 0, b = 0;
    Tween bad = FloatTo(a, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = FloatTo(b, 1, 1);
    // The throwing tween was created first, so this also shows that the frame goes on to the
    // tweens after it.
    EXPECT_NO_THROW(Run(0.5f));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(CountLines(LogLevel::Error), 1);
    Run(0.5f);
    // The value had been written before OnUpdate threw, and the killed tween does not move it
    // further.
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenTest, KillingFromCallbacksDuringUpdateIsSafe) {
    float a = 0, b = 0, c = 0;
    int aCompletes = 0;
    // All three handles exist before the callback is built, because it captures them by reference
    // and tc is assigned only afterwards.
    Tween ta, tb, tc;
    ta = FloatTo(a, 1, 1);
    tb = FloatTo(b, 1, 1)
             .OnUpdate([&] {
                 tb.Kill();      // itself
                 ta.Kill();      // one already updated this frame
                 tc.Kill(true);  // one not yet updated this frame
             })
             .OnComplete([&] { ++aCompletes; });
    tc = FloatTo(c, 1, 1);
    // Tweens update in creation order: ta has already reached 0.5 when it is killed, tb has
    // written its own value, and tc is taken to its end without a normal update.
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 1);
    // This counter is raised by tb's OnComplete, which must not run since tb killed itself without
    // completing.
    EXPECT_EQ(aCompletes, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartManyTweensAndResetMidUpdate) {
    std::vector<float> values(600, 0);
    float v = 0;
    FloatTo(v, 1, 0.5f).OnComplete([&] {
        // The tweens keep references to the vector's elements, so the vector must not be resized
        // while they run.
        for (float& x : values) FloatTo(x, 1, 1);  // grows the storage during the update
    });
    Run(0.5f);
    EXPECT_EQ(tween::ActiveCount(), 600);
    EXPECT_EQ(values[0], 0);  // started this frame: first update next frame
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[599], 0.5f);

    // Created last, so it updates after the 600 others in the same frame.
    FloatTo(v, 0, 1).OnUpdate([] { tween::Reset(); });
    Run(0.1f);  // the 600 update first, then the Reset kills them all
    EXPECT_EQ(tween::ActiveCount(), 0);
    Run(0.1f);
    // They had reached 0.5 + 0.1 before the Reset, and the extra frame no longer moves them.
    EXPECT_FLOAT_EQ(values[0], 0.6f);
}

TEST_F(TweenTest, HandlesAreWeakAndNeverReachAReusedSlot) {
    float a = 0, b = 0;
    Tween old = FloatTo(a, 1, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(old.IsActive());
    // Created after the first tween has ended, so it may take over the storage that the old handle
    // still names.
    Tween fresh = FloatTo(b, 1, 1);
    old.Kill();
    // Setters on a dead handle do nothing but can still be chained. FAIL would trip if the
    // callback were attached to the new tween instead.
    old.SetEase(Ease::InQuad).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(), 0);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh == old);
    Run(1);
    EXPECT_FLOAT_EQ(b, 1);

    // A default handle refers to no tween and accepts calls in the same way.
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlay) {
    float v = 0;
    Tween t = FloatTo(v, 1, 1);
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Time passing during the pause is not made up later: after Play, 0.25 s more brings v to 0.5,
    // not to 1.
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, BadInputIsLoggedNotThrown) {
    // With an empty getter there is no way to read a start, so an error is logged and the handle
    // comes back inactive.
    Tween none = tween::To(
        std::function<float()>{}, [](float) {}, 1, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(CountLines(LogLevel::Error), 1);

    float v = 0;
    Tween t = FloatTo(v, 1, -3);  // negative duration: plays as zero-length
    EXPECT_EQ(t.Duration(), 0);
    // A zero-length tween still waits for an update, then applies its end and finishes in that
    // frame.
    Run(0.1f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(t.IsActive());

    Tween late = FloatTo(v, 0, 1);
    Run(0.1f);
    late.SetLoops(3).SetDelay(1);                 // timing is fixed once started
    // CountLines empties the capture for every level, so this covers what was logged since the
    // error check above.
    EXPECT_EQ(CountLines(LogLevel::Warning), 3);  // the duration, then the two late settings
}

}  // namespace
}  // namespace eng
