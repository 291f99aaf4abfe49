// The lose popup on the play screen: the revive offer and its timings, the revive for coins or
// for a video, one revive per level, the decline with the action panel, restart and home.
#include <string>

#include "meta/every_interstitial.h"
#include "meta/held_back_videos.h"
#include "meta/lose_popup2.h"
#include "meta/result_popup_fixture.h"
#include "meta/shop_popup2.h"
#include "meta/tb_ui_view.h"

namespace {

// Plays level 6 to a loss and follows the popup from there through revive, decline, restart or
// home. The helpers build on each other: Lose sets the balance and loses, LoseAndWaitForRevive
// goes on until the offer can be pressed, and ExpectRevived checks the way back into play. Timings
// are measured by watching conditions over a period, and the lock layer is checked at each stage
// because it decides whether a tap reaches a button.
class LosePopupTest : public ResultPopupFixture {
  protected:
    /// Level 6 lost with `coins`; returns the popup as it opens.
    LosePopup2* Lose(int coins = 0) {
        // The order matters: the balance is set after the level has started and before the loss,
        // so the popup opens with exactly these coins.
        StartLevel(6);
        Config::SetCoin(coins);
        LoseLevel6();
        return LosePopup2::instance.get();
    }
    /// Lose, then wait until both revive buttons are in (their entrance played) and the popup
    /// is unlocked.
    LosePopup2* LoseAndWaitForRevive(int coins = 0) {
        LosePopup2* lose = Lose(coins);
        EXPECT_NE(lose, nullptr);
        // Waiting for the coin button covers both, because it comes in at 0.3 s and the video
        // button at 0.2 s.
        EXPECT_TRUE(WaitUntilIn(lose->btnContinue_Coin, 1));
        EXPECT_FALSE(Shown(lose->lockGroup));
        return lose;
    }
    /// The revive has gone through: the panel has hidden, the popup is gone, play is back
    /// and the tray has been emptied onto the board.
    void ExpectRevived(LosePopup2* lose) {
        Step(0.6);
        EXPECT_FALSE(Shown(lose->gameObject()));
        EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
        // This flag outlasts the popup: a later loss in the same level reads as already revived
        // and gets no second offer.
        EXPECT_TRUE(GamePlayManager::instance->isRevive);
        EXPECT_EQ(TrayCount(), 0);
    }
};

TEST_F(LosePopupTest, ReviveButtonsComeFirstAndTheDeclineTwoAndAHalfSecondsLater) {
    StartLevel(6);
    // The result is ignored on purpose. The call clears earlier plays, so the count after the loss
    // is for that loss alone.
    Played("game_over");
    LoseLevel6();
    LosePopup2* lose = LosePopup2::instance.get();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(Played("game_over"), 1);
    EXPECT_EQ(lose->level, 6);
    EXPECT_FALSE(lose->isRevive);
    EXPECT_TRUE(Shown(lose->lockGroup));
    EXPECT_FALSE(Shown(lose->popupReward));

    // Records when each condition first holds, counted from this call; a condition that does not
    // hold within the 3.2 s gets no entry. The decline is due at about 0.3 + 2.5 = 2.8 s, which
    // fits inside the window.
    auto t = Watch({{"panel", [&] { return Shown(lose->popupReward); }},
                    {"video", [&] { return Shown(lose->btnContinue_Video); }},
                    {"coin", [&] { return Shown(lose->btnContinue_Coin); }},
                    {"unlocked", [&] { return !Shown(lose->lockGroup); }},
                    {"noThanks", [&] { return Shown(lose->btnNoThanks); }},
                    {"action", [&] { return Shown(lose->popupAction); }}},
                   3.2);
    // The entries must exist before they are read with [], which would insert a missing one as 0
    // and give a misleading time.
    ASSERT_TRUE(t.count("panel") && t.count("video") && t.count("coin") && t.count("unlocked") &&
                t.count("noThanks"));
    EXPECT_NEAR(t["panel"], 0.1, kFrameSlack);
    EXPECT_NEAR(t["video"], 0.2, kFrameSlack);
    EXPECT_NEAR(t["coin"], 0.3, kFrameSlack);
    EXPECT_NEAR(t["unlocked"], 0.3, kFrameSlack);
    EXPECT_NEAR(t["noThanks"] - t["coin"], 2.5, kFrameSlack);
    // Tested with count, since absence is the point: the action panel must not appear while the
    // offer stands.
    EXPECT_FALSE(t.count("action"));
}

// ---- Revive for coins ------------------------------------------------------------------------

struct CoinCase {
    int coins;
    bool revives;
    int coinsAfter;
};

class LoseCoinRevive : public LosePopupTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(LoseCoinRevive, CostsAHundredCoinsOrOpensTheShop) {
    const CoinCase& c = GetParam();
    LosePopup2* lose = LoseAndWaitForRevive(c.coins);
    // Before the decline is offered, the revive can already be paid.
    ASSERT_FALSE(Shown(lose->btnNoThanks));
    Press(lose->btnContinue_Coin);
    // The price is 100, so 250 leaves 150 and 100 leaves 0, while 99 is refused and stays 99.
    EXPECT_EQ(Config::currCoin, c.coinsAfter);
    EXPECT_EQ(Config::GetCoin(), c.coinsAfter);
    if (c.revives) {
        EXPECT_EQ(lose->rewardAction, LosePopup2::REWARD_ACTION::REVIVE);
        ExpectRevived(lose);
        EXPECT_FALSE(Shown(GamePlayManager::instance->shopPopup->gameObject()));
        return;
    }
    // Too few: the shop opens over the popup, which stays as it is and takes a press again.
    GamePlayManager* gpm = GamePlayManager::instance.get();
    EXPECT_TRUE(Shown(gpm->shopPopup->gameObject()));
    // Half a second gives a hide that had wrongly been started time to show before the panel is
    // checked.
    Step(0.5);
    EXPECT_TRUE(Shown(lose->popupReward));
    EXPECT_FALSE(Shown(lose->lockGroup));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE);
    EXPECT_FALSE(gpm->isRevive);

