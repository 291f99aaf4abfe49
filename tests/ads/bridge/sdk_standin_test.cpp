// The desktop stand-in for the native SDK: choosing it, its recorded calls, and the simulated
// SDK's answers and placeholder ads, seen through the bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "ads/bridge/bridge_fixture.h"
#include "ads/qvr_banner_area.h"
#include "ads/qvr_test_ads.h"
#include "ads/sdk_standin.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace {

// ---- choosing the stand-in ----

TEST(SdkStandInMode, ParsesTheCommandLineNames) {
    EXPECT_EQ(ParseSdkMode("none"), SdkMode::None);
    EXPECT_EQ(ParseSdkMode("record"), SdkMode::Record);
    EXPECT_EQ(ParseSdkMode("sim"), SdkMode::Sim);
    // The names are matched exactly, case included. An unknown name gives no mode at all rather
    // than falling back to None, so the caller can tell a typing mistake from a choice.
    EXPECT_EQ(ParseSdkMode("Sim"), std::nullopt);
    EXPECT_EQ(ParseSdkMode(""), std::nullopt);
    // Turning each mode into its name and back has to return the same mode, which keeps the two
    // functions in step when a mode is added.
    for (SdkMode m : {SdkMode::None, SdkMode::Record, SdkMode::Sim})
        EXPECT_EQ(ParseSdkMode(SdkModeName(m)), m);
}

using SdkStandIn = BridgeFixture;

TEST_F(SdkStandIn, NoneLeavesNoActivityAndNothingRecorded) {
    InstallSdkStandIn(SdkMode::Record);
    InstallSdkStandIn(SdkMode::None);
    EXPECT_EQ(eng::Device::activity(), nullptr);
    EXPECT_FALSE(SdkStandInRecords());
    MakeBridge()->ShowBanner(1);
    EXPECT_TRUE(TakeSdkCalls().empty());
}

TEST_F(SdkStandIn, RecordKeepsEveryCallAsJsonAndAnswersNothing) {
    InstallSdkStandIn(SdkMode::Record);
    ASSERT_TRUE(SdkStandInRecords());
    QVRBridge* b = MakeBridge();
    b->InitRewardVideo("rid", "oid", 5, -1);
    b->ShowRewardVideo(5);
    QVRBridge::param p = b->getWaterFallSetting(2);
    EXPECT_EQ(p.adid, "");
    EXPECT_EQ(TakeSdkCalls(), (std::vector<nlohmann::json>{
                                  {{"method", "initRewardVideo"}, {"args", {"rid", "oid", 5, -1}}},
                                  {{"method", "showRewardVideo"}, {"args", {5}}},
                                  {{"method", "getWaterFallSetting"}, {"args", {0, 2}}},
                                  {{"method", "getWaterFallSetting"}, {"args", {1, 2}}},
                              }));
    EXPECT_TRUE(TakeSdkCalls().empty());  // taken once
    // Six seconds is longer than the simulated rewarded video runs, so any answer to the calls
    // above would have arrived by now.
    runner.Seconds(6);
    EXPECT_TRUE(spy->received.empty());
    EXPECT_EQ(QVRTestAds::Get(), nullptr);
}

// ---- the simulated SDK ----

class SdkSim : public BridgeFixture {
  protected:
    QVRBridge* StartSim(double failShare = 0, uint64_t seed = 1) {
        InstallSdkStandIn(SdkMode::Sim, failShare, seed);
        return MakeBridge();
    }
    static QVRTestAds& Ads() {
        // The ads object exists only after a first show has reached the simulator, so call this
        // after one. The expectation reports a null but does not stop the test before the pointer
        // is used.
        QVRTestAds* ads = QVRTestAds::Get();
        EXPECT_NE(ads, nullptr);
        return *ads;
    }
    std::pair<std::string, std::string> Message(const std::string& method, const std::string& type,
                                                int param) {
        return {
            method,
            nlohmann::json{{"type", type}, {"param", std::to_string(param)}, {"msg", ""}}.dump()};
    }
};

TEST_F(SdkSim, RecordsCallsLikeTheRecordMode) {
    StartSim()->MoreGame();
    EXPECT_EQ(TakeSdkCalls(), (std::vector<nlohmann::json>{{{"method", "jump"}, {"args", {3}}}}));
}

TEST_F(SdkSim, ARewardedPreparationIsReportedReadyASecondLater) {
    QVRBridge* b = StartSim();
    b->InitRewardVideo("rid", "oid", 8, -1);
    // The waterfall preparation adds no event: the bridge raises IsRewardAdAvaliable only for
    // family "40", so number 9 never shows up.
    b->InitFallsRewardVideo(9, -1);
    runner.Seconds(0.9);
    EXPECT_TRUE(raised.empty());
    runner.Seconds(0.3);
    EXPECT_EQ(raised, (std::vector<Raised>{{"IsRewardAdAvaliable", "8"}}));
}

