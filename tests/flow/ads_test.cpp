// The popup ad interface (AdmobManager), the play screen's timed video offer (Ads) and the
// video coin item, on the ad layer's channel NONE.
#include "flow/ads.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/item_look_video_get_coins.h"
#include "scenes/game_fixture.h"

namespace {

// Exercises the ad flows in loaded scenes with real frames. The offer tests open the play screen,
// note the real time, then step until the offer's widgets change and compare the elapsed time.
// StepUntil takes a limit in seconds and its result is asserted, so a late or missing change fails
// the test. AdmobManager's callbacks run before the call returns, so those tests read the outcome
// with no frame in between.
class AdsTest : public GameFixture {
  protected:
    /// The play screen of level 6 and its offer, stopped in the frame the screen started.
    Ads* StartPlayWithOffer() {
        // Written before StartPlay so that the screen comes up on level 6.
        eng::Prefs::SetInt("CURR_LEVEL", 6);
        StartPlay();
        eng::GameObject* go = eng::GameObject::Find("Canvas/Ads");
        return go ? go->GetComponent<Ads>() : nullptr;
    }
};

TEST_F(AdsTest, AdmobManagerLivesAcrossScenesAndAnswersInterstitialsInsideTheCall) {
    BootToLoadScene();
    ASSERT_TRUE(AdmobManager::instance);
    bool called = false;
    // Starts as FAIL, so the check for SUCCESS cannot pass unless the callback set it.
    AdmobManager::ADS_CALLBACK_STATE got = AdmobManager::ADS_CALLBACK_STATE::FAIL;
    AdmobManager::instance->ShowInterstitialAd_CallBack([&](AdmobManager::ADS_CALLBACK_STATE s) {
        called = true;
        got = s;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(got, AdmobManager::ADS_CALLBACK_STATE::SUCCESS);
    EXPECT_TRUE(AdmobManager::instance->isInterstititalAds_Avaiable());
    EXPECT_TRUE(AdmobManager::instance->isRewardAds_Avaiable());

    eng::Ref<AdmobManager> before = AdmobManager::instance;
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play"; }));
    EXPECT_EQ(AdmobManager::instance, before);
}

TEST_F(AdsTest, AdmobManagerRewardOnChannelNoneSucceedsInsideTheCall) {
    BootToLoadScene();
    int successes = 0, failures = 0;
    AdmobManager::instance->ShowRewardAd_CallBack(
        [&](AdmobManager::ADS_CALLBACK_STATE s) {
            (s == AdmobManager::ADS_CALLBACK_STATE::SUCCESS ? successes : failures)++;
        },
        "", 0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdsTest, OfferShowsAfter15SecondsAndCountsDown10Seconds) {
    Ads* ads = StartPlayWithOffer();
    ASSERT_NE(ads, nullptr);
    const double t0 = eng::Time::realtimeAsDouble();
    auto since = [&] { return eng::Time::realtimeAsDouble() - t0; };

    ASSERT_TRUE(StepUntil([&] { return ads->ad->activeSelf(); }, 16));
    EXPECT_NEAR(since(), 15.0, 0.1);
    EXPECT_EQ(ads->time->text, "00:10");

    // Each tick comes on the first frame at or after a whole second of real time.
    ASSERT_TRUE(StepUntil([&] { return ads->time->text == "00:09"; }, 1.1));
    EXPECT_NEAR(since(), 16.0, 0.1);
    // Eight ticks lie between 00:09 and 00:01, so 8.5 s leaves half a second to spare.
    ASSERT_TRUE(StepUntil([&] { return ads->time->text == "00:01"; }, 8.5));
    EXPECT_TRUE(ads->ad->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !ads->ad->activeSelf(); }, 1.1));
    EXPECT_EQ(ads->time->text, "00:00");
    // 15 s of waiting plus ten ticks. The tolerance is wider than above because ticks land on
    // frames.
    EXPECT_NEAR(since(), 25.0, 0.3);
    // Two more seconds show that the countdown rests at zero and the offer does not come back.
    Step(2);
    EXPECT_FALSE(ads->ad->activeSelf());
    EXPECT_EQ(ads->time->text, "00:00");
}

TEST_F(AdsTest, ClickingTheOfferGrantsOneOfEachHelperAndTheCountdownRunsOn) {
    Ads* ads = StartPlayWithOffer();
    ASSERT_NE(ads, nullptr);
    // The offer appears at 15 s and seven ticks later, at about 22 s, the text reads 00:03.
    ASSERT_TRUE(StepUntil([&] { return ads->time->text == "00:03"; }, 23));
    ASSERT_NE(ads->ad->GetComponent<eng::Button>(), nullptr);  // added by the offer itself
    runner.Tap(eng::EventSystem::ScreenCenter(ads->ad.get()));
    Collect();
    // A fresh install holds 3, 4 and 4 helpers, and the click adds one to each.
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 4);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 5);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), 5);
    EXPECT_EQ(GamePlayManager::instance->txtShuffleCount->text, "5");
    EXPECT_FALSE(ads->ad->activeSelf());
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "show"), 1);
    // Three ticks remain; they must go on although the click has hidden the offer.
    EXPECT_TRUE(StepUntil([&] { return ads->time->text == "00:00"; }, 3.2));
}

TEST_F(AdsTest, AReloadedPlayScreenStartsAFreshWait) {
    Ads* ads = StartPlayWithOffer();
    ASSERT_TRUE(StepUntil([&] { return ads->ad->activeSelf(); }, 16));
    Step(2);  // the countdown runs
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([&] {
        eng::GameObject* go = eng::GameObject::Find("Canvas/Ads");
        // The old scene's object can still be found until the load completes, so the test waits
        // for a different component. The old pointer is only compared, never followed.
        return go && go->GetComponent<Ads>() != ads;
    }));
    Ads* fresh = eng::GameObject::Find("Canvas/Ads")->GetComponent<Ads>();
    runner.Frames(1);
    const double t0 = eng::Time::realtimeAsDouble();
    // Had the first screen's timer carried over, the offer would show within this wait.
    Step(14.5);
    EXPECT_FALSE(fresh->ad->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return fresh->ad->activeSelf(); }, 1));
    EXPECT_NEAR(eng::Time::realtimeAsDouble() - t0, 15.0, 0.1);
    EXPECT_EQ(fresh->time->text, "00:10");
}

TEST_F(AdsTest, LeavingThePlayScreenDuringTheCountdownIsHarmless) {
    Ads* ads = StartPlayWithOffer();
    ASSERT_TRUE(StepUntil([&] { return ads->ad->activeSelf(); }, 16));
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }));
    // Longer than the ten-second countdown, so its remaining ticks would all fall due in the menu.
    Step(12);  // the old countdown's events find their offer gone
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(AdsTest, VideoCoinItemGrantsItsEntryForAVideo) {
    BootToLoadScene();
    // The grant adds to the currCoin mirror, so the mirror is loaded first: 100 + 50 = 150.
    Config::currCoin = Config::GetCoin();
    eng::GameObject* go = eng::GameObject::CreateUI("item");
    auto* button = go->AddComponent<eng::Button>();
    auto* item = go->AddComponent<Item_LookVideo_GetCoins>();
    item->btnBuy = button;
    item->itemShopData.shopItemType = Config::SHOPITEM::COIN;
    item->itemShopData.countItem = 50;
    runner.Frames(1);  // Start binds the button
    // Empties the list of played sounds, so that what is read below comes from the click.
    SoundManager::TakePlayedNames();
    button->onClick.Invoke();
    EXPECT_EQ(Config::GetCoin(), 150);
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "blockCash"), played.end());
}

}  // namespace