    // The player buys coins in the shop and comes back.
    gpm->shopPopup->gameObject()->SetActive(false);
    // Exactly the price, so the same popup now accepts the press and the balance ends at 0.
    Config::SetCoin(Config::PRICE_COIN_REVIVE);
    Press(lose->btnContinue_Coin);
    EXPECT_EQ(Config::currCoin, 0);
    ExpectRevived(lose);
}

INSTANTIATE_TEST_SUITE_P(Coins, LoseCoinRevive,
                         ::testing::Values(CoinCase{100, true, 0}, CoinCase{250, true, 150},
                                           CoinCase{99, false, 99}));

TEST_F(LosePopupTest, ASecondTapWhileThePanelHidesChargesAndRevivesOnce) {
    LosePopup2* lose = LoseAndWaitForRevive(250);
    // TapButton, unlike Press, leaves the waiting to the test, so the next tap can land while the
    // panel is still hiding.
    TapButton(lose->btnContinue_Coin);
    Step(0.32);  // the press animation: paid, the panel starts hiding
    ASSERT_EQ(Config::currCoin, 150);
    EXPECT_TRUE(Shown(lose->lockGroup));
    // Clears the click of the first tap, so any click counted below would come from the two taps
    // that follow.
    Played("click2");
    TapButton(lose->btnContinue_Coin);
    TapButton(lose->btnContinue_Video);
    EXPECT_EQ(Played("click2"), 0);  // the lock layer took both taps
    ExpectRevived(lose);
    // One charge of 100 from 250 leaves 150; a second one would have left 50.
    EXPECT_EQ(Config::GetCoin(), 150);
    EXPECT_EQ(Config::GetDaily_FreeRevive(), 0);  // no video revive either
}

// ---- Revive for a video ----------------------------------------------------------------------

