// The piggy bank on the play screen: its coin label (which opens it), the popup's entrance and
// bar, breaking it from 1000 coins into the reward popup, and closing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/piggy_bank_popup.h"
#include "meta/result_popup_fixture.h"
#include "meta/reward_popup.h"
#include "meta/store_on_disk.h"
#include "state/pending_rewards.h"

namespace {

class PiggyBankFixture : public ResultPopupFixture {
  protected:
    /// Level 6 with `bank` coins stored in the bank.
    GamePlayManager* PlayWithBank(int bank) {
        eng::Prefs::SetInt("piggyBank", bank);
        return StartLevel(6);
    }
    static PiggyBank_CoinGroup* Label() {
        eng::GameObject* go = eng::GameObject::Find("PiggyBank_CoinGroup");
        return go ? go->GetComponent<PiggyBank_CoinGroup>() : nullptr;
    }
    static std::string LabelText() {
        PiggyBank_CoinGroup* label = Label();
        return label && label->txtCoin ? label->txtCoin->text : "(no label)";
    }
    /// Presses the bank's label, as a player does.
    void PressLabel() {
        PiggyBank_CoinGroup* label = Label();
        ASSERT_NE(label, nullptr);
        Press(eng::Ref<TBUIButton>(label->GetComponent<TBUIButton>()));
    }
    /// With 100 coins, a bank of `bank` coins opened through its label and broken; returns the
    /// reward popup holding its coins (null when it did not open).
    RewardPopup* BreakBankOf(int bank) {
        eng::Prefs::SetInt("coin", 100);
        PlayWithBank(bank);
        PiggyBankPopup* piggy = OpenThroughLabel();
        if (!piggy) return nullptr;
        Press(piggy->btnBuy);
        RewardPopup* reward = RewardPopup::instance.get();
        return reward && reward->gameObject()->activeSelf() ? reward : nullptr;
    }
    /// Opens the bank through its label and lets the whole entrance play.
    PiggyBankPopup* OpenThroughLabel() {
        PressLabel();
        Step(PiggyBankPopup::kShowCloseAt + 0.5);
        return PiggyBankPopup::instance.get();
    }
};

using PiggyBank = PiggyBankFixture;

TEST_F(PiggyBank, TheLabelShowsTheBankAndEveryTripleAddsFive) {
    eng::Prefs::SetInt("piggyBank", 40);
    StartLevel(10);
    EXPECT_EQ(LabelText(), "40");
    // One triple adds 5 to the stored 40, and both the running balance and the label must then
    // read 45.
    WinLevel10();  // the level's one triple
    EXPECT_EQ(Config::currPiggyBankCoin, 45);
    EXPECT_EQ(LabelText(), "45");
}

TEST_F(PiggyBank, EntranceBarAndTexts) {
    PlayWithBank(1500);
    Played("sfx_popup");
    PiggyBankPopup* piggy = PiggyBankPopup::instance.get();
    // Opens the popup without a button press, so no press animation is counted in the times
    // measured below.
    GamePlayManager::instance->TouchPiggyBank();
    EXPECT_EQ(Played("sfx_popup"), 1);
    EXPECT_FLOAT_EQ(piggy->imgBankCoinProgress->fillAmount(), 0);
    const auto seen =
        Watch({{"panel", [&] { return Shown(piggy->popup); }},
               {"buy", [&] { return Shown(piggy->btnBuy); }},
               {"close", [&] { return Shown(piggy->btnClose); }},
               {"full", [&] { return piggy->imgBankCoinProgress->fillAmount() >= 0.75f - 1e-6f; }}},
              1.5);
    // All four conditions must have been met, because at() throws for a name that was not seen.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen.at("panel"), PiggyBankPopup::kShowPopupAt, 2 * kFrameSlack);
    EXPECT_NEAR(seen.at("buy"), PiggyBankPopup::kShowBuyAt, kFrameSlack);
    EXPECT_NEAR(seen.at("close"), PiggyBankPopup::kShowCloseAt, kFrameSlack);
    EXPECT_NEAR(seen.at("full"), PiggyBankPopup::kFillSeconds, 2 * kFrameSlack);
    // Read after the full 1.5 s watch, this shows that the bar stays at its target and does not
    // run past it.
    EXPECT_FLOAT_EQ(piggy->imgBankCoinProgress->fillAmount(), 0.75f);
    EXPECT_EQ(piggy->txtCurrBankCoin->text, "1500");
    EXPECT_EQ(piggy->txtMinBankCoin->text, "1000");
    EXPECT_EQ(piggy->txtMaxBankCoin->text, "2000");
}

TEST_F(PiggyBank, ClosingHidesThePanelAndResumesPlay) {
    // 1200 is enough to break the bank, so an unchanged balance at the end shows that closing does
    // not break it.
    PlayWithBank(1200);
    PiggyBankPopup* piggy = OpenThroughLabel();
    ASSERT_NE(piggy, nullptr);
    Press(piggy->btnClose);
    EXPECT_TRUE(StepUntil([&] { return !piggy->gameObject()->activeSelf(); }, 2));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_EQ(Config::GetPiggyBank(), 1200);
    EXPECT_FALSE(RewardPopup::instance->gameObject()->activeSelf());
}

struct BreakCase {
    int bank;
    bool breakable;
};

class PiggyBankBreak : public PiggyBankFixture, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PiggyBankBreak, FromOneThousandCoinsOnly) {
    const BreakCase c = GetParam();
    PlayWithBank(c.bank);
    PiggyBankPopup* piggy = OpenThroughLabel();
    ASSERT_NE(piggy, nullptr);
    // The limit is inclusive: 999 leaves the button disabled, 1000 enables it.
    EXPECT_EQ(piggy->btnBuy->Interactable(), c.breakable);
    // Pressed in every case: with too few coins the press must change nothing, so the popup stays
    // open and the balance is kept.
    Press(piggy->btnBuy);
    EXPECT_EQ(RewardPopup::instance->gameObject()->activeSelf(), c.breakable);
    EXPECT_EQ(piggy->gameObject()->activeSelf(), !c.breakable);
    EXPECT_EQ(Config::GetPiggyBank(), c.breakable ? 0 : c.bank);
    EXPECT_EQ(LabelText(), c.breakable ? "0" : std::to_string(c.bank));
}

