// The single-helper popups on the play screen: one helper for coins (BuyItemPopup) and one for
// a rewarded video (FreeItemPopup), their timed entrance, closing back to play, and the used-up
// helper's "+" badge that offers them.
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "meta/buy_item_popup.h"
#include "meta/free_item_popup.h"
#include "meta/tb_ui_view.h"
#include "shop_fixture.h"

namespace {

class ItemPopupsTest : public ShopFixture {
  protected:
    /// Waits for the popup's entrance to finish (its close button comes last, at 1.2 s).
    template <class Popup>
    void WaitShown(Popup* p) {
        ASSERT_TRUE(StepUntil([&] { return p->btnClose->gameObject()->activeSelf(); }, 2));
        Step(0.5);
    }
};

// The entrance: the panel at 0.01 s, the action button at 0.4 s, the close button at 1.2 s.
TEST_F(ItemPopupsTest, EntranceBringsPanelActionAndCloseInTurn) {
    GamePlayManager* gpm = PlayWithCoins(100);
    BuyItemPopup* popup = gpm->buyItemPopup.get();
    EXPECT_EQ(BuyItemPopup::instance, popup);
    EXPECT_EQ(FreeItemPopup::instance, gpm->freeItemPopup);
    SoundManager::TakePlayedNames();
    gpm->OpenBuyItemPopup(Config::ITEMHELP_TYPE::SHUFFLE);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    EXPECT_TRUE(Played(SoundManager::TakePlayedNames(), "sfx_popup"));
    EXPECT_FALSE(popup->popup->activeSelf());
    EXPECT_FALSE(popup->lockGroup->activeSelf());
    EXPECT_EQ(popup->icon->sprite, popup->sprite_Shuffle);
    EXPECT_EQ(popup->txtCount->text, "1");

    const double t0 = eng::Time::timeAsDouble();
    auto at = [&](const eng::Ref<TBUIButton>& b) {
        EXPECT_TRUE(StepUntil([&] { return b->gameObject()->activeSelf(); }, 2));
        return eng::Time::timeAsDouble() - t0;
    };
    ASSERT_TRUE(StepUntil([&] { return popup->popup->activeSelf(); }, 1));
    EXPECT_LT(eng::Time::timeAsDouble() - t0, 0.04);
    EXPECT_NEAR(at(popup->btnWatchAds), 0.4, 0.02);
    EXPECT_NEAR(at(popup->btnClose), 1.2, 0.02);
}

struct BuyItemCase {
    int coins;
    bool bought;
};
class BuyItemPopupTest : public ItemPopupsTest,
                         public ::testing::WithParamInterface<BuyItemCase> {};

// One helper for 100 coins: 99 is refused with a toast and the coin shop opens over the popup;
// 100 leaves 0, counts the helper and the popup stays open for another purchase.
TEST_P(BuyItemPopupTest, OneHelperForTheHelperPrice) {
    const BuyItemCase c = GetParam();
    GamePlayManager* gpm = PlayWithCoins(c.coins);
    const int hints = Count(Config::ITEMHELP_TYPE::SUGGEST);
    BuyItemPopup* popup = gpm->buyItemPopup.get();
    gpm->OpenBuyItemPopup(Config::ITEMHELP_TYPE::SUGGEST);
    WaitShown(popup);
    EXPECT_EQ(popup->configItemShop.price, 100);

    SoundManager::TakePlayedNames();
    Press(popup->btnWatchAds);
    EXPECT_EQ(Played(SoundManager::TakePlayedNames(), "sfx_popup"), !c.bought);  // the shop
    EXPECT_EQ(Config::GetCoin(), c.bought ? 0 : c.coins);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), hints + (c.bought ? 1 : 0));
    EXPECT_EQ(gpm->txtSuggestCount->text, std::to_string(hints + (c.bought ? 1 : 0)));
    EXPECT_EQ(ToastTexts(),
              std::vector<std::string>{c.bought ? "Buy Success!" : "Not enough Coin!"});
    EXPECT_EQ(gpm->shopPopup->gameObject()->activeSelf(), !c.bought);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
}

INSTANTIATE_TEST_SUITE_P(Balances, BuyItemPopupTest,
                         ::testing::Values(BuyItemCase{99, false}, BuyItemCase{100, true}));