TEST_F(LosePopupTest, WatchedVideoRevivesForFreeAndRecordsTheDay) {
    LosePopup2* lose = LoseAndWaitForRevive(40);
    Press(lose->btnContinue_Video);
    EXPECT_EQ(lose->rewardAction, LosePopup2::REWARD_ACTION::REVIVE);
    ExpectRevived(lose);
    EXPECT_EQ(Config::currCoin, 40);
    // The video revive stores the current day. Before one is used the value is 0, which the coin
    // and failure tests rely on.
    EXPECT_EQ(Config::GetDaily_FreeRevive(), Config::GetCurrDayTime());
}

TEST_F(LosePopupTest, FailedVideoSaysSoAndLeavesTheOfferOpen) {
    // Set before the level starts, so that the video requested later is already bound to fail.
    MakeVideosFail();
    LosePopup2* lose = LoseAndWaitForRevive(40);
    TapButton(lose->btnContinue_Video);
    Step(0.32);
    EXPECT_TRUE(Shown(lose->lockGroup));  // waiting for the video
    // The failure arrives some time after the press, so the test waits for the toast instead of
    // for a fixed time. By then the lock must be off again, or the player could not choose
    // anything.
    ASSERT_TRUE(StepUntil([] { return HasToast("Revive Fail!"); }, 2));
    EXPECT_FALSE(Shown(lose->lockGroup));
    EXPECT_TRUE(Shown(lose->popupReward));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE);
    EXPECT_FALSE(GamePlayManager::instance->isRevive);
    EXPECT_EQ(Config::currCoin, 40);
    EXPECT_EQ(Config::GetDaily_FreeRevive(), 0);
}

// A channel whose rewarded placement swallows its first request.
class LoseHeldBackVideo : public LosePopupTest {
  protected:
    HeldBackVideos heldBack{"lose"};
};

TEST_F(LoseHeldBackVideo, UnlocksThePopupAndSaysSoThenTheNextPressIsShown) {
    LosePopup2* lose = LoseAndWaitForRevive(40);
    TapButton(lose->btnContinue_Video);
    ASSERT_TRUE(StepUntil([] { return HasToast("No Video Available!"); }, 1));
    EXPECT_FALSE(Shown(lose->lockGroup));
    EXPECT_TRUE(Shown(lose->popupReward));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE);
    EXPECT_FALSE(GamePlayManager::instance->isRevive);
    EXPECT_EQ(Config::GetDaily_FreeRevive(), 0);

    // The player can go on: the second request passes the lock and its video revives.
    Press(lose->btnContinue_Video);
    EXPECT_TRUE(Shown(lose->lockGroup));
    ASSERT_TRUE(StepUntil([] { return GamePlayManager::instance->isRevive; }, 7));
    ExpectRevived(lose);
    EXPECT_EQ(Config::currCoin, 40);
    EXPECT_EQ(Config::GetDaily_FreeRevive(), Config::GetCurrDayTime());
}

// ---- One revive per level --------------------------------------------------------------------

TEST_F(LosePopupTest, ASecondLossInTheLevelOffersOnlyRestartAndHome) {
    LosePopup2* lose = LoseAndWaitForRevive(100);
    Press(lose->btnContinue_Coin);
    ExpectRevived(lose);

    // The same level and manager as before, so the revive used above still counts when the popup
    // opens again.
    LoseLevel6();
    EXPECT_TRUE(lose->isRevive);
    EXPECT_TRUE(Shown(lose->gameObject()));
    // Checked before any time passes: the action panel is there at once, without a decline, and
    // stays locked until the restart button comes in.
    EXPECT_TRUE(Shown(lose->popupAction));
    EXPECT_TRUE(Shown(lose->lockGroup));
    // The reward panel is watched only to show that it stays away. The window of 2.4 s covers the
    // home button, due 2 s after restart at 0.1 s.
    auto t = Watch({{"reward", [&] { return Shown(lose->popupReward); }},
                    {"restart", [&] { return Shown(lose->btnRestart); }},
                    {"unlocked", [&] { return !Shown(lose->lockGroup); }},
                    {"home", [&] { return Shown(lose->btnHome); }}},
                   2.4);
    EXPECT_FALSE(t.count("reward"));
    ASSERT_TRUE(t.count("restart") && t.count("home") && t.count("unlocked"));
    EXPECT_NEAR(t["restart"], 0.1, kFrameSlack);
    EXPECT_NEAR(t["unlocked"], 0.1, kFrameSlack);
    EXPECT_NEAR(t["home"], 2.1, kFrameSlack);
}

