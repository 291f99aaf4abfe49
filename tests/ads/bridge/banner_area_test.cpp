// The banner on screen as the ad layer tells the game: up with the SDK's show answer of a banner
// family, gone with a close request or a close answer, left alone by failures and refreshes;
// its height from the placement's hint or the standard 50 dp.
#include <gtest/gtest.h>

#include <vector>

#include "ads/bridge/bridge_fixture.h"
#include "ads/qvr_banner_area.h"
#include "engine/core/screen.h"

namespace {

class BannerArea : public BridgeFixture {
  protected:
    BannerArea() {
        QVRBannerArea::changed().Add([this](float h) { events.push_back(h); });
    }
    std::vector<float> events;  // each change: the new height in pixels (0: gone)
};

TEST_F(BannerArea, TheSdksAnswersBringTheBannerUpAndTakeItDown) {
    MakeBridge();
    EXPECT_FALSE(QVRBannerArea::shown());
    EXPECT_EQ(QVRBannerArea::heightPixels(), 0);

    Deliver("onAdShow", Json("20", "5"));
    EXPECT_TRUE(QVRBannerArea::shown());
    EXPECT_FLOAT_EQ(QVRBannerArea::heightPixels(), 150);  // 50 dp on a 1080 px wide screen
    Deliver("onAdShow", Json("20", "5"));                 // the refresh of the one that is up
    Deliver("onAdFailed", Json("20", "5"));               // a failed refresh keeps it
    Deliver("onAdFailed", Json("60", "5"));
    Deliver("onAdShow", Json("80", "9"));  // a patch is not a banner
    Deliver("onAdClose", Json("80", "9"));
    EXPECT_TRUE(QVRBannerArea::shown());
    EXPECT_EQ(events, (std::vector<float>{150}));

    Deliver("onAdClose", Json("20", "5"));
    EXPECT_FALSE(QVRBannerArea::shown());
    Deliver("onAdShow", Json("60", "6"));  // a native banner
    Deliver("onAdClose", Json("60", "6"));
    EXPECT_EQ(events, (std::vector<float>{150, 0, 150, 0}));
}

TEST_F(BannerArea, TheNativeBannerCloseAfterACompletedVideoIsNotAClose) {
    MakeBridge();
    Deliver("onAdShow", Json("60", "6"));
    Deliver("onAdComplete", Json("40", "2"));
    Deliver("onAdClose", Json("60", "6"));  // swallowed by the bridge
    EXPECT_TRUE(QVRBannerArea::shown());
    Deliver("onAdClose", Json("60", "6"));
    EXPECT_FALSE(QVRBannerArea::shown());
}

TEST_F(BannerArea, AFailedFirstShowNeverBringsItUp) {
    MakeBridge();
    Deliver("onAdFailed", Json("20", "5"));
    Deliver("onAdFailed", Json("60", "6"));
    EXPECT_FALSE(QVRBannerArea::shown());
    EXPECT_TRUE(events.empty());
}

TEST_F(BannerArea, APlacementsHeightHintIsReadInDpOrRefusedWithItsFile) {
    struct Case {
        const char* hint;
        float dp;  // the height used
        bool logged;
    };
    const Case cases[] = {
        {"", 50, false},     {"60", 60, false}, {"62.5", 62.5f, false},
        {"250", 250, false}, {"251", 50, true}, {"0", 50, true},
        {"-5", 50, true},    {"abc", 50, true}, {" 50", 50, true},
        {"50dp", 50, true},  {"inf", 50, true}, {"1e2", 50, true},
        {"1.2.3", 50, true}, {".", 50, true},   {"99999999999999999999999999999", 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("hint \"") + c.hint + "\"");
        eng::Debug::TakeCaptured();
        QVRBannerArea::SetPlacementHeight(7, c.hint, "Ad/Init/OPPO/banner");
        EXPECT_FLOAT_EQ(QVRBannerArea::PlacementHeightPixels(7), c.dp * 3);  // 3 px a dp
        const std::vector<std::string> logged = LogLinesWith("Ad/Init/OPPO/banner");
        EXPECT_EQ(logged.size(), c.logged ? 1u : 0u);
    }
    // Another placement keeps the standard height.
    QVRBannerArea::SetPlacementHeight(7, "90", "Ad/Init/OPPO/banner");
    EXPECT_FLOAT_EQ(QVRBannerArea::PlacementHeightPixels(8), 150);

    MakeBridge();
    Deliver("onAdShow", Json("20", "7"));
    EXPECT_FLOAT_EQ(QVRBannerArea::heightPixels(), 270);
    eng::Screen::Set(720, 1280);  // measured on the screen of the moment
    EXPECT_FLOAT_EQ(QVRBannerArea::heightPixels(), 180);
    eng::Screen::Reset();
}

TEST_F(BannerArea, ALongRejectedHintIsNotPrintedWhole) {
    const std::string hint(100000, 'x');
    QVRBannerArea::SetPlacementHeight(7, hint, "Ad/Init/OPPO/banner");
    const std::vector<std::string> logged = LogLinesWith("Ad/Init/OPPO/banner");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_LT(logged[0].size(), 300u);
}

}  // namespace
