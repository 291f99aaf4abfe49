// The held-back signal of a request: run once when the show rules drop the request or it cannot
// be placed, in the frame of the drop; never for a request that reaches the SDK, never on the
// channel without advertisements.
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

/// What one request produced, counted per callback.
struct Outcome {
    int ok = 0;
    int failed = 0;
    int heldBack = 0;
};

class HeldBackTest : public SchedulerTest {
  protected:
    /// Requests `key` with all three callbacks counting into `out`.
    void Ask(QVRVelkAdManager* m, const std::string& key, Outcome& out) {
        m->ShowAD(
            key, [&out] { ++out.ok; }, [&out] { ++out.failed; }, [&out] { ++out.heldBack; });
    }
    /// The SDK show calls recorded since the last take (preparations are left out).
    size_t TakeShows() {
        size_t shows = 0;
        for (const Call& c : activity->TakeCalls())
            if (c.method.rfind("show", 0) == 0) ++shows;
        return shows;
    }
};

struct DropCase {
    const char* rule;
    const char* key;     // the key requested
    int earlierShows;    // requests before it that reach the SDK
    bool dropInTheCall;  // held back inside ShowAD, or in the frame of the later check
};

TEST_F(HeldBackTest, EachRuleThatDropsARequestRunsItsHeldBackOnceInTheFrameOfTheDrop) {
    json first = Placement(InitAdType::initRewardVideo, "first", "rv1", 11);
    first["isFirst"] = false;
    json every = Placement(InitAdType::initRewardVideo, "every", "rv2", 12);
    every["isInterval"] = true;
    every["interval"] = 1;
    json cool = Placement(InitAdType::initRewardVideo, "cool", "rv3", 13);
    cool["isCD"] = true;
    cool["CDTime"] = 30;
    json closed = Placement(InitAdType::initRewardVideo, "", "rv4", 14);
    closed["closeKey"] = "closed";
    Place(Channel::OPPO, "a_first", first);
    Place(Channel::OPPO, "b_every", every);
    Place(Channel::OPPO, "c_cool", cool);
    Place(Channel::OPPO, "d_closed", closed);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    activity->TakeCalls();

    const DropCase cases[] = {
        {"first-time lock", "first", 0, true},   {"interval", "every", 1, true},
        {"cooldown", "cool", 1, false},          {"closed rewarded placement", "closed", 0, false},
        {"unknown key", "no-such-key", 0, true},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.rule);
        for (int i = 0; i < c.earlierShows; ++i) {
            Outcome shown;
            Ask(m, c.key, shown);
            runner.Frames(1);
            ASSERT_EQ(TakeShows(), 1u);
            EXPECT_EQ(shown.heldBack, 0);
        }

        Outcome out;
        Ask(m, c.key, out);
        EXPECT_EQ(out.heldBack, c.dropInTheCall ? 1 : 0);
        runner.Frames(1);
        EXPECT_EQ(out.heldBack, 1);
        runner.Frames(5);
        EXPECT_EQ(out.heldBack, 1);
        EXPECT_EQ(out.ok, 0);
        EXPECT_EQ(out.failed, 0);
        EXPECT_EQ(TakeShows(), 0u);
    }
}

TEST_F(HeldBackTest, ARequestThatReachesTheSdkIsAnsweredOnlyByItsResult) {
    json delayed = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    delayed["isDealyTime"] = true;
    delayed["delayTime"] = 1;
    Place(Channel::OPPO, "v", delayed);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    activity->TakeCalls();

    Outcome watched;
    Ask(m, "v", watched);
    runner.Seconds(1.1);
    ASSERT_EQ(TakeShows(), 1u);
    Sdk("onAdComplete", "40", "5");
    Outcome failedShow;
    Ask(m, "v", failedShow);
    runner.Seconds(1.1);
    ASSERT_EQ(TakeShows(), 1u);
    Sdk("onAdFailed", "40", "5");
    runner.Frames(5);

    EXPECT_EQ(watched.ok, 1);
    EXPECT_EQ(watched.heldBack, 0);
    EXPECT_EQ(failedShow.failed, 1);
    EXPECT_EQ(failedShow.heldBack, 0);
}

TEST_F(HeldBackTest, ChannelNoneGrantsAndNeverHoldsBack) {
    json first = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    first["isFirst"] = false;
    Place(Channel::OPPO, "v", first);
    QVRVelkAdManager* m = Start(Channel::NONE);
    for (const char* key : {"v", "no-such-key"}) {
        SCOPED_TRACE(key);
        Outcome out;
        Ask(m, key, out);
        EXPECT_EQ(out.ok, 1);
        runner.Frames(3);
        EXPECT_EQ(out.ok, 1);
        EXPECT_EQ(out.heldBack, 0);
    }
}

TEST_F(HeldBackTest, AHeldBackThatAsksAgainFindsTheFailureSlotItsOwn) {
    // A caller that retries from its held-back callback: the retry's failure callback is the
    // one left in the shared slot, not the dropped request's.
    json first = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    first["isFirst"] = false;
    Place(Channel::OPPO, "v", first);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    activity->TakeCalls();

    int droppedFailed = 0, retryFailed = 0, retryOk = 0;
    m->ShowAD(
        "v", [] {}, [&] { ++droppedFailed; },
        [&] {
            m->ShowAD(
                "v", [&] { ++retryOk; }, [&] { ++retryFailed; });
        });
    runner.Frames(1);
    ASSERT_EQ(TakeShows(), 1u);
    Sdk("onAdFailed", "40", "5");
    EXPECT_EQ(retryFailed, 1);
    EXPECT_EQ(droppedFailed, 0);
    EXPECT_EQ(retryOk, 0);
}

}  // namespace
}  // namespace schedtest