// ---- Decline, restart, home ------------------------------------------------------------------

TEST_F(LosePopupTest, DeclineHidesTheOfferThenRestartAndTwoSecondsLaterHome) {
    LosePopup2* lose = LoseAndWaitForRevive(500);
    ASSERT_TRUE(WaitUntilIn(lose->btnNoThanks, 3));
    TapButton(lose->btnNoThanks);
    // Watching starts right after the tap, so these times include the press animation. That is why
    // the checks compare differences from the moment the offer is hidden and not absolute times.
    auto t = Watch({{"locked", [&] { return Shown(lose->lockGroup); }},
                    {"hidden", [&] { return !Shown(lose->popupReward); }},
                    {"action", [&] { return Shown(lose->popupAction); }},
                    {"restart", [&] { return Shown(lose->btnRestart); }},
                    {"home", [&] { return Shown(lose->btnHome); }}},
                   3);
    ASSERT_TRUE(t.count("locked") && t.count("hidden") && t.count("restart") && t.count("home"));
    EXPECT_EQ(lose->rewardAction, LosePopup2::REWARD_ACTION::CLOSE);
    EXPECT_NEAR(t["action"], t["hidden"], kFrameSlack);
    EXPECT_NEAR(t["restart"] - t["hidden"], 0.1, kFrameSlack);
    EXPECT_NEAR(t["home"] - t["restart"], 2.0, kFrameSlack);
    // The lock set by the decline has to be off again by the end, otherwise neither restart nor
    // home could be pressed.
    EXPECT_FALSE(Shown(lose->lockGroup));
    EXPECT_EQ(Config::currCoin, 500);  // declining costs nothing
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE);
}

// The button name both selects the button to press and names the test case, so it may hold only
// characters allowed in a test name.
struct LeaveCase {
    const char* button;
    const char* scene;
};

class LoseLeave : public LosePopupTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LoseLeave, RestartReplaysTheLevelAndHomeLoadsTheMenu) {
    const LeaveCase& c = GetParam();
    LosePopup2* lose = LoseAndWaitForRevive();
    ASSERT_TRUE(WaitUntilIn(lose->btnNoThanks, 3));
    Press(lose->btnNoThanks);
    ASSERT_TRUE(WaitUntilIn(lose->btnHome, 3));
    // Keeps hold of the manager of the level being left, because the static instance may already
    // refer to another one after the scene change. The reference turns false once that object is
    // destroyed, which marks the old scene as gone.
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    Press(std::string(c.button) == "btnRestart" ? lose->btnRestart : lose->btnHome);
    ASSERT_TRUE(StepUntil([&] { return !old; }, 1));
    // One more frame lets the new scene come up before its name and level are read.
    runner.Frames(1);
    EXPECT_EQ(ActiveScene(), c.scene);
    // Restart must replay level 6 and not move on; the menu case has no level to compare.
    if (std::string(c.scene) == "Play") {
        EXPECT_EQ(GamePlayManager::instance->level, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LoseLeave,
                         ::testing::Values(LeaveCase{"btnRestart", "Play"},
                                           LeaveCase{"btnHome", "Menu"}),
                         [](const auto& info) { return std::string(info.param.button); });

// Restarting the lost level asks the ad layer for an interstitial.
TEST_F(LosePopupTest, RestartAsksForAnInterstitial) {
    EveryInterstitial ads("lose");
    LosePopup2* lose = LoseAndWaitForRevive();
    ASSERT_TRUE(WaitUntilIn(lose->btnNoThanks, 3));
    Press(lose->btnNoThanks);
    ASSERT_TRUE(WaitUntilIn(lose->btnRestart, 3));
    EveryInterstitial::Shown();  // whatever came before
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    Press(lose->btnRestart);
    ASSERT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
    Step(0.5);
    EXPECT_EQ(EveryInterstitial::Shown(), 1);
}

}  // namespace
