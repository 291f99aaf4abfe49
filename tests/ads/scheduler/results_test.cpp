// The SDK's results turned into the callers' callbacks: the time-scale hold of pausing
// interstitials, rewarded completions and the shared failure slot, readiness, and results
// whose number does not read.
#include <stdexcept>

#include "scheduler_fixture.h"

namespace schedtest {
namespace {

// Drives the scheduler from both ends: ShowAD plays the game asking for an advertisement, and Sdk
// plays the SDK answering with a family, such as 40 for rewarded video, and a placement number.
// Success callbacks are found by that number, while failure callbacks share entry 0 of
// rewardFailDict. Placement files are written before Start, and at least one frame runs between a
// request and its answer, because the SDK call goes out in a frame and not inside ShowAD.
class ResultsTest : public SchedulerTest {
  protected:
    QVRVelkAdManager* StartWithVideoAndInterstitial(bool pauseInterstitial = false) {
        Place(Channel::OPPO, "a_v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
        json ins = Placement(InitAdType::initInterstitialAd, "ins", "i", 6);
        ins["isPause"] = pauseInterstitial;
        Place(Channel::OPPO, "b_ins", ins);
        return Start(Channel::OPPO);
    }
};

// One hold to play through: the kind to request and the answer that must end it, with family going
// into the message's type field.
struct HoldCase {
    InitAdType kind;
    const char* showMethod;
    const char* resultMessage;
    const char* family;
};

TEST_F(ResultsTest, APausingInterstitialHoldsTimeAtZeroUntilItsCloseOrFailure) {
    const HoldCase cases[] = {
        {InitAdType::initInterstitialAd, "showInterstitialAd", "onAdClose", "30"},
        {InitAdType::initInterstitialAd, "showInterstitialAd", "onAdFailed", "30"},
        {InitAdType::initInterstitialVideoAd, "showInterstitialAd", "onAdClose", "30"},
        {InitAdType::initNativeInterstitialAd, "showNativeInterstitialAd", "onAdClose", "61"},
        {InitAdType::initNativeInterstitialTemplate, "showNativeInterstitialAd", "onAdFailed",
         "61"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Number and family differ in each case, so a mix-up of the two shows: the fourth case has
        // key ins3, number 63 and family 61.
        json p = Placement(c.kind, "ins" + std::to_string(n), "i" + std::to_string(n), 60 + n);
        p["isPause"] = true;
        Place(Channel::OPPO, "p" + std::to_string(n), p);
        ++n;
    }
    QVRVelkAdManager* m = Start(Channel::OPPO);
    activity->TakeCalls();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(QVRType::Name(c.kind)) + " " + c.resultMessage);
        const std::string param = std::to_string(60 + n);
        // A scale other than 1 tells restoring the earlier value apart from resetting the clock to
        // normal speed.
        eng::Time::SetTimeScale(0.5f);
        // Starts at a value the check below does not accept, so a callback that never runs fails
        // the comparison with 0.
        float scaleInCallback = -1;
        // Raises n after building the key, so param has to be computed before this line. The
        // success callback is expected on onAdFailed too.
        m->ShowAD("ins" + std::to_string(n++), [&] { scaleInCallback = eng::Time::timeScale(); },
                  {});
        runner.Frames(1);
        ASSERT_EQ(activity->TakeCalls().size(), 1u);
        EXPECT_TRUE(m->isPause);
        runner.Frames(1);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);
        eng::Time::SetTimeScale(1);  // game code cannot run the clock during the hold
        runner.Frames(1);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);
        TakeLogs();

        Sdk(c.resultMessage, c.family, param);
        EXPECT_EQ(scaleInCallback, 0.0f);  // the game's callback runs before the release
        EXPECT_EQ(eng::Time::timeScale(), 0.5f);
        EXPECT_FALSE(m->isPause);
        EXPECT_EQ(CountLine(TakeLogs(), "qvr:::game resum : timeScale = 0.5"), 1u);
    }
}

TEST_F(ResultsTest, AnInterstitialWithoutPauseLeavesTheClockAlone) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial(false);
    int ok = 0;
    m->ShowAD("ins", [&] { ++ok; }, {});
    // One frame more than a pausing interstitial gets before its hold is checked, so a wrong hold
    // would have shown by now.
    runner.Frames(3);
    EXPECT_FALSE(m->isPause);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Sdk("onAdClose", "30", "6");
    EXPECT_EQ(ok, 1);
    Sdk("onAdClose", "30", "6");  // the callback was removed when it ran
    EXPECT_EQ(ok, 1);
}

TEST_F(ResultsTest, AnInterstitialAskedForDuringTheHoldGoesOutAfterTheClose) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial(true);
    m->ShowAD("ins", {}, {});
    runner.Frames(2);
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    m->ShowAD("ins", {}, {});  // its game-time wait stands still while the clock is held
    runner.Frames(30);
    EXPECT_EQ(Count("showInterstitialAd"), 1u);

    Sdk("onAdClose", "30", "6");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    runner.Frames(1);  // the first frame that runs game time again sends it
    EXPECT_EQ(Count("showInterstitialAd"), 2u);
    runner.Frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    Sdk("onAdClose", "30", "6");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(ResultsTest, ACallbackThatThrowsIsLoggedAndTheClockIsStillReleased) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial(true);
    // The callback runs before the release, so an exception let through would leave the scale at 0
    // and isPause set.
    m->ShowAD("ins", [] { throw std::runtime_error("popup gone"); }, {});
    runner.Frames(2);
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    TakeLogs();
    Sdk("onAdClose", "30", "6");
    EXPECT_TRUE(HasLineContaining(TakeLogs(), "popup gone"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(m->isPause);
}

TEST_F(ResultsTest, TwoRewardedRequestsKeepOnlyTheSecondCallback) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial();
    int first = 0, second = 0;
    m->ShowAD("v", [&] { ++first; }, {});
    runner.Frames(1);
    // Both requests belong to number 5, so this callback replaces the first although both shows
    // reach the SDK.
    m->ShowAD("v", [&] { ++second; }, {});
    runner.Frames(1);
    EXPECT_EQ(Count("showRewardVideo"), 2u);

    Sdk("onAdComplete", "40", "5");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Sdk("onAdComplete", "40", "5");  // nothing pending any more
    EXPECT_EQ(second, 1);
    Sdk("onAdComplete", "40", "99");  // no pending callback for that number
    EXPECT_EQ(second, 1);
}

