// The coin shop's entries on the play screen: helpers for coins, the daily free coins, the
// daily video coins with their allowance, and the video coin row behind "More offers".
#include "engine/core/time.h"
#include "meta/item_shop_free_coin.h"
#include "meta/item_shop_video_coin.h"
#include "shop_fixture.h"

namespace {

// Presses the shop's rows on a running play screen and compares the coin balance, the helper
// counts, the row labels, the toasts and the sounds before and after. A test sets the clock where
// the day matters, starts play with a known balance, opens the shop and then works on its rows.
// The daily limits live in Config rather than in the popup, so they hold when the shop is closed
// and opened again. The sound names are emptied just before a press wherever they are checked,
// which leaves only that press's sounds to look at.
class ItemShopTest : public ShopFixture {};

struct BuyCase {
    int coins;
    bool bought;
};
class ItemShopBuyTest : public ItemShopTest, public ::testing::WithParamInterface<BuyCase> {};

// Three undos for 150 coins: one coin short is refused and spends nothing (and no second shop
// opens: the toast is all); the exact price leaves 0.
TEST_P(ItemShopBuyTest, HelpersForCoinsNeedTheWholePrice) {
    const BuyCase c = GetParam();
    GamePlayManager* gpm = PlayWithCoins(c.coins);
    const int undos = Count(Config::ITEMHELP_TYPE::UNDO);
    ShopPopup2* shop = OpenShop();
    eng::GameObject* balance = Descendant(shop->gameObject(), "txtCoin");
    ASSERT_NE(balance, nullptr) << "the shop shows the balance";
    EXPECT_EQ(balance->GetComponent<eng::Text>()->text, std::to_string(c.coins));
    SoundManager::TakePlayedNames();

    Press(RowButton("ItemShop_Undo3"));
    // Taken once and kept, since taking empties the record and three checks read the same batch.
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_EQ(Played(played, "blockCash"), c.bought);
    EXPECT_TRUE(Played(played, "notification"));
    EXPECT_FALSE(Played(played, "sfx_popup"));  // the shop is not opened again
    EXPECT_EQ(Config::currCoin, c.bought ? 0 : c.coins);
    EXPECT_EQ(Config::GetCoin(), c.bought ? 0 : c.coins);
    EXPECT_EQ(balance->GetComponent<eng::Text>()->text, std::to_string(c.bought ? 0 : c.coins));
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), undos + (c.bought ? 3 : 0));
    EXPECT_EQ(ToastTexts(),
              std::vector<std::string>{c.bought ? "Buy Success!" : "Not enough Coin!"});
    // A refusal is logged as an error as well as shown in the toast; a purchase must log no such
    // line.
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "Not enough Coin!"), c.bought ? 0 : 1);
    // The play screen's undo count shows the purchase at once.
    EXPECT_EQ(gpm->txtUndoCount->text, std::to_string(undos + (c.bought ? 3 : 0)));
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(shop->popup->IsVisible());
}

// The two sides of the 150 coin price: 149 stays 149 with no undo added, and 150 becomes 0 with
// three more.
INSTANTIATE_TEST_SUITE_P(Balances, ItemShopBuyTest,
                         ::testing::Values(BuyCase{149, false}, BuyCase{150, true}));

TEST_F(ItemShopTest, DailyFreeCoinsOncePerLocalDayAgainAfterMidnight) {
    // Ten minutes before midnight, so the second claim comes only eleven minutes after this time:
    // the calendar day decides, not 24 hours passed.
    SetNow(LocalTime(2026, 3, 10, 23, 50));
    PlayWithCoins(100);
    ShopPopup2* shop = OpenShop();
    // This pointer is used again after the shop is closed and reopened, so the test relies on the
    // row being kept rather than rebuilt.
    TBUIButton* claim = RowButton("ItemShop_FreeCoin");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->Interactable());

    SoundManager::TakePlayedNames();
    Press(claim);
    EXPECT_EQ(Config::GetCoin(), 150);
    EXPECT_EQ(Descendant(shop->gameObject(), "txtCoin")->GetComponent<eng::Text>()->text, "150");
    EXPECT_TRUE(Played(SoundManager::TakePlayedNames(), "blockCash"));
    EXPECT_FALSE(claim->Interactable());
    Press(claim);  // switched off: nothing more today
    EXPECT_EQ(Config::GetCoin(), 150);

    CloseShop(shop);
    OpenShop();
    EXPECT_FALSE(claim->Interactable());

    CloseShop(shop);
    SetNow(LocalTime(2026, 3, 11, 0, 1));
    OpenShop();
    EXPECT_TRUE(claim->Interactable());
    Press(claim);
    // 100 at the start plus 50 for each of the two days; the refused press in between added
    // nothing.
    EXPECT_EQ(Config::GetCoin(), 200);
}

