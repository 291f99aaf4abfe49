// The popups hand control back to whichever screen is registered as the PlayScreen: a stand-in
// registered over the running play screen hears the pause popup's resume, and the play screen
// does not; Running() is the registered screen only while it is active and enabled.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "meta/pause_popup2.h"
#include "meta/play_screen.h"
#include "meta/result_popup_fixture.h"

namespace {

using ::testing::ElementsAre;

class RecordingPlayScreen : public eng::Component, public PlayScreen {
  public:
    std::vector<std::string> heard;
    void SetUnPause() override { heard.push_back("SetUnPause"); }
    void CloseShopSucces() override { heard.push_back("CloseShopSucces"); }
    void SetRevive_Success() override { heard.push_back("SetRevive_Success"); }
    void SetNextGame() override { heard.push_back("SetNextGame"); }
    void SetReplayGame() override { heard.push_back("SetReplayGame"); }
    void OpenShopPopup() override { heard.push_back("OpenShopPopup"); }
    // The arguments are ignored; only the fact of the call is noted.
    void OpenRewardPopup(const std::vector<ConfigItemShopData>&, bool, int) override {
        heard.push_back("OpenRewardPopup");
    }
    void SetRewardPpopup_Finished() override { heard.push_back("SetRewardPpopup_Finished"); }
    void SetFreeItem_Success() override { heard.push_back("SetFreeItem_Success"); }
    void SetUpdate_CountItem() override { heard.push_back("SetUpdate_CountItem"); }
    void OpenRatePopup() override { heard.push_back("OpenRatePopup"); }
    // Noted under a shorter name than the method's, as is the next one, so an expectation must use
    // the short form.
    void OpenFreeItemPopup(Config::ITEMHELP_TYPE) override { heard.push_back("OpenFreeItem"); }
    void OpenBuyItemPopup(Config::ITEMHELP_TYPE) override { heard.push_back("OpenBuyItem"); }
};

class PlayScreenTest : public ResultPopupFixture {};

TEST_F(PlayScreenTest, ThePauseResumesTheRegisteredScreen) {
    GamePlayManager* gpm = StartLevel(6);
    EXPECT_EQ(PlayScreen::Current(), static_cast<PlayScreen*>(gpm));
    TapButton(gpm->btnPause);
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PAUSE; }, 1));
    PausePopup2* pause = PausePopup2::instance.get();
    ASSERT_NE(pause, nullptr);
    // The popup opens locked, so the close button is tapped only once it is in.
    ASSERT_TRUE(WaitUntilIn(pause->btnClose, 1.5));

    auto* screen = eng::GameObject::Create("StandIn")->AddComponent<RecordingPlayScreen>();
    // Swapped in after the real screen has opened the popup, so only the resume is redirected.
    PlayScreen::SetCurrent(screen);
    TapButton(pause->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !screen->heard.empty(); }, 2));
    EXPECT_THAT(screen->heard, ElementsAre("SetUnPause"));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE) << "the play screen heard nothing";
}

TEST_F(PlayScreenTest, RunningIsTheRegisteredScreenWhileItIsActiveAndEnabled) {
    auto* screen = eng::GameObject::Create("StandIn")->AddComponent<RecordingPlayScreen>();
    PlayScreen::SetCurrent(screen);
    Step(0.02);
    EXPECT_EQ(PlayScreen::Running(), static_cast<PlayScreen*>(screen));
    screen->SetEnabled(false);
    EXPECT_EQ(PlayScreen::Running(), nullptr);
    // Disabling affects only Running(); the registration itself stays.
    EXPECT_EQ(PlayScreen::Current(), static_cast<PlayScreen*>(screen));
    // Enabled again first, so the inactive object is the only reason for the next null.
    screen->SetEnabled(true);
    screen->gameObject()->SetActive(false);
    EXPECT_EQ(PlayScreen::Running(), nullptr);
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(PlayScreen::Running(), static_cast<PlayScreen*>(screen));
    PlayScreen::Reset();
    EXPECT_EQ(PlayScreen::Running(), nullptr);
    EXPECT_EQ(PlayScreen::Current(), nullptr);
}

}  // namespace
