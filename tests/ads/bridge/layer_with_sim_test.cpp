// The whole advertising layer on a channel, talking to the simulated SDK: the game's requests by
// key come back as its callbacks, and the bridge's banner retry goes through the scheduler.
#include <gtest/gtest.h>

#include "ads/ad_data.h"
#include "ads/qvr_banner_area.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_test_ads.h"
#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"
#include "scenes/ad_templates.h"

namespace {

void ResetLayer() {
    QVRAdManager::QVRVelkAdManager::ResetStatics();
    QVRAdManager::QVRVelkAdManager::channelOverride.reset();
    QVRInit::isInit = false;
    QVRBridge::ResetStatics();
    ResetAdDataNumbers();
}

class LayerWithSim : public ::testing::Test {
  protected:
    LayerWithSim() {
        ResetLayer();
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        RegisterAdTemplates();
    }
    ~LayerWithSim() override { ResetLayer(); }

    /// The layer on OPPO over the simulated SDK, as the start-up hook makes it.
    QVRBridge* Start(double failShare = 0) {
        InstallSdkStandIn(SdkMode::Sim, failShare, 7);
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        QVRInit::AdManageInit();
        auto* manager = QVRAdManager::QVRVelkAdManager::Get();
        EXPECT_NE(manager, nullptr);
        return manager ? manager->bridge() : nullptr;
    }

    static int CallsOf(const std::string& method) {
        int n = 0;
        for (const auto& c : TakeSdkCalls()) n += c["method"] == method ? 1 : 0;
        return n;
    }

    eng::HeadlessRunner runner;  // first: a fresh engine
};

TEST_F(LayerWithSim, ARewardedRequestPaysOutWhenTheVideoHasRun) {
    ASSERT_NE(Start(), nullptr);
    int paid = 0, failed = 0;
    QVRGlobal::StartAds().CallAds(
        "v", [&] { ++paid; }, [&] { ++failed; });
    runner.Seconds(4.5);
    EXPECT_EQ(paid, 0);
    runner.Seconds(1.5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(LayerWithSim, AFailingSdkRunsTheFailureCallback) {
    ASSERT_NE(Start(1.0), nullptr);
    int paid = 0, failed = 0;
    QVRGlobal::StartAds().CallAds(
        "v", [&] { ++paid; }, [&] { ++failed; });
    runner.Seconds(1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(LayerWithSim, APausingInterstitialCallsBackWhenItClosesByItself) {
    ASSERT_NE(Start(), nullptr);
    int closed = 0;
    // OPPO's "ins" swallows its first request and then cools down for 30 s.
    QVRGlobal::StartAds().CallAds("ins", [&] { ++closed; });
    runner.Seconds(31);
    QVRGlobal::StartAds().CallAds("ins", [&] { ++closed; });
    runner.Seconds(2.5);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(eng::Time::timeScale(), 0);  // the scheduler holds the game; the sim runs on
    runner.Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(LayerWithSim, TheBannerRetryRequestsTheBannerKeyAgain) {
    QVRBridge* b = Start();
    ASSERT_NE(b, nullptr);
    runner.Frames(2);
    TakeSdkCalls();
    eng::SendMessage("SDKManager", "onAdFailed", R"({"type":"20","param":"1","msg":""})");
    runner.Seconds(0.9);
    EXPECT_EQ(CallsOf("showNativeBanner"), 0);
    runner.Seconds(0.3);
    EXPECT_EQ(b->errorLoadBannerCount, 1);
    EXPECT_EQ(CallsOf("showNativeBanner"), 1);
}

TEST_F(LayerWithSim, TheBannerIsUpFromItsAnswerThroughItsRefreshesUntilItsCloseKey) {
    ASSERT_NE(Start(), nullptr);
    std::vector<float> events;
    QVRBannerArea::changed().Add([&](float h) { events.push_back(h); });
    QVRGlobal::StartAds().CallAds("sb");
    runner.Seconds(0.3);
    EXPECT_FALSE(QVRBannerArea::shown());  // asked for, not on screen yet
    runner.Seconds(0.5);
    EXPECT_TRUE(QVRBannerArea::shown());
    EXPECT_TRUE(QVRTestAds::Get()->bannerUp());
    EXPECT_FLOAT_EQ(QVRGlobal::BannerHeightPixels(), 150);

    runner.Seconds(31);  // the placement's 30 s refresh shows it again: no change for the game
    EXPECT_GE(CallsOf("showNativeBanner"), 2);
    EXPECT_EQ(events, (std::vector<float>{150}));

    QVRGlobal::StartAds().CallAds("cb");
    runner.Frames(2);
    EXPECT_FALSE(QVRBannerArea::shown());
    EXPECT_FALSE(QVRTestAds::Get()->bannerUp());
    EXPECT_EQ(QVRGlobal::BannerHeightPixels(), 0);
    EXPECT_EQ(events, (std::vector<float>{150, 0}));
}

TEST_F(LayerWithSim, SwitchingBannersOffClosesTheOneOnScreen) {
    ASSERT_NE(Start(), nullptr);
    QVRGlobal::StartAds().CallRefreshBanner("sb", true);
    runner.Seconds(1);
    ASSERT_TRUE(QVRBannerArea::shown());
    QVRGlobal::StartAds().CallRefreshBanner("sb", false);
    EXPECT_FALSE(QVRBannerArea::shown());
    runner.Frames(2);
    EXPECT_FALSE(QVRTestAds::Get()->bannerUp());
}

}  // namespace