// 999 and 1000 sit on either side of the limit, and 2005 lies beyond the bar's maximum of 2000,
// yet still breaks and empties to 0.
INSTANTIATE_TEST_SUITE_P(Banks, PiggyBankBreak,
                         ::testing::Values(BreakCase{0, false}, BreakCase{999, false},
                                           BreakCase{1000, true}, BreakCase{2005, true}));

TEST_F(PiggyBank, BreakingHandsTheCoinsToTheRewardPopupAndEmptiesTheBankAtOnce) {
    PlayWithBank(1000);
    PiggyBankPopup* piggy = OpenThroughLabel();
    ASSERT_NE(piggy, nullptr);
    // Taps without waiting out the press animation, so the loop below can stop in the very frame
    // the reward popup appears.
    runner.Tap(eng::EventSystem::ScreenCenter(piggy->btnBuy->gameObject()));
    // The break runs when the press animation ends: in that frame the label reads 0, the
    // popup is gone without a hide, and the reward popup holds the bank's coins.
    ASSERT_TRUE(StepUntil([] { return RewardPopup::instance->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(LabelText(), "0");
    EXPECT_EQ(Config::currPiggyBankCoin, 0);
    EXPECT_EQ(eng::Prefs::GetInt("piggyBank", -1), 0);
    EXPECT_FALSE(piggy->gameObject()->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
    RewardPopup* reward = RewardPopup::instance.get();
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(reward->listDatas.size(), 1u);
    EXPECT_EQ(reward->listDatas[0].shopItemType, Config::SHOPITEM::COIN);
    EXPECT_EQ(reward->listDatas[0].countItem, 1000);
    EXPECT_EQ(reward->listDatas[0].price, 0);
    EXPECT_FALSE(reward->isShowCollectx2);
}

struct CollectCase {
    bool video;
    // Coins added on top of the starting 100, so the video row ends at 100 + 2000 = 2100.
    int paid;
};

class PiggyBankCollect : public PiggyBankFixture,
                         public ::testing::WithParamInterface<CollectCase> {};

TEST_P(PiggyBankCollect, TheBrokenBankPaysWhenCollected) {
    const CollectCase c = GetParam();
    RewardPopup* reward = BreakBankOf(1000);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Config::currCoin, 100) << "nothing is paid before collecting";
    if (c.video)
        reward->TouchWatchAds();  // the ad layer's channel completes the video at once
    else
        reward->TouchClose();
    Step(1.5);
    EXPECT_EQ(Config::currCoin, 100 + c.paid);
    EXPECT_EQ(Config::GetPiggyBank(), 0);
    EXPECT_FALSE(reward->gameObject()->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

INSTANTIATE_TEST_SUITE_P(OnceOrTwice, PiggyBankCollect,
                         ::testing::Values(CollectCase{false, 1000}, CollectCase{true, 2000}));

// The bank's coins belong to the player from the break: stored in the save that empties the
// bank, so a program killed with the reward popup up still pays them, and collected only once.
class PiggyBankKilled : public PiggyBankFixture, public ::testing::WithParamInterface<bool> {
  protected:
    StoreOnDisk store{"piggy_killed"};
};

TEST_P(PiggyBankKilled, TheBrokenBankIsOnDiskAsAWaitingRewardUntilItIsCollected) {
    ASSERT_TRUE(store.opened());
    const bool collected = GetParam();
    RewardPopup* reward = BreakBankOf(1000);
    ASSERT_NE(reward, nullptr);
    if (collected) {
        ASSERT_TRUE(WaitUntilIn(reward->btnClose, 2));
        Press(reward->btnClose);
        reward->TouchClose();  // a second press (scripted) pays nothing more
    }
    ASSERT_TRUE(store.Relaunch());  // killed: the next launch reads the file
    EXPECT_EQ(eng::Prefs::GetInt("piggyBank", -1), 0);
    const std::vector<PendingReward> waiting = PendingRewards::List();
    if (collected) {
        EXPECT_EQ(eng::Prefs::GetInt("coin"), 1100);
        EXPECT_TRUE(waiting.empty());
    } else {
        EXPECT_EQ(eng::Prefs::GetInt("coin"), 100);
        ASSERT_EQ(waiting.size(), 1u);
        ASSERT_EQ(waiting[0].items.size(), 1u);
        EXPECT_EQ(waiting[0].items[0].countItem, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(PopupUpOrCollected, PiggyBankKilled, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "Collected" : "RewardPopupUp");
                         });

}  // namespace
