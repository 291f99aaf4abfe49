// The shipped settings: placement files of every channel, the scheduler's settings and the
// notices' settings all read without a fault and carry what the game relies on.
#include <map>
#include <string>

#include "ads/qvr_panel.h"
#include "ads/qvr_velk_ad_editor.h"
#include "tools_fixture.h"

namespace {

// Loads the real asset files through the layer's own loaders and checks the fields the game
// depends on. The placement test runs once per channel: it indexes the loaded placements by
// showKey, then inspects three of them. The scheduler and notice tests load their settings
// directly on the fixture. Error checks go through Lines(), which takes the captured log away as
// it reads, so each one covers just what was logged since the previous check.
class ShippedPlacements : public ToolsFixture,
                          public ::testing::WithParamInterface<QVRType::Channel> {};

TEST_P(ShippedPlacements, LoadCleanlyWithTheThreeGameKeys) {
    const QVRType::Channel channel = GetParam();
    auto ads = LoadAdDataAssets(channel);
    EXPECT_TRUE(Lines(eng::LogLevel::Error).empty());
    std::map<std::string, std::shared_ptr<AdData>> byKey;
    for (auto& ad : ads) {
        EXPECT_EQ(ad->channel, channel);
        EXPECT_TRUE(ad->hasAdId && !ad->adId.empty()) << ad->assetPath;
        EXPECT_FALSE(ad->openId.empty()) << ad->assetPath;
        EXPECT_GT(ad->param, 0) << "derived at load: " << ad->assetPath;
        byKey[ad->showKey] = ad;
    }
    // Must stop the test here: operator[] on an absent key would insert a null pointer, and the
    // references below would dereference it. If two placements shared a showKey, the later one
    // would have replaced the earlier in the map.
    ASSERT_TRUE(byKey.count("v") && byKey.count("ins") && byKey.count("sb"));

    const AdData& v = *byKey["v"];  // a rewarded video is never held back
    EXPECT_EQ(v.adType, QVRType::InitAdType::initRewardVideo);
    EXPECT_TRUE(v.isFirst);
    EXPECT_FALSE(v.isInterval || v.isCD || v.isDealyTime);

    const AdData& ins = *byKey["ins"];
    EXPECT_FALSE(ins.isFirst);
    EXPECT_TRUE(ins.isInterval);
    EXPECT_TRUE(ins.interval == 1 || ins.interval == 2);
    EXPECT_TRUE(ins.isCD);
    // Both ends are allowed, so a CDTime of 30 or of 60 passes and 29 or 61 fails.
    EXPECT_GE(ins.CDTime, 30);
    EXPECT_LE(ins.CDTime, 60);
    EXPECT_TRUE(ins.isPause);

    const AdData& sb = *byKey["sb"];
    EXPECT_TRUE(sb.isRefresh);
    EXPECT_EQ(sb.refreshTime, 30);
    EXPECT_EQ(sb.closeKey, "cb");
}

INSTANTIATE_TEST_SUITE_P(Channels, ShippedPlacements, ::testing::ValuesIn(QVRType::kAdChannels),
                         [](const auto& info) { return std::string(QVRType::Name(info.param)); });

TEST_F(ToolsFixture, ShippedSchedulerSettingsShowNoAdvertisements) {
    QVRVelkAdEditor e = QVRVelkAdEditor::Load();
    EXPECT_TRUE(Lines(eng::LogLevel::Error).empty());
    EXPECT_EQ(e.channel, QVRType::Channel::NONE);
    EXPECT_TRUE(e.isRefresh);
    EXPECT_EQ(e.setBannerIntervalTime, 30);
    EXPECT_FALSE(e.isLog);
    EXPECT_FALSE(e.isTest);
    EXPECT_FALSE(e.testAds);
}

TEST_F(ToolsFixture, ShippedNoticeSettingsLoadForEveryChannelAndTheDefault) {
    for (const char* kind : {"privacy", "age"}) {
        for (const char* name : {"HUAWEI", "XIAOMI", "VIVO", "OPPO", "P_4399", "default"}) {
            const std::string path = std::string("ads/notices/") + kind + "/" + name;
            auto c = QVRPanelConfig::Load(path);
            ASSERT_TRUE(c) << path;
            EXPECT_FALSE(c->content.empty()) << path;
            EXPECT_TRUE(c->panel && c->close) << path;
        }
    }
    // One check after the loops covers all twelve loads, two kinds times six names.
    EXPECT_TRUE(Lines(eng::LogLevel::Error).empty());
    auto age = QVRPanelConfig::Load("ads/notices/age/default");
    EXPECT_NE(age->content.find("aged 8 and up"), std::string::npos);
}

}  // namespace