TEST_F(ResultsTest, AWaterfallRewardedVideoCompletesThroughItsOwnFamily) {
    // This kind reports under family 140 and not 40; number 8 still selects the callback.
    Place(Channel::OPPO, "w", Placement(InitAdType::initFallsRewardVideo, "wv", "", 8));
    QVRVelkAdManager* m = Start(Channel::OPPO);
    int ok = 0;
    m->ShowAD("wv", [&] { ++ok; }, {});
    runner.Frames(1);
    EXPECT_EQ(Count("showWaterFallRewardAd"), 1u);
    Sdk("onAdComplete", "140", "8");
    EXPECT_EQ(ok, 1);
}

TEST_F(ResultsTest, TheFailureSlotIsSharedByEveryKeyAndOnlyAFailureEmptiesIt) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial();
    int failA = 0, failB = 0, failC = 0, done = 0;
    m->ShowAD(
        "v", [&] { ++done; }, [&] { ++failA; });
    runner.Frames(1);
    m->ShowAD("no-such-key", {}, [&] { ++failB; });  // stored whatever the key
    runner.Frames(1);

    // The failure names number 5, which belongs to v, yet failB runs because the later request
    // took over the slot.
    Sdk("onAdFailed", "40", "5");
    EXPECT_EQ(failA, 0);
    EXPECT_EQ(failB, 1);
    // The bridge's failure toast is shown through the tools object at font size 70.
    ASSERT_TRUE(m->qvrToolsObj);
    auto* toast = m->qvrToolsObj->GetComponentInChildren<eng::Text>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "Advertisement request failed");
    EXPECT_EQ(toast->fontSize, 70);
    Sdk("onAdFailed", "40", "5");  // the slot is empty now
    EXPECT_EQ(failB, 1);

    m->ShowAD(
        "v", [&] { ++done; }, [&] { ++failC; });
    runner.Frames(1);
    Sdk("onAdComplete", "40", "5");
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m->rewardFailDict.count(0));  // a success does not clear it
    // An empty failure callback does not replace the stored one, so the failure below still
    // reaches failC from the earlier request.
    m->ShowAD("v", {}, {});
    runner.Frames(1);
    Sdk("onAdFailed", "40", "5");
    EXPECT_EQ(failC, 1);
}

TEST_F(ResultsTest, AFailureCallbackThatAsksAgainKeepsItsNewFailureCallback) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial();
    int retries = 0, finalFail = 0;
    // The slot has to be emptied before this lambda is called. Emptying it afterwards would delete
    // the callback that the inner ShowAD has just stored, and finalFail would stay 0.
    m->ShowAD("v", {}, [&] {
        ++retries;
        m->ShowAD("v", {}, [&] { ++finalFail; });
    });
    runner.Frames(1);
    Sdk("onAdFailed", "40", "5");
    EXPECT_EQ(retries, 1);
    ASSERT_TRUE(m->rewardFailDict.count(0));
    runner.Frames(1);
    Sdk("onAdFailed", "40", "5");
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(finalFail, 1);
}

TEST_F(ResultsTest, ResultsWhoseNumberDoesNotReadAreIgnored) {
    QVRVelkAdManager* m = StartWithVideoAndInterstitial();
    int done = 0, failed = 0;
    m->ShowAD(
        "v", [&] { ++done; }, [&] { ++failed; });
    runner.Frames(1);
    // A number must be plain decimal digits that fit an int. The list tries empty text, a trailing
    // letter, a space on either side, a sign, hex, a fraction, a value above 2147483647 and a
    // non-ASCII numeral.
    for (const char* bad : {"", "5x", " 5", "5 ", "+5", "0x5", "5.0", "99999999999", "五"}) {
        m->RewardVideo(bad);
        m->RewardFailVideo(bad);
        m->RewardIsReady(bad);
        m->InterstitialClose(bad);
        m->NativeInterstitialClose(bad);
    }
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(m->rewardReadyDict.empty());
    // The same request completes now, which shows that the bad numbers did not use up its
    // callback.
    m->RewardVideo("5");
    EXPECT_EQ(done, 1);
}

TEST_F(ResultsTest, ARewardedKeyIsAvailableOnceTheSdkReportsItReady) {
    StartWithVideoAndInterstitial();
    // Readiness is asked by show key but reported by number, so v has to be matched to 5; before
    // any report the answer is false.
    EXPECT_FALSE(QVRGlobal::IsRewardAdAvaliable("v"));
    Sdk("onAdReady", "40", "6");  // another placement's number
    EXPECT_FALSE(QVRGlobal::IsRewardAdAvaliable("v"));
    Sdk("onAdReady", "40", "5");
    EXPECT_TRUE(QVRGlobal::IsRewardAdAvaliable("v"));
    EXPECT_FALSE(QVRGlobal::IsRewardAdAvaliable("no-such-key"));
    runner.Frames(5);
    EXPECT_TRUE(QVRGlobal::IsRewardAdAvaliable("v"));  // nothing sets it back
}

}  // namespace
}  // namespace schedtest