TEST_F(SdkSim, WaterfallSettingsAreFixedTextsPerType) {
    QVRBridge* b = StartSim();
    b->InitFallsInterstitial(4, 2);
    const auto calls = TakeSdkCalls();
    // Two settings questions come first and the preparation third. The 2 inside the texts is the
    // interstitial's settings type; the last argument is the caller's own 2.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2],
              (nlohmann::json{{"method", "initWaterFallInterstitialAd"},
                              {"args", {"waterfall-adid-2", "waterfall-openid-2", 4, 2}}}));
}

TEST_F(SdkSim, ARewardedVideoCountsDownFiveSecondsThenCompletes) {
    QVRBridge* b = StartSim();
    eng::Time::SetTimeScale(0);  // real time: a paused game does not hold the video
    b->ShowRewardVideo(7);
    EXPECT_TRUE(Ads().fullScreenUp());
    runner.Seconds(4.9);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Ads().fullScreenUp());
    // 4.9 and 0.2 seconds enclose the five-second end. The completion and the removal of the ad
    // belong together, and the bridge answers by ending its request.
    runner.Seconds(0.2);
    EXPECT_EQ(raised, (std::vector<Raised>{{"RewardComplete", "7"}}));
    EXPECT_FALSE(Ads().fullScreenUp());
    EXPECT_FALSE(b->isRequestReward);
}

TEST_F(SdkSim, TheWaterfallVideoCompletesWithItsOwnFamily) {
    QVRBridge* b = StartSim();
    b->ShowFallsRewardVideo(6);
    runner.Seconds(5.2);
    // The comparison uses the raw message, not the event, because the bridge raises RewardComplete
    // for "40" and "140" alike and the event could not tell them apart.
    EXPECT_EQ(spy->received, (std::vector{Message("onAdComplete", "140", 6)}));
}

TEST_F(SdkSim, ClosingTheVideoEarlyFailsIt) {
    QVRBridge* b = StartSim();
    b->ShowRewardVideo(7);
    runner.Seconds(2);
    eng::GameObject* close = eng::GameObject::Find("QVRTestAds/FullScreenAd/btnCloseAd");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(eng::EventSystem::Click(close));
    EXPECT_FALSE(Ads().fullScreenUp());
    // The ad disappears with the click itself, but its message reaches the bridge only in the next
    // frame.
    runner.Frames(1);
    EXPECT_EQ(raised, (std::vector<Raised>{{"ShowToast", "Advertisement request failed"},
                                           {"RewardFail", "7"}}));
    // Two seconds before the click and four after it pass the five-second mark, where a countdown
    // that was not stopped would have reported a completion as well.
    runner.Seconds(4);
    EXPECT_EQ(raised.size(), 2u);  // no completion afterwards
}

TEST_F(SdkSim, AnInterstitialClosesByItselfAfterThreeSecondsHeadless) {
    const std::pair<std::function<void(QVRBridge&)>, Raised> cases[] = {
        {[](QVRBridge& b) { b.ShowInterstitialAd(3); }, {"InterstitialClose", "3"}},
        {[](QVRBridge& b) { b.ShowNativeInterstitialAd(4); }, {"NativeInterstitialClose", "4"}},
    };
    QVRBridge* b = StartSim();
    // The same bridge and simulator serve both cases in turn, so the second also shows that a
    // closed ad leaves room for the next one.
    for (const auto& [show, close] : cases) {
        SCOPED_TRACE(close.event);
        raised.clear();
        show(*b);
        EXPECT_TRUE(Ads().fullScreenUp());
        runner.Seconds(2.9);
        EXPECT_TRUE(raised.empty());
        runner.Seconds(0.2);
        EXPECT_EQ(raised, std::vector<Raised>{close});
        EXPECT_FALSE(Ads().fullScreenUp());
    }
}

TEST_F(SdkSim, TheCloseControlEndsAnInterstitialAtOnce) {
    QVRBridge* b = StartSim();
    b->ShowInterstitialAd(3);
    runner.Frames(2);
    ASSERT_TRUE(
        eng::EventSystem::Click(eng::GameObject::Find("QVRTestAds/FullScreenAd/btnCloseAd")));
    // Far less than three seconds has passed, so this event can only come from the click.
    runner.Frames(1);
    EXPECT_EQ(raised, (std::vector<Raised>{{"InterstitialClose", "3"}}));
}

TEST_F(SdkSim, ASecondFullScreenShowWhileOneIsUpFails) {
    QVRBridge* b = StartSim();
    b->ShowRewardVideo(7);
    b->ShowInterstitialAd(3);
    runner.Seconds(1);
    // The later show is refused with its own family and number, while the video already on screen
    // stays up and sends nothing yet.
    EXPECT_EQ(spy->received, (std::vector{Message("onAdFailed", "30", 3)}));
    EXPECT_TRUE(Ads().fullScreenUp());
}

