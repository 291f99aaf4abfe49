// The show rules of a request: the channel without advertisements, the first-time lock, the
// interval, the cooldown on real time, the delay on game time, the automatic refresh and its
// stop, and the dispatch of every operation to the SDK.
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

// Repeats requests for placements whose JSON switches on one or more rules, and reads from the
// recorded activity calls which requests got through. Request is one ShowAD plus one frame, so
// comparing the count of the show method before and after it tells shown from dropped. The
// scheduler keeps rule state by key in intervalPool, CDTimePool and adRefreshPool, so the order of
// requests within a test matters. Changing the time scale while Seconds runs separates the rules
// that follow real time from the delay, which follows game time.
class ShowRulesTest : public SchedulerTest {
  protected:
    /// Requests `key` and runs one frame (even a 0 s delay defers the SDK call to a frame).
    void Request(QVRVelkAdManager* m, const std::string& key, QVRCallback cb = {}) {
        m->ShowAD(key, std::move(cb), {});
        runner.Frames(1);
    }
};

TEST_F(ShowRulesTest, ChannelNoneGrantsInsideTheCallAndNeverFails) {
    // The file belongs to another channel, and two of the three requested keys are in no file at
    // all, so the grant cannot depend on a record.
    Place(Channel::OPPO, "v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
    QVRVelkAdManager* m = Start(Channel::NONE);
    int ok = 0, failed = 0;
    for (const char* key : {"v", "ins", "no-such-key"}) {
        const int before = ok;
        QVRGlobal::StartAds().CallAds(
            key, [&] { ++ok; }, [&] { ++failed; });
        EXPECT_EQ(ok, before + 1) << key;  // before CallAds returned
    }
    runner.Frames(3);
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(m->rewardFailDict.empty());
    EXPECT_TRUE(activity->calls().empty());  // nothing prepared, nothing shown
}

TEST_F(ShowRulesTest, AKeyWithoutRecordLogsAndCallsNothingBack) {
    Place(Channel::OPPO, "v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
    QVRVelkAdManager* m = Start(Channel::OPPO);
    activity->TakeCalls();
    TakeLogs();
    int ok = 0;
    Request(m, "x", [&] { ++ok; });
    EXPECT_EQ(CountLine(TakeLogs(), "qvr:::error!!!!! the key is null"), 1u);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(activity->calls().empty());
}

TEST_F(ShowRulesTest, IntervalTwoShowsRequestsOneFourAndSeven) {
    json p = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    p["isInterval"] = true;
    // An interval of 2 drops two requests after each show. Request 1 finds no count and is shown,
    // 2 and 3 are locked, 4 unlocks, 5 and 6 are locked, 7 unlocks. That gives four lock lines but
    // only two unlock lines, as the first show logs none.
    p["interval"] = 2;
    Place(Channel::OPPO, "v", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    TakeLogs();

    std::vector<int> shown;
    for (int i = 1; i <= 7; ++i) {
        const size_t before = Count("showRewardVideo");
        Request(m, "v");
        if (Count("showRewardVideo") > before) shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 7}));
    const auto logs = TakeLogs();
    EXPECT_EQ(CountLine(logs, "qvr:::lock!!! , number of intervals - 1."), 4u);
    EXPECT_EQ(CountLine(logs, "qvr:::unlock!!! , show advertisement."), 2u);
}

TEST_F(ShowRulesTest, StopIntervalSwitchesTheRuleOffAtItsFirstUnlock) {
    json p = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    p["isInterval"] = true;
    p["interval"] = 1;
    // Request 1 is shown and 2 is locked; 3 unlocks and, with this flag, ends the rule, so 4 and 5
    // pass. Without it 4 would be locked again.
    p["stopInterval"] = true;
    Place(Channel::OPPO, "v", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    std::vector<int> shown;
    for (int i = 1; i <= 5; ++i) {
        const size_t before = Count("showRewardVideo");
        Request(m, "v");
        if (Count("showRewardVideo") > before) shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(ShowRulesTest, AFirstTimeLockSwallowsTheFirstRequestAndStartsTheCount) {
    json p = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    // False arms the lock. Request 1 is swallowed and counts as the first of the two drops,
    // leaving 1; request 2 is locked and 3 is shown, then 4 and 5 are locked and 6 is shown.
    p["isFirst"] = false;
    p["isInterval"] = true;
    p["interval"] = 2;
    Place(Channel::OPPO, "v", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    TakeLogs();

    int ok = 0;
    Request(m, "v", [&] { ++ok; });
    const auto logs = TakeLogs();
    EXPECT_EQ(CountLine(logs, "qvr:::lock for first"), 1u);
    EXPECT_EQ(CountLine(logs, "qvr:::lock!!! , number of intervals - 1."), 1u);
    ASSERT_TRUE(m->intervalPool.find("v"));
    EXPECT_EQ(*m->intervalPool.find("v"), 1);  // interval − 1
    EXPECT_EQ(Count("showRewardVideo"), 0u);

    // The (N + 1)-th request is the first to go on; the lock fires once.
    std::vector<int> shown;
    for (int i = 2; i <= 6; ++i) {
        const size_t before = Count("showRewardVideo");
        Request(m, "v");
        if (Count("showRewardVideo") > before) shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 6}));
    EXPECT_EQ(CountLine(TakeLogs(), "qvr:::lock for first"), 0u);
    EXPECT_EQ(ok, 0);  // the swallowed request's callback is never called
}

TEST_F(ShowRulesTest, AFirstTimeLockStartsTheCooldownAndTheNextRequestIsJudgedByIt) {
    json p = Placement(InitAdType::initInterstitialAd, "ins", "i", 6);
    // The lock swallows request 1 but already starts the 30 s cooldown. Request 2, a second later,
    // is dropped with about 29 s left; request 3 comes after more than 31 s and is shown.
    p["isFirst"] = false;
    p["isCD"] = true;
    p["CDTime"] = 30;
    Place(Channel::OPPO, "ins", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    TakeLogs();

    Request(m, "ins");
    EXPECT_EQ(CountLine(TakeLogs(), "qvr:::lock!!!，open timekeeper"), 1u);
    ASSERT_TRUE(m->CDTimePool.find("ins"));

    runner.Seconds(1);
    Request(m, "ins");
    EXPECT_TRUE(HasLineContaining(TakeLogs(), "qvr:::存在间隔剩余间隔"));
    EXPECT_EQ(Count("showInterstitialAd"), 0u);

    runner.Seconds(30);
    Request(m, "ins");
    EXPECT_EQ(CountLine(TakeLogs(), "qvr:::无间隔 ，弹出 ，开始计时"), 1u);
    EXPECT_EQ(Count("showInterstitialAd"), 1u);
}

TEST_F(ShowRulesTest, TheCooldownRunsOnRealTimeWhileTheGameIsPaused) {
    json p = Placement(InitAdType::initInterstitialAd, "ins", "i", 6);
    p["isCD"] = true;
    p["CDTime"] = 30;
    Place(Channel::OPPO, "ins", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    int ok = 0;
    Request(m, "ins", [&] { ++ok; });
    ASSERT_EQ(Count("showInterstitialAd"), 1u);
    Sdk("onAdClose", "30", "6");
    EXPECT_EQ(ok, 1);
    TakeLogs();

    // The game is paused for 29 s of real time; the cooldown goes on regardless.
    eng::Time::SetTimeScale(0);
    // Leaves just under 1 s of the 30, because the frames run by Request and Sdk count too; hence
    // the tolerance of 0.05 below. A cooldown on game time would still have nearly 30 s left.
    runner.Seconds(29);
    eng::Time::SetTimeScale(1);
    Request(m, "ins", [&] { ++ok; });
    const auto logs = TakeLogs();
    ASSERT_TRUE(HasLineContaining(logs, "qvr:::存在间隔剩余间隔"));
    for (const auto& l : logs) {
        if (l.rfind("qvr:::存在间隔剩余间隔", 0) != 0) continue;
        // The prefix is followed by the remaining seconds and then 秒, which takes three bytes in
        // UTF-8, so the unit is checked on the last three bytes. stof stops at the first character
        // that is not part of the number and can take the whole text.
        const std::string number = l.substr(std::string("qvr:::存在间隔剩余间隔").size());
        ASSERT_GE(number.size(), 3u);
        EXPECT_EQ(number.substr(number.size() - 3), "秒");
        EXPECT_NEAR(std::stof(number), 1.0f, 0.05f);
    }
    EXPECT_EQ(Count("showInterstitialAd"), 1u);
    Sdk("onAdClose", "30", "6");
    EXPECT_EQ(ok, 1);  // a dropped request stores no callback

    eng::Time::SetTimeScale(0);
    runner.Seconds(1.5);
    eng::Time::SetTimeScale(1);
    Request(m, "ins");
    EXPECT_EQ(Count("showInterstitialAd"), 2u);
}

TEST_F(ShowRulesTest, StopCDTimeEndsTheCooldownAtTheFirstShowAfterItRanOut) {
    json p = Placement(InitAdType::initRewardVideo, "v", "rv", 5);
    p["isCD"] = true;
    p["CDTime"] = 5;
    // With a 5 s cooldown the shows are requests 1, 3 and 4. The flag acts at 3; otherwise 3 would
    // start a new cooldown and 4 would be dropped.
    p["stopCDTime"] = true;
    Place(Channel::OPPO, "v", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    Request(m, "v");  // no cooldown yet: shown, cooldown starts
    Request(m, "v");  // dropped
    EXPECT_EQ(Count("showRewardVideo"), 1u);
    runner.Seconds(5.1);
    Request(m, "v");  // shown after the cooldown ran out: the rule switches off
    Request(m, "v");  // so this one is shown at once
    EXPECT_EQ(Count("showRewardVideo"), 3u);
}

TEST_F(ShowRulesTest, TheDelayWaitsOnGameTimeAndStandsStillWhilePaused) {
    json p = Placement(InitAdType::initInterstitialAd, "ins", "i", 6);
    p["isDealyTime"] = true;
    // Game time reaches 1.5 s, gains nothing during 5 s at scale 0, then comes to 1.9 s, still
    // short of 2. The last 0.2 s makes 2.1 s and the show goes out.
    p["delayTime"] = 2;
    Place(Channel::OPPO, "ins", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    m->ShowAD("ins", {}, {});
    runner.Seconds(1.5);
    eng::Time::SetTimeScale(0);
    runner.Seconds(5);
    EXPECT_EQ(Count("showInterstitialAd"), 0u);
    eng::Time::SetTimeScale(1);
    runner.Seconds(0.4);
    EXPECT_EQ(Count("showInterstitialAd"), 0u);
    runner.Seconds(0.2);
    EXPECT_EQ(Count("showInterstitialAd"), 1u);
}

TEST_F(ShowRulesTest, ARefreshingKeyIsRequestedAgainUntilItsRemoveKeyIsRequested) {
    json p = Placement(InitAdType::initBanner, "sb", "b", 7);
    p["closeKey"] = "cb";
    p["isRefresh"] = true;
    p["refreshTime"] = 5;
    Place(Channel::OPPO, "sb", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    Request(m, "sb");
    EXPECT_EQ(Count("showBanner"), 1u);
    eng::Time::SetTimeScale(0.25f);  // real time drives the refresh
    // At quarter speed 10.1 real seconds are only about 2.5 game seconds. Real time fits two
    // refreshes of 5 s, which with the first show make 3; game time would fit none.
    runner.Seconds(10.1);
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(Count("showBanner"), 3u);

    // The close key both sends closeBanner and takes the show key sb out of adRefreshPool. The 20
    // s that follow would fit several refreshes, yet the count stays at 3.
    Request(m, "cb");
    EXPECT_EQ(Count("closeBanner"), 1u);
    EXPECT_FALSE(m->adRefreshPool.contains("sb"));
    runner.Seconds(20);
    EXPECT_EQ(Count("showBanner"), 3u);

    Request(m, "sb");  // requesting the key again restarts the refresh
    EXPECT_EQ(Count("showBanner"), 4u);
    runner.Seconds(5.1);
    EXPECT_EQ(Count("showBanner"), 5u);
}

TEST_F(ShowRulesTest, CloseRecordsAreSubjectToNoRule) {
    json p = Placement(InitAdType::initBanner, "sb", "b", 7);
    p["closeKey"] = "cb";
    // A first show request would be swallowed by this lock and would start a count and a cooldown.
    // Close requests neither wait nor start anything: three requests give three calls and both
    // pools stay empty.
    p["isFirst"] = false;
    p["isInterval"] = true;
    p["interval"] = 5;
    p["isCD"] = true;
    p["CDTime"] = 60;
    Place(Channel::OPPO, "sb", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    for (int i = 0; i < 3; ++i) Request(m, "cb");
    EXPECT_EQ(Count("closeBanner"), 3u);
    EXPECT_TRUE(m->CDTimePool.empty());
    EXPECT_TRUE(m->intervalPool.empty());
}

// One placement kind with the Java methods its two keys lead to; the show and close records of a
// file share one number.
struct DispatchCase {
    InitAdType kind;
    const char* onShow;   // Java method of the show record
    const char* onClose;  // of the close record; empty: no call
};

TEST_F(ShowRulesTest, EveryOperationReachesItsSdkCall) {
    // Some kinds share a call: the template kinds go out like their plain native kinds, and the
    // video interstitial like the plain one. Icon, waterfall interstitial and waterfall rewarded
    // video send their show method again for the close key.
    const DispatchCase cases[] = {
        {InitAdType::initBanner, "showBanner", "closeBanner"},
        {InitAdType::initInterstitialAd, "showInterstitialAd", ""},
        {InitAdType::initNativeBanner, "showNativeBanner", "closeNativeBanner"},
        {InitAdType::initNativeInterstitialAd, "showNativeInterstitialAd", ""},
        {InitAdType::initRewardVideo, "showRewardVideo", ""},
        {InitAdType::initNativePatch, "showNativePatch", "closeNativePatch"},
        {InitAdType::initNativeInterstitialTemplate, "showNativeInterstitialAd", ""},
        {InitAdType::initNativeBannerTemplate, "showNativeBanner", "closeNativeBanner"},
        {InitAdType::initIcon, "showSpecAd", "showSpecAd"},
        {InitAdType::initFullVideo, "showFullVideo", ""},
        {InitAdType::initInterstitialVideoAd, "showInterstitialAd", ""},
        {InitAdType::initFallsBanner, "showWaterFallBannerAd", "closeWaterFallBannerAd"},
        {InitAdType::initFallsInterstitial, "showWaterFallInterstitialAd",
         "showWaterFallInterstitialAd"},
        {InitAdType::initFallsRewardVideo, "showWaterFallRewardAd", "showWaterFallRewardAd"},
    };
    int i = 0;
    for (const auto& c : cases) {
        json p = Placement(c.kind, "s" + std::to_string(i), "id" + std::to_string(i), 100 + i);
        p["closeKey"] = "c" + std::to_string(i);
        Place(Channel::OPPO, "p" + std::to_string(100 + i), p);
        ++i;
    }
    QVRVelkAdManager* m = Start(Channel::OPPO);
    i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QVRType::Name(c.kind));
        activity->TakeCalls();
        Request(m, "s" + std::to_string(i));
        // Compares the whole list, so an extra call fails too. Taking the calls also empties the
        // record for the close check below.
        EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{{c.onShow, Args{100 + i}}}));
        Request(m, "c" + std::to_string(i));
        std::vector<Call> expected;
        // An empty onClose reads as its terminating zero, so expected stays empty and the close
        // request must send nothing.
        if (*c.onClose) expected.push_back({c.onClose, Args{100 + i}});
        EXPECT_EQ(activity->TakeCalls(), expected);
        ++i;
    }
}

}  // namespace
}  // namespace schedtest
