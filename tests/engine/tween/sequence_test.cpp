// Sequences: placement (Append, Insert, Join, intervals), callback timing, loops, ownership of
// nested tweens, kills and locking once started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "tween_fixture.h"

namespace eng {
namespace {

using testing::TweenTest;
using SequenceTest = TweenTest;

// Builds sequences out of float tweens, advances them by hand-picked time steps and compares
// values, durations and callback counts with a timeline worked out on paper. Successive Run calls
// add up, so a check refers to the total time run so far. Placement decides when a nested tween
// starts, and its start value is read only when the playhead gets there. The callbacks capture
// locals of the test by reference, which works because the fixture advances time only inside Run.
TEST_F(SequenceTest, AppendedTweensPlayInTurnAndReadStartsWhenReached) {
    float v = 0;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(v, 1, 1)).Append(FloatTo(v, 3, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // At 1.5 s the second tween is half way from 1 to 3, hence 2. A start read at creation would
    // have been 0 and given 1.5.
    Run(1.0f);  // the second starts at 1 s from the first one's end value
    EXPECT_FLOAT_EQ(v, 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InsertAddsTheTweensOwnDelayAndJoinSharesTheLastStart) {
    float a = 0, b = 0, c = 5, d = 0;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(a, 1, 1))
        .Insert(0.5f, FloatTo(b, 1, 1).SetDelay(0.25f))  // starts at 0.75 s
        .Join(FloatTo(d, 1, 0.5f));                      // also at 0.75 s
    // Append goes after the latest end so far, not after the last tween added: a ends at 1 s, d at
    // 1.25 s and b at 1.75 s. With its own second, c brings the total to 2.75 s.
    seq.Append(FloatTo(c, 6, 1));                        // at the end: 1.75 s
    EXPECT_FLOAT_EQ(seq.Duration(), 2.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    c = 2;  // not reached yet, so this is the start value it will read
    // At 1 s both b and d have played for 0.25 s, which is a quarter of b's length but half of
    // d's.
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    // c is half way through its second, from 2 to 6, so 4. The initial 5 would have given 5.5.
    Run(1.25f);  // 2.25 s
    EXPECT_FLOAT_EQ(c, 4);
}

TEST_F(SequenceTest, CallbacksFireWhenThePlayheadPassesThemInclusive) {
    std::vector<std::string> log;
    float v = 0;
    Sequence seq = tween::NewSequence();
    seq.InsertCallback(0, [&] { log.push_back("at0"); })
        .Append(FloatTo(v, 1, 1))
        .InsertCallback(0.5f, [&] { log.push_back("at0.5"); })
        .AppendCallback([&] { log.push_back("end"); })
        .OnComplete([&] { log.push_back("complete"); });
    // Steps of 0.25 s are exact in binary, so the playhead lands on 0.5 and 1 without rounding
    // error, and the inclusive rule is really what gets tested.
    Run(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"at0"}));
    Run(0.25f);  // the playhead is exactly on 0.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"at0", "at0.5"}));
    Run(0.5f);
    // On the last frame the callback placed at the end runs before the sequence's own OnComplete.
    EXPECT_EQ(log, (std::vector<std::string>{"at0", "at0.5", "end", "complete"}));
}

TEST_F(SequenceTest, CallbackBeyondTheEndExtendsTheDuration) {
    float v = 0;
    bool late = false, done = false;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(v, 1, 1)).InsertCallback(3, [&] { late = true; });
    seq.OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(seq.Duration(), 3);
    // Between 1 s and 3 s nothing plays, yet the sequence stays alive and v keeps the tween's end
    // value.
    Run(2.5f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(late);
    Run(0.5f);
    EXPECT_TRUE(late);
    EXPECT_TRUE(done);
}

struct LoopCallbackCase {
    LoopType type;
    int at0, mid, end;  // how often the callbacks at 0, 0.5 and 1 s fire over three cycles
};

TEST_F(SequenceTest, CallbacksFireAgainOnEveryLoopCycle) {
    // A yoyo turns on 0 and 1 s without jumping, so a callback on a turning point fires once
    // per turn rather than at the end of one cycle and again at the start of the next.
    const LoopCallbackCase cases[] = {{LoopType::Restart, 3, 3, 3}, {LoopType::Yoyo, 2, 3, 2}};
    for (const LoopCallbackCase& c : cases) {
        tween::Reset();
        int at0 = 0, mid = 0, end = 0;
        float v = 0;
        Sequence seq = tween::NewSequence();
        seq.InsertCallback(0, [&] { ++at0; })
            .Append(FloatTo(v, 1, 1))
            .InsertCallback(0.5f, [&] { ++mid; })
            .AppendCallback([&] { ++end; })
            .SetLoops(3, c.type);
        // Fourteen frames of 0.25 s cover the three 1 s cycles and leave two frames to spare. A
        // yoyo runs up, down and up: the playhead is at 0 at 0 s and 2 s, at the end at 1 s and 3
        // s, and crosses the middle once per cycle, giving 2, 3 and 2.
        Run(3.5f, 14);
        EXPECT_EQ(at0, c.at0) << int(c.type);
        EXPECT_EQ(mid, c.mid) << int(c.type);
        EXPECT_EQ(end, c.end) << int(c.type);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, RestartLoopRewindsAndYoyoPlaysNestedTweensBackward) {
    float r = 0, y = 0;
    tween::NewSequence().Append(FloatTo(r, 1, 1)).SetLoops(2, LoopType::Restart);
    tween::NewSequence().Append(FloatTo(y, 1, 1)).SetLoops(2, LoopType::Yoyo);
    // This is 0.25 s into the second cycle. Restart has begun again from 0, while yoyo has come
    // back from 1 to 0.75.
    Run(1.25f, 5);
    EXPECT_NEAR(r, 0.25f, 1e-5f);
    EXPECT_NEAR(y, 0.75f, 1e-5f);
}

TEST_F(SequenceTest, NestedTweenLoopsWithinItsSpanButNeverEndlessly) {
    float v = 0;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(v, 1, 0.5f).SetLoops(2, LoopType::Yoyo));
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    // Two cycles of 0.5 s fill the span of 1 s. At 0.75 s the tween is half way back from 1.
    Run(0.75f);
    EXPECT_FLOAT_EQ(v, 0.5f);

    Sequence endless = tween::NewSequence();
    // An endless nested tween would leave the sequence without an end, so it is given a single
    // cycle of 0.5 s and a warning is logged.
    endless.Append(FloatTo(v, 1, 0.5f).SetLoops(-1));
    EXPECT_FLOAT_EQ(endless.Duration(), 0.5f);
    EXPECT_EQ(CountLines(LogLevel::Warning), 1);
}

TEST_F(SequenceTest, AFrameJumpingOverANestedTweenStillAppliesItsEnd) {
    float x = 0, y = 0;
    int xCompletes = 0;
    tween::NewSequence()
        .Append(FloatTo(x, 1, 0.1f).OnComplete([&] { ++xCompletes; }))
        .Append(FloatTo(y, 1, 1));
    // One frame runs from 0 to 0.5 s, past the whole of x's 0.1 s. x must still reach 1 and
    // complete, and y has then played for 0.4 s.
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_EQ(xCompletes, 1);
    EXPECT_FLOAT_EQ(y, 0.4f);
}

TEST_F(SequenceTest, NestedTweensAreOwnedBySequenceAndOutOfReachOfKillByTarget) {
    Object target;
    float v = 0;
    Tween nested = FloatTo(v, 1, 1).SetTarget(&target);
    Sequence seq = tween::NewSequence();
    seq.Append(nested);
    // Only the sequence counts as active; the appended tween is no longer counted by itself.
    EXPECT_EQ(tween::ActiveCount(), 1);
    seq.Pause();
    Run(0.5f);
    EXPECT_EQ(v, 0);  // a nested tween does not update on its own
    seq.Play();
    EXPECT_EQ(tween::Kill(&target), 0);
    nested.Kill();  // refused: the sequence plays it
    // The paused half second did not count, so a full second is needed to finish. Had either kill
    // taken effect, v would have stayed at 0.
    Run(1);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(SequenceTest, KilledSequenceFiresNoneOfItsRemainingCallbacks) {
    int first = 0, second = 0, completes = 0;
    Sequence seq = tween::NewSequence();
    seq.InsertCallback(0.5f, [&] { ++first; }).InsertCallback(1, [&] { ++second; }).OnComplete([&] {
        ++completes;
    });
    // Stops between the two callbacks, so the kill finds one fired and one pending.
    Run(0.6f);
    seq.Kill();
    Run(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, KillWithCompleteEndsNestedTweensButSkipsInsertedCallbacks) {
    float a = 0, b = 0;
    int callbacks = 0, nestedCompletes = 0, seqUpdates = 0, seqCompletes = 0;
    Sequence inner = tween::NewSequence();
    inner.AppendInterval(0.5f).AppendCallback([&] { ++callbacks; });
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(a, 1, 1))
        .AppendCallback([&] { ++callbacks; })
        .Append(FloatTo(b, 2, 1).OnComplete([&] { ++nestedCompletes; }))
        .Append(inner)
        .AppendCallback([&] { ++callbacks; });
    seq.OnUpdate([&] { ++seqUpdates; }).OnComplete([&] { ++seqCompletes; });
    Run(0.5f);
    // Completing by kill takes a from half way to 1 and b, which had not started, straight to 2,
    // running b's own OnComplete. Callbacks placed on the timeline are skipped, including the one
    // inside the inner sequence.
    seq.Kill(true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(nestedCompletes, 1);
    // One update comes from the 0.5 s frame and one from the completing kill.
    EXPECT_EQ(seqUpdates, 2);
    EXPECT_EQ(seqCompletes, 1);
}

TEST_F(SequenceTest, NothingCanBeAddedOnceStarted) {
    float a = 0, b = 0;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(a, 1, 1));
    Run(0.1f);
    Tween late = FloatTo(b, 1, 1);
    seq.Append(late).AppendInterval(2).InsertCallback(5, [] {});
    // One warning for each refused call: the tween, the interval and the callback.
    EXPECT_EQ(CountLines(LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);  // it stayed a tween of its own
    EXPECT_EQ(tween::ActiveCount(), 2);
}

TEST_F(SequenceTest, DelayAndPrependIntervalShiftTheTimeline) {
    float a = 0, b = 0;
    Sequence withDelay = tween::NewSequence();
    withDelay.Append(FloatTo(a, 1, 1));
    withDelay.SetDelay(0.5f);
    Sequence prepended = tween::NewSequence();
    prepended.Append(FloatTo(b, 1, 1)).PrependInterval(0.25f).AppendInterval(0.5f);
    // The sequence's delay is part of its duration: 0.5 + 1. The other one adds up to 0.25 + 1 +
    // 0.5.
    EXPECT_FLOAT_EQ(withDelay.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(prepended.Duration(), 1.75f);
    // After 0.75 s a has played for 0.25 s and b for 0.5 s, as the prepended interval also moves a
    // tween that was appended before it.
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, NestedSequencesPlayTheirOwnCallbacks) {
    int innerEnd = 0;
    float v = 0;
    Sequence inner = tween::NewSequence();
    inner.Append(FloatTo(v, 1, 1)).AppendCallback([&] { ++innerEnd; });
    Sequence outer = tween::NewSequence();
    outer.AppendInterval(0.5f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(innerEnd, 0);
    // Goes to 1.6 s, a little past the end at 1.5 s, so rounding in the sum cannot leave the inner
    // callback unfired.
    Run(0.6f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(innerEnd, 1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, SequenceEaseShapesThePlayhead) {
    float v = 0;
    Sequence seq = tween::NewSequence();
    seq.Append(FloatTo(v, 1, 1)).SetEase(Ease::InQuad);
    // The ease acts on the sequence's time: half way becomes 0.25 under InQuad, and the Linear
    // nested tween is then played at that point.
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

}  // namespace
}  // namespace eng