TEST_F(ItemShopTest, TenVideoClaimsADayThenTenAgainTheNextDay) {
    SetNow(LocalTime(2026, 5, 4, 12, 0));
    PlayWithCoins(0);
    ShopPopup2* shop = OpenShop();
    TBUIButton* watch = RowButton("ItemShop_VideoCoin");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "10");

    // Counting from 1 makes claim the number of videos paid so far: after the third, the balance
    // is 300 and the label reads 7.
    for (int claim = 1; claim <= 10; ++claim) {
        SCOPED_TRACE(claim);
        ASSERT_TRUE(watch->Interactable());
        Press(watch);
        EXPECT_EQ(Config::GetCoin(), 100 * claim);
        EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), std::to_string(10 - claim));
    }
    Step(0.5);  // the last press's own re-enable wait is over
    EXPECT_FALSE(watch->Interactable());
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "0");
    Press(watch);
    // Ten claims of 100 coins; the eleventh press paid nothing.
    EXPECT_EQ(Config::GetCoin(), 1000);

    CloseShop(shop);
    OpenShop();  // the same day: still none left
    EXPECT_FALSE(watch->Interactable());
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "0");

    CloseShop(shop);
    // Only 20 hours after the first claims, yet the full allowance is back, because it follows the
    // date.
    SetNow(LocalTime(2026, 5, 5, 8, 0));
    OpenShop();
    EXPECT_TRUE(watch->Interactable());
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "10");
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 10);
}

TEST_F(ItemShopTest, AVideoClaimSpendsTheDaysFreeCoins) {
    SetNow(LocalTime(2026, 7, 1, 9, 0));
    PlayWithCoins(0);
    ShopPopup2* shop = OpenShop();
    TBUIButton* claim = RowButton("ItemShop_FreeCoin");
    ASSERT_TRUE(claim->Interactable());

    Press(RowButton("ItemShop_VideoCoin"));
    EXPECT_EQ(Config::GetCoin(), 100);
    // The video claim marks the free coins as taken too, so the balance stays at 100 below instead
    // of growing by 50.
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    runner.Frames(1);
    EXPECT_FALSE(claim->Interactable());
    Press(claim);
    EXPECT_EQ(Config::GetCoin(), 100);

    CloseShop(shop);
    OpenShop();
    EXPECT_FALSE(claim->Interactable());
}

TEST_F(ItemShopTest, AFailedVideoSaysSoAndGrantsNothing) {
    // On this channel a video stays open until FailVideo or CompleteVideo answers it, which lets
    // the test look at the locked row in between.
    UseAnsweringChannel();
    SetNow(LocalTime(2026, 7, 1, 9, 0));
    PlayWithCoins(30);
    OpenShop();
    // The row's component sits on the button's direct parent, so moving the button deeper in the
    // layout would make this lookup come back null.
    auto* entry = RowPart("ItemShop_VideoCoin", "btnBuy")
                      ->transform()
                      ->parent()
                      ->gameObject()
                      ->GetComponent<ItemShop_VideoCoin>();
    ASSERT_NE(entry, nullptr);

    Press(entry->btnBuy);
    EXPECT_TRUE(entry->lockGroup->activeSelf());  // waiting for the video's answer
    FailVideo();
    EXPECT_FALSE(entry->lockGroup->activeSelf());
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Claim Reward Fail!"});
    EXPECT_EQ(Config::GetCoin(), 30);
    // A failed video uses up neither the day's allowance of ten nor the free coins, which a paid
    // one would.
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 10);
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "10");

    // The next video that completes is paid as usual.
    Step(1);
    Press(entry->btnBuy);
    EXPECT_TRUE(entry->lockGroup->activeSelf());
    CompleteVideo();
    // 30 kept through the failure plus 100 for this video, and only now does the allowance drop to
    // 9.
    EXPECT_EQ(Config::GetCoin(), 130);
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "9");
}

TEST_F(ItemShopTest, TheVideoRowBehindMoreOffersGrantsItsCoins) {
    PlayWithCoins(10);
    ShopPopup2* shop = OpenShop();
    // The row already exists but is hidden until "More offers" is pressed, so this check proves
    // that the press is what reveals it.
    ASSERT_FALSE(RowPart("Item_LookVideo_GetCoins", "btnBuy")->activeInHierarchy());
    Press(shop->btnLoadMores);
    TBUIButton* watch = RowButton("Item_LookVideo_GetCoins");
    ASSERT_TRUE(watch->gameObject()->activeInHierarchy());
    SoundManager::TakePlayedNames();
    Press(watch);
    // The 10 coins at the start plus this row's 40, not the 100 that the daily video row pays.
    EXPECT_EQ(Config::GetCoin(), 50);
    EXPECT_TRUE(Played(SoundManager::TakePlayedNames(), "blockCash"));
}

}  // namespace