TEST_F(SdkSim, BannersShowAStripWithTheirAnswerAndTheCloseCallsHideIt) {
    QVRBridge* b = StartSim();
    // Starting from 2 makes the effect of the answer visible: the onAdShow message goes through
    // the bridge and resets its count of banner retries.
    b->errorLoadBannerCount = 2;
    b->ShowBanner(5);
    EXPECT_FALSE(Ads().bannerUp());  // it comes up with its answer, as a loaded one does
    runner.Seconds(0.6);
    EXPECT_TRUE(Ads().bannerUp());
    EXPECT_EQ(spy->received, (std::vector{Message("onAdShow", "20", 5)}));
    EXPECT_EQ(b->errorLoadBannerCount, 0);
    b->CloseBanner(5);
    EXPECT_FALSE(Ads().bannerUp());

    b->ShowNativeBanner(6);
    runner.Seconds(0.6);
    EXPECT_TRUE(Ads().bannerUp());
    b->CloseNativeBanner(6);
    EXPECT_FALSE(Ads().bannerUp());

    b->ShowNativeBanner(6);
    runner.Seconds(0.6);
    // The message reaches the simulator by its object's name and bypasses the bridge, so the strip
    // has to come down without a closeNativeBanner call to the SDK.
    eng::SendMessage("QVRTestAds", "CloseNativeBanner");  // the scheduler's desktop path
    runner.Frames(1);
    EXPECT_FALSE(Ads().bannerUp());

    b->ShowNativePatch(7);
    // Unlike the banners, a native patch is up as soon as it is asked for, with no wait for an
    // answer.
    EXPECT_TRUE(Ads().patchUp());
    b->CloseNativePatch(7);
    EXPECT_FALSE(Ads().patchUp());
}

TEST_F(SdkSim, ABannerClosedBeforeItsAnswerNeverShows) {
    QVRBridge* b = StartSim();
    spy->received.clear();
    b->ShowBanner(5);
    runner.Seconds(0.2);
    // The close arrives between the show and its answer. It has to cancel the pending answer too;
    // otherwise the strip would come up after the game had closed it, and an onAdShow would be
    // sent.
    b->CloseBanner(5);
    runner.Seconds(1);
    EXPECT_FALSE(Ads().bannerUp());
    EXPECT_TRUE(spy->received.empty());
}

TEST_F(SdkSim, TheStripIsAsTallAsThePlacementsBannerAlongTheBottom) {
    struct Case {
        const char* what;
        eng::Vec2 screen;
        const char* hint;
        float pixels;
    };
    // The heights come from a screen whose shorter side counts as 360 dp. At 1080 px one dp is 3
    // px, so 50 dp gives 150 px and a hint of 90 gives 270 px. The taller phone keeps 150, and the
    // tablet's 1536 px give about 213.
    const Case cases[] = {
        {"standard 50 dp on a 1080 px wide phone", {1080, 1920}, "", 150},
        {"standard on a tall phone", {1080, 2400}, "", 150},
        {"standard on a tablet: the shorter side", {1536, 2048}, "", 1536 * 50 / 360.0f},
        {"the placement's hint", {1080, 1920}, "90", 270},
    };
    QVRBridge* b = StartSim();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Screen::Set(int(c.screen.x), int(c.screen.y));
        // The height is registered under the same number that is shown, and before the show. An
        // empty hint means the standard 50 dp.
        QVRBannerArea::SetPlacementHeight(5, c.hint, "Ad/Init/OPPO/banner");
        b->ShowBanner(5);
        runner.Seconds(0.6);
        eng::GameObject* strip = eng::GameObject::Find("BannerStrip");
        ASSERT_NE(strip, nullptr);
        // The layout is brought up to date first, since the rectangle read below depends on the
        // screen size set in this round.
        eng::Canvas::UpdateAllLayouts();
        const eng::Rect r = strip->rectTransform()->WorldRect();  // screen pixels
        EXPECT_NEAR(r.y, 0, 0.5);
        EXPECT_NEAR(r.x, 0, 0.5);
        EXPECT_NEAR(r.width, c.screen.x, 0.5);
        EXPECT_NEAR(r.height, c.pixels, 0.5);
        b->CloseBanner(5);
    }
    // The screen size is shared by the whole process and would otherwise carry over into later
    // tests.
    eng::Screen::Reset();
}

