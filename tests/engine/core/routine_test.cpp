// Routines and named delayed calls: waits on scaled and real time, next frame, nesting, and
// stopping with the owner.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {
// Owner of the test routines. They are member coroutines that write to log through this, so a
// resume after the host is gone would touch a dead object. The order of the log lines shows where
// each routine paused and resumed.
struct Host : Component {
    std::vector<std::string> log;
    Routine WaitScaled(double s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("end");
    }
    Routine WaitReal(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await WaitForSeconds(0.1);
        log.push_back("inner-end");
    }
    // Waits on another routine directly, without StartRoutine, so its last line depends on Inner
    // having finished.
    Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine StopsItself() {
        log.push_back("a");
        co_await NextFrame();
        // Stops the routine that is running right now. Its frame cannot be torn down under its own
        // code, so the stop shows at the next co_await, from which it does not come back.
        StopAllRoutines();
        log.push_back("after-stop");  // the current step still finishes
        co_await NextFrame();
        log.push_back("never");
    }
};

Host* MakeHost() {
    return GameObject::Create("host")->AddComponent<Host>();
}
}  // namespace

// StartRoutine itself runs the body up to the first co_await; no frame is stepped here, and
// "begin" is already logged.
TEST_F(CoreTest, RoutineRunsSynchronouslyToItsFirstWait) {
    Host* h = MakeHost();
    h->StartRoutine(h->WaitScaled(1));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

TEST_F(CoreTest, ScaledWaitResumesAfterItsTime) {
    Host* h = MakeHost();
    h->StartRoutine(h->WaitScaled(0.5));
    // 0.49 / (1/60) is 29.4, rounded to 29 frames or about 0.483 s. The next single frame reaches
    // 0.5 s and must resume the wait.
    StepSeconds(0.49);  // 29 frames
    EXPECT_EQ(h->log.size(), 1u);
    Step();
    EXPECT_EQ(h->log.back(), "end");
}

// A zero wait still has to pause. If it continued inline, stage would already be 2 when
// StartRoutine returns.
TEST_F(CoreTest, WaitOfZeroStillDefersToALaterFrame) {
    struct ZeroWait : Component {
        int stage = 0;
        Routine Run() {
            stage = 1;
            co_await WaitForSeconds(0);
            stage = 2;
        }
    };
    auto* z = GameObject::Create("z")->AddComponent<ZeroWait>();
    z->StartRoutine(z->Run());
    EXPECT_EQ(z->stage, 1);
    Step();
    EXPECT_EQ(z->stage, 2);
}

TEST_F(CoreTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealtimeWaitRuns) {
    Host* h = MakeHost();
    // Both waits have the same length and differ only in their clock, so the time scale alone
    // separates them.
    h->StartRoutine(h->WaitScaled(0.2));
    h->StartRoutine(h->WaitReal(0.2));
    Time::SetTimeScale(0);
    // One real second is well past 0.2 s, but scaled time has not moved, so only "real" is added.
    StepSeconds(1.0);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // The scaled wait still needs its full 0.2 s, which is 12 frames, as none of it elapsed while
    // the scale was 0.
    StepSeconds(0.2);
    EXPECT_EQ(h->log.back(), "end");
}

// f0 comes from StartRoutine and one more line from each Step. A routine that waits again during
// RunRoutines must not be resumed a second time in the same pass.
TEST_F(CoreTest, NextFrameResumesOncePerFrame) {
    Host* h = MakeHost();
    h->StartRoutine(h->Frames());
    Step();
    EXPECT_EQ(h->log, (std::vector<std::string>{"f0", "f1"}));
    Step();
    EXPECT_EQ(h->log.back(), "f2");
}

TEST_F(CoreTest, DeactivatedObjectsRoutineNeverResumes) {
    Host* h = MakeHost();
    h->StartRoutine(h->WaitScaled(0.1));
    // Deactivating the object ends its routines for good; switching it back on does not revive
    // them.
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    // And a routine cannot start on an inactive object.
    h->gameObject()->SetActive(false);
    // The returned handle tests false when the start is refused.
    EXPECT_FALSE(h->StartRoutine(h->WaitScaled(0.1)));
}

TEST_F(CoreTest, DisabledComponentKeepsItsRoutinesButDestroyedOneDoesNot) {
    Host* h = MakeHost();
    h->StartRoutine(h->WaitScaled(0.1));
    // Disabling the component, unlike deactivating its object, leaves the wait running to its end.
    h->SetEnabled(false);
    StepSeconds(0.2);
    EXPECT_EQ(h->log.back(), "end");

    Host* g = MakeHost();
    g->StartRoutine(g->WaitScaled(0.1));
    // The object goes at the end of the first Step, long before its 0.1 s wait is over. A count of
    // 0 shows that its routine was dropped and that the first host's finished routine is not kept
    // either.
    Destroy(g->gameObject());
    StepSeconds(0.2);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(CoreTest, NestedRoutineResumesItsCallerWhenDone) {
    Host* h = MakeHost();
    h->StartRoutine(h->Outer());
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // 0.1 s is 6 frames, just enough for the inner wait. Both end lines are expected, so the outer
    // routine continues in the frame in which the inner one finishes, without losing another.
    StepSeconds(0.1);
    EXPECT_EQ(h->log,
              (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(CoreTest, StopRoutineAndStoppingFromInside) {
    Host* h = MakeHost();
    RoutineHandle r = h->StartRoutine(h->WaitScaled(0.1));
    // Stopped before the wait is over, so "end" must not appear in the 12 frames that follow.
    h->StopRoutine(r);
    StepSeconds(0.2);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));

    h->log.clear();
    h->StartRoutine(h->StopsItself());
    // Six frames are more than the routine's two NextFrame waits need, so "never" would show up if
    // the stop had failed.
    StepSeconds(0.1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"a", "after-stop"}));
}

TEST_F(CoreTest, InvokeFiresOnScaledTimeAndSurvivesDeactivation) {
    Host* h = MakeHost();
    int fired = 0;
    // The call holds a reference to the local counter, so it has to fire or be dropped before that
    // counter goes out of scope.
    h->Invoke("HideToast", 0.5f, [&] { ++fired; });
    EXPECT_TRUE(h->IsInvoking("HideToast"));
    // A named call outlives deactivation, where a routine would be ended.
    h->gameObject()->SetActive(false);
    Time::SetTimeScale(0);
    StepSeconds(1.0);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1);
    // The delay begins to count only now: 30 frames of 1/60 s make 0.5 s. The call fires once, and
    // its name is then free again.
    StepSeconds(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h->IsInvoking("HideToast"));
}

TEST_F(CoreTest, InvokeIsCancelledByNameAndByDestroy) {
    Host* h = MakeHost();
    int a = 0, b = 0;
    h->Invoke("A", 0.1f, [&] { ++a; });
    h->Invoke("B", 0.1f, [&] { ++b; });
    // Cancelling matches by name alone, so B, queued with the same delay, still fires.
    h->CancelInvoke("A");
    StepSeconds(0.2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    h->Invoke("B", 0.1f, [&] { ++b; });
    // The object is removed at the end of the next frame, before 0.1 s has passed, and its pending
    // call goes with it; b stays at 1.
    Destroy(h->gameObject());
    StepSeconds(0.2);
    EXPECT_EQ(b, 1);
}

TEST_F(CoreTest, DeltaTimeIsScaledAndCapped) {
    Time::SetTimeScale(0.5f);
    // The one-second frame is first capped to 1/3 s and then scaled: 0.5 / 3. Scaling first would
    // give 0.5, capped to 1/3. The unscaled delta and the real-time clock keep the full second.
    Step(1.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    Time::SetTimeScale(0);
    Step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // A frame at time scale 0 still counts as a frame.
    EXPECT_EQ(Time::frameCount(), 2u);
}