TEST_F(ItemPopupsTest, ClosingTheBuyPopupResumesPlayAfterTheHide) {
    GamePlayManager* gpm = PlayWithCoins(500);
    BuyItemPopup* popup = gpm->buyItemPopup.get();
    gpm->OpenBuyItemPopup(Config::ITEMHELP_TYPE::UNDO);
    WaitShown(popup);
    Press(popup->btnWatchAds);
    Press(popup->btnWatchAds);  // a second purchase from the same popup
    EXPECT_EQ(Config::GetCoin(), 300);

    Press(popup->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

TEST_F(ItemPopupsTest, AWatchedVideoGrantsOneHelperAndPlayResumesAfterTheHide) {
    GamePlayManager* gpm = PlayWithCoins(0);
    const int undos = Count(Config::ITEMHELP_TYPE::UNDO);
    FreeItemPopup* popup = gpm->freeItemPopup.get();
    gpm->OpenFreeItemPopup(Config::ITEMHELP_TYPE::UNDO);
    EXPECT_EQ(popup->icon->sprite, popup->sprite_Undo);
    WaitShown(popup);
    EXPECT_TRUE(popup->btnWatchAds->Interactable());

    SoundManager::TakePlayedNames();
    Press(popup->btnWatchAds);  // the video completes inside the request on this channel
    EXPECT_TRUE(popup->isSuccess);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), undos + 1);
    EXPECT_TRUE(Played(SoundManager::TakePlayedNames(), "blockCash"));
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "WatchAds_FinishedWatchAds_Finished"), 1);
    // Play resumes only once the panel has hidden (0.25 s after the grant); the counts are
    // redrawn then.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    ASSERT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_EQ(gpm->txtUndoCount->text, std::to_string(undos + 1));
}

TEST_F(ItemPopupsTest, TheFreePopupWaitsForTheVideoAndAFailureGrantsNothing) {
    UseAnsweringChannel();
    GamePlayManager* gpm = PlayWithCoins(0);
    const int shuffles = Count(Config::ITEMHELP_TYPE::SHUFFLE);
    FreeItemPopup* popup = gpm->freeItemPopup.get();
    gpm->OpenFreeItemPopup(Config::ITEMHELP_TYPE::SHUFFLE);
    WaitShown(popup);

    runner.Tap(eng::EventSystem::ScreenCenter(popup->btnWatchAds->gameObject()));
    Step(0.35);  // the press animation
    EXPECT_TRUE(popup->lockGroup->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    FailVideo();
    EXPECT_FALSE(popup->lockGroup->activeSelf());
    EXPECT_FALSE(popup->isSuccess);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), shuffles);
    Step(1);
    EXPECT_TRUE(popup->gameObject()->activeSelf());  // still offered
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);

    Press(popup->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), shuffles);
}

TEST_F(ItemPopupsTest, TheLightBehindTheHelperTurnsOnceThePanelHasShown) {
    GamePlayManager* gpm = PlayWithCoins(0);
    FreeItemPopup* popup = gpm->freeItemPopup.get();
    eng::GameObject* light = Descendant(popup->gameObject(), "backLight");
    ASSERT_NE(light, nullptr);
    auto angle = [&] { return light->transform()->localEulerZ(); };
    auto turnedOver = [&](double seconds) {
        const float a = angle();
        Step(seconds);
        return std::fmod(angle() - a + 720.0f, 360.0f);
    };
    gpm->OpenFreeItemPopup(Config::ITEMHELP_TYPE::UNDO);
    Step(0.2);  // the panel is still coming in
    EXPECT_NEAR(turnedOver(0.1), 0, 0.01);
    Step(0.4);
    EXPECT_NEAR(turnedOver(0.5), 45, 2);

    // Shown a second time, it turns at the same speed.
    WaitShown(popup);
    Press(popup->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }, 2));
    gpm->OpenFreeItemPopup(Config::ITEMHELP_TYPE::UNDO);
    Step(1);
    EXPECT_NEAR(turnedOver(0.5), 45, 2);
}

struct OfferCase {
    int coins;
    bool expectBuy;
};
class HelperOfferTest : public ItemPopupsTest, public ::testing::WithParamInterface<OfferCase> {};

// A used-up helper shows "+": a press offers one for coins when the balance covers the helper
// price, and one for a video when it does not.
TEST_P(HelperOfferTest, TheUsedUpHelpersBadgeOffersOneMore) {
    const OfferCase c = GetParam();
    eng::Prefs::SetInt("SUGGEST", 0);
    GamePlayManager* gpm = PlayWithCoins(c.coins);
    ASSERT_TRUE(gpm->txtSuggestAdd->gameObject()->activeInHierarchy());
    Press("txtSuggestAdd");
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    EXPECT_EQ(gpm->buyItemPopup->gameObject()->activeSelf(), c.expectBuy);
    EXPECT_EQ(gpm->freeItemPopup->gameObject()->activeSelf(), !c.expectBuy);
    const ConfigItemShopData& offered =
        c.expectBuy ? gpm->buyItemPopup->configItemShop : gpm->freeItemPopup->configItemShop;
    EXPECT_EQ(offered.shopItemType, Config::SHOPITEM::SUGGEST);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 0);  // the badge itself grants nothing
}

INSTANTIATE_TEST_SUITE_P(Balances, HelperOfferTest,
                         ::testing::Values(OfferCase{100, true}, OfferCase{99, false}));

}  // namespace