TEST_F(SdkSim, TheSimulatorLivesOnTopAcrossSceneLoads) {
    StartSim()->ShowBanner(1);
    eng::GameObject* go = eng::GameObject::Find("QVRTestAds");
    ASSERT_NE(go, nullptr);
    // Living in the scene that is kept across loads, the ads object is not destroyed when the game
    // changes scenes while an ad is up.
    EXPECT_EQ(go->scene(), eng::SceneManager::DontDestroyScene());
    EXPECT_EQ(go->GetComponent<eng::Canvas>()->sortingOrder, QVRTestAds::kSortingOrder);
}

TEST_F(SdkSim, AFailShareOfOneFailsEveryShow) {
    struct Case {
        const char* what;
        std::function<void(QVRBridge&)> show;
        const char* type;
    };
    const Case cases[] = {
        {"rewarded", [](QVRBridge& b) { b.ShowRewardVideo(1); }, "40"},
        {"waterfall rewarded", [](QVRBridge& b) { b.ShowFallsRewardVideo(1); }, "140"},
        {"interstitial", [](QVRBridge& b) { b.ShowInterstitialAd(1); }, "30"},
        {"native interstitial", [](QVRBridge& b) { b.ShowNativeInterstitialAd(1); }, "61"},
        {"banner", [](QVRBridge& b) { b.ShowBanner(1); }, "20"},
        {"native banner", [](QVRBridge& b) { b.ShowNativeBanner(1); }, "60"},
        {"native patch", [](QVRBridge& b) { b.ShowNativePatch(1); }, "80"},
    };
    // A share of 1 makes the outcome certain, so each kind of show can be tested once without
    // regard to the seed.
    QVRBridge* b = StartSim(1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spy->received.clear();
        c.show(*b);
        // The share is applied before anything is put on screen: a failed show brings up neither a
        // full-screen ad nor a strip nor a patch, and the failure is its only answer.
        EXPECT_FALSE(Ads().fullScreenUp());
        EXPECT_FALSE(Ads().bannerUp());
        EXPECT_FALSE(Ads().patchUp());
        runner.Seconds(0.6);
        EXPECT_EQ(spy->received, (std::vector{Message("onAdFailed", c.type, 1)}));
    }
}

TEST_F(SdkSim, AFailedRewardedShowReachesTheBridgeAsAFailure) {
    QVRBridge* b = StartSim(1.0);
    b->ShowRewardVideo(2);
    runner.Seconds(0.6);
    EXPECT_EQ(raised, (std::vector<Raised>{{"ShowToast", "Advertisement request failed"},
                                           {"RewardFail", "2"}}));
}

TEST_F(SdkSim, TheFailShareIsSeededAndRepeatable) {
    auto pattern = [this](double share, uint64_t seed) {
        spy->received.clear();
        // A new install with the same seed starts the random sequence over; without it the second
        // run would continue where the first one stopped.
        InstallSdkStandIn(SdkMode::Sim, share, seed);
        // The calls go straight to the activity, past the bridge, each with its own number. All 64
        // are answered within the 0.6 seconds below, and the answers are compared in the order
        // they arrive.
        for (int i = 0; i < 64; ++i) eng::Device::activity()->Call("showBanner", {i});
        runner.Seconds(0.6);
        std::vector<bool> failed;
        for (const auto& [method, text] : spy->received) failed.push_back(method == "onAdFailed");
        EXPECT_EQ(failed.size(), 64u);
        return failed;
    };
    MakeBridge();
    const std::vector<bool> a = pattern(0.5, 42);
    EXPECT_EQ(pattern(0.5, 42), a);
    EXPECT_NE(pattern(0.5, 43), a);
    const auto failures = std::count(a.begin(), a.end(), true);
    // About 32 failures are expected from 64 calls at a share of 0.5. The bounds are wide, and the
    // fixed seed gives the same count in every run.
    EXPECT_GT(failures, 10);
    EXPECT_LT(failures, 54);
    const std::vector<bool> none = pattern(0, 42);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

TEST_F(SdkSim, AnOutOfRangeFailShareIsClamped) {
    EXPECT_EQ(SdkSimActivity(-0.5, 1).failShare(), 0);
    EXPECT_EQ(SdkSimActivity(7, 1).failShare(), 1);
    // NaN compares false with everything, so a plain check against 0 and 1 would let it through;
    // it has to end up as 0, which means no failures.
    EXPECT_EQ(SdkSimActivity(std::nan(""), 1).failShare(), 0);
}

TEST_F(SdkSim, ACallWithoutItsNumberIsIgnored) {
    StartSim();
    eng::Device::activity()->Call("showRewardVideo", {});
    // The text "5" is not taken for the number 5: an argument of the wrong kind counts as missing,
    // and the call creates no ads object and sends no answer.
    eng::Device::activity()->Call("showBanner", {"5"});
    EXPECT_EQ(QVRTestAds::Get(), nullptr);
    runner.Seconds(6);
    EXPECT_TRUE(spy->received.empty());
}

}  // namespace
