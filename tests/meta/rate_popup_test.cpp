// The rating popup: its store links from the settings asset (and what a bad asset does), the
// like button, closing, and the rating entry that shows nothing.
#include <filesystem>
#include <fstream>

#include "engine/device/device.h"
#include "meta/rate_popup.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"
#include "scenes/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Builds the rating popup on a bare canvas after booting to the load scene, so no level has to be
// started. Tests then call its methods directly or press its close button, and read the result
// from Config, the log and a URL opener that records addresses instead of visiting them. Build
// leaves the popup inactive, so a test that needs it on screen activates it first.
class RatePopupTest : public GameFixture {
  protected:
    RatePopup* Build() {
        BootToLoadScene();
        eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
        return game_scenes::CreateRatePopup(canvas->transform());
    }
};

TEST_F(RatePopupTest, ShippedLinkIsTheGamesStorePage) {
    RatePopup* rate = Build();
    EXPECT_EQ(RatePopup::instance, rate);
    EXPECT_EQ(rate->rateLinkAndorid,
              "https://play.google.com/store/apps/details?id=com.fruitstack.game");
    EXPECT_TRUE(eng::IsOpenableUrl(rate->rateLinkAndorid));
    EXPECT_EQ(rate->rateLinkIOS, "");
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "RatePopup"), 0);
}

struct BadAsset {
    const char* name;
    const char* text;  // null: no file at all
};

class RateLinksFromABadAsset : public RatePopupTest,
                               public ::testing::WithParamInterface<BadAsset> {};

// A missing or damaged asset is an error line and an empty link; the like button then opens
// nothing (but still remembers the rating).
TEST_P(RateLinksFromABadAsset, LeavesTheLinkEmpty) {
    // The popup is built from the shipped asset before the roots move, so the reload below must
    // clear a link that was already set.
    RatePopup* rate = Build();
    const fs::path dir =
        fs::temp_directory_path() /
        ("fruitstack-rate-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         GetParam().name);
    // The settings folder is made in every case, so the Missing row lacks just the file.
    fs::create_directories(dir / "settings");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    if (GetParam().text) std::ofstream(dir / "settings" / "rate.json") << GetParam().text;
    eng::Resources::SetRoots(dir);
    // Gathers the log lines still waiting and then drops them, so the error count covers the
    // reload alone.
    Collect();
    lines.clear();

    rate->LoadRateLinks();
    EXPECT_EQ(rate->rateLinkAndorid, "");
    EXPECT_GE(LogCount(eng::LogLevel::Error, "RatePopup"), 1);

    rate->gameObject()->SetActive(true);
    rate->TouchLike();
    ASSERT_NE(eng::Device::recordingUrlOpener(), nullptr);
    EXPECT_TRUE(eng::Device::recordingUrlOpener()->opened().empty());
    EXPECT_TRUE(Config::GetRate());
    fs::remove_all(dir);
}

// The rows fail at different stages: no file, unfinished JSON, a valid array where an object is
// needed, a number in place of text, and an object without the Android key.
INSTANTIATE_TEST_SUITE_P(Assets, RateLinksFromABadAsset,
                         ::testing::Values(BadAsset{"Missing", nullptr},
                                           BadAsset{"Broken", R"({"rateLinkAndorid": )"},
                                           BadAsset{"NotAnObject", R"(["https://example.com"])"},
                                           BadAsset{"LinkNotText", R"({"rateLinkAndorid": 42})"},
                                           BadAsset{"NoLink", R"({"rateLinkIOS": ""})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatePopupTest, LikeRemembersTheRatingOpensTheStoreAndCloses) {
    RatePopup* rate = Build();
    rate->gameObject()->SetActive(true);
    // Makes sure the rating is not already set, so that the change below comes from TouchLike.
    ASSERT_FALSE(Config::GetRate());
    rate->TouchLike();
    EXPECT_TRUE(Config::GetRate());
    EXPECT_EQ(eng::Prefs::GetInt("rate"), 1);
    ASSERT_NE(eng::Device::recordingUrlOpener(), nullptr);
    // Comparing the whole list also proves that the link was opened exactly once.
    EXPECT_EQ(eng::Device::recordingUrlOpener()->TakeOpened(),
              std::vector<std::string>{rate->rateLinkAndorid});
    EXPECT_FALSE(rate->gameObject()->activeSelf());
}

TEST_F(RatePopupTest, OpeningShowsNothingAndCloseHidesThePanel) {
    RatePopup* rate = Build();
    rate->OpenRatePopup();
    rate->OpenRatePopup();
    // Each call is counted although the panel stays hidden; the pause popup's test relies on this
    // counter.
    EXPECT_EQ(rate->countOpenRatePopup, 2);
    EXPECT_FALSE(rate->gameObject()->activeSelf());

    // Shown by a scene of its own accord, the close button hides it.
    rate->gameObject()->SetActive(true);
    runner.Frames(1);
    Press(rate->btnClose);
    // The lock is on while the panel hides, and 0.3 s later the whole popup is inactive.
    EXPECT_TRUE(rate->lockGroup->activeSelf());
    Step(0.3);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    // Closing is not rating, so the stored flag must stay unset.
    EXPECT_FALSE(Config::GetRate());
}

}  // namespace
