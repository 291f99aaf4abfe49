// A placement without an ad unit id: the bare id reaches the SDK as a Java null (an id joined
// into a longer one loses only its part), and the recorded calls show it as JSON null.
#include <gtest/gtest.h>

#include "ads/scheduler/scheduler_fixture.h"
#include "ads/sdk_standin.h"

namespace schedtest {
namespace {

using MissingText = SchedulerTest;

struct MissingIdCase {
    InitAdType kind;
    Channel channel;
    const char* method;
    json preparedId;  // null: sent as a Java null
};

TEST_F(MissingText, APlacementWithoutAdIdSendsNullWhereTheIdGoesBare) {
    const MissingIdCase cases[] = {
        {InitAdType::initBanner, Channel::OPPO, "initBanner", nullptr},
        {InitAdType::initRewardVideo, Channel::OPPO, "initRewardVideo", nullptr},
        {InitAdType::initIcon, Channel::OPPO, "initSpecAd", nullptr},
        {InitAdType::initNativeBannerTemplate, Channel::P_4399, "initNativeBanner", nullptr},
        {InitAdType::initNativeBannerTemplate, Channel::OPPO, "initNativeBanner", "templet_"},
        {InitAdType::initNativeBanner, Channel::OPPO, "initNativeBanner", "NativeBannerA_"},
        {InitAdType::initInterstitialVideoAd, Channel::OPPO, "initInterstitialAd", "video_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(QVRType::Name(c.kind)) + " on " + QVRType::Name(c.channel));
        ResetLayer();
        eng::HeadlessRunner fresh;  // a new engine and an empty asset folder per case
        fs::remove_all(root);
        eng::Resources::SetRoots(root);
        RegisterLayerTemplates();
        activity = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(activity);
        eng::SceneManager::Register("Boot", [] {});
        fresh.Boot("Boot");

        json p = Placement(c.kind, "k", "", 9);
        p.erase("adId");
        p["style"] = "A";
        p["openId"] = "app";
        Place(c.channel, "p", p);
        Start(c.channel);
        const std::vector<nlohmann::json> calls = TakeSdkCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (json{{"method", c.method}, {"args", {c.preparedId, "app", 9, -1}}}));
    }
}

TEST_F(MissingText, AnEmptyAdIdIsStillAnEmptyText) {
    Place(Channel::OPPO, "p", Placement(InitAdType::initBanner, "sb", "", 5));
    Start(Channel::OPPO);
    ASSERT_EQ(Count("initBanner"), 1u);
    EXPECT_EQ(Calls("initBanner")[0].args, (Args{std::string(""), std::string(""), 5, -1}));
}

}  // namespace
}  // namespace schedtest
