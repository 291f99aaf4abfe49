// The lucky wheel on the play screen: the sectors laid out afresh at each opening, the
// entrance, the coin and video spins, the draw's sector mapping and the turn onto it with its
// ticks, the prize handed to the reward popup, and the closing.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "meta/held_back_videos.h"
#include "meta/result_popup_fixture.h"
#include "meta/reward_popup.h"
#include "meta/shop_popup2.h"
#include "meta/spin_countdown.h"
#include "meta/spin_item.h"
#include "meta/spin_popup.h"
#include "meta/store_on_disk.h"
#include "state/pending_rewards.h"
#include "tamber/random_extension.h"

namespace {

using Entry = std::tuple<int, int>;  // (shopItemType, countItem)

// An entry becomes a tuple that EXPECT_EQ can compare and the sets can order. Two sectors with the
// same item and amount give equal keys, so full tables are compared as multisets, where duplicates
// still count.
Entry Key(const ConfigItemShopData& d) {
    return {int(d.shopItemType), d.countItem};
}

class SpinPopupTest : public ResultPopupFixture {
  protected:
    /// Level 6 played with `coins`; the wheel opened from its button and fully in.
    SpinPopup* Open(int coins = 0) {
        GamePlayManager* gpm = StartLevel(6);
        Config::SetCoin(coins);
        Press(gpm->btnWatchVideo);
        SpinPopup* spin = SpinPopup::instance.get();
        EXPECT_NE(spin, nullptr);
        EXPECT_TRUE(WaitUntilIn(spin->btnClose, 3));
        return spin;
    }
    /// The entries on the wheel's labels, sector 0 first (absent sectors skipped).
    static std::vector<ConfigItemShopData> Labels(SpinPopup* spin) {
        std::vector<ConfigItemShopData> out;
        for (const auto& anchor : spin->listItemsPos)
            for (eng::Transform* child : anchor->children())
                if (SpinItem* item = child->gameObject()->GetComponent<SpinItem>())
                    out.push_back(item->configItemShopData);
        return out;
    }
    static float WheelAngle(SpinPopup* spin) {
        return SpinPopup::WheelDegrees(spin->spinObj->transform()->localEulerZ());
    }
    /// Runs frames until the turn is over (and a frame more for the prize).
    void FinishSpin(SpinPopup* spin) {
        ASSERT_TRUE(StepUntil([&] { return !spin->isSpin; }, SpinPopup::kSpinSeconds + 0.5));
    }
    /// Closes the wheel and opens it again from its button with `table` as its eight entries
    /// (none, and no weights either: as when assets/tables/spin.json is refused).
    void ReopenWithTable(SpinPopup* spin, const std::vector<ConfigItemShopData>& table) {
        spin->listDatas = table;
        if (table.empty()) spin->listPercents.clear();
        spin->TouchClose();
        ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
        Press(GamePlayManager::instance->btnWatchVideo);
        ASSERT_TRUE(WaitUntilIn(spin->btnClose, 3));
    }
    static std::vector<ConfigItemShopData> Every(Config::SHOPITEM kind, int count) {
        return std::vector<ConfigItemShopData>(8, ConfigItemShopData{kind, count, 0});
    }
    /// Collects the prize on offer once and waits for the reward popup to go.
    void CollectPrize() {
        RewardPopup* reward = RewardPopup::instance.get();
        ASSERT_NE(reward, nullptr);
        ASSERT_TRUE(WaitUntilIn(reward->btnClose, 2));
        Press(reward->btnClose);
        ASSERT_TRUE(StepUntil([&] { return !Shown(reward->gameObject()); }, 2));
    }
    /// Seeds the random source so that the next draw on `weights` gives `wanted`.
    static void SeedForDraw(const std::vector<float>& weights, int wanted) {
        for (uint64_t seed = 1; seed < 10000; ++seed) {
            eng::Random::InitState(seed);
            if (tamber::RandomExtension::RandomPercentage(weights) == wanted) {
                eng::Random::InitState(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << wanted;
    }
};

TEST_F(SpinPopupTest, EveryRewardSitsOnTheWheelOnceAndReopeningRearrangesThem) {
    SpinPopup* spin = Open();
    ASSERT_EQ(spin->listDatas.size(), 8u);
    std::multiset<Entry> table;
    // The table is noted once, before the reopenings, so each later layout is held against the
    // same reference.
    for (const auto& d : spin->listDatas) table.insert(Key(d));

    std::set<std::vector<Entry>> orders;
    // Pass 0 checks the opening made by Open(); the other three close the wheel, wait until it is
    // hidden, and press the button again.
    for (int opening = 0; opening < 4; ++opening) {
        if (opening > 0) {
            spin->TouchClose();
            ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
            EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
            Press(GamePlayManager::instance->btnWatchVideo);
            ASSERT_TRUE(WaitUntilIn(spin->btnClose, 3));
        }
        const std::vector<ConfigItemShopData> labels = Labels(spin);
        ASSERT_EQ(labels.size(), 8u) << "one label per sector, the previous ones gone";
        std::multiset<Entry> shown;
        std::vector<Entry> order;
        for (size_t i = 0; i < labels.size(); ++i) {
            shown.insert(Key(labels[i]));
            order.push_back(Key(labels[i]));
            // Label i and listSpinDatas[i] have to agree, because the prize is taken from
            // listSpinDatas by sector index while the player sees the label.
            EXPECT_EQ(Key(labels[i]), Key(spin->listSpinDatas[i])) << "sector " << i;
        }
        EXPECT_EQ(shown, table);
        orders.insert(order);
        // The label reads its amount.
        SpinItem* first =
            spin->listItemsPos[0]->children().back()->gameObject()->GetComponent<SpinItem>();
        EXPECT_EQ(first->txtCountItem->text,
                  "+" + std::to_string(spin->listSpinDatas[0].countItem));
    }
    // Only two different orders among the four are asked for, since shuffled layouts may repeat by
    // chance.
    EXPECT_GT(orders.size(), 1u) << "four openings all in the same order";
}

TEST_F(SpinPopupTest, EntranceShowsPanelSectorsThenButtons) {
    GamePlayManager* gpm = StartLevel(6);
    // The result is dropped on purpose: plays before this point must not count among the eight
    // expected below.
    Played("winstarPop");
    gpm->TouchWatchVideo();
    SpinPopup* spin = SpinPopup::instance.get();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    // This flag belongs to the level manager and stands from the wheel's opening to its closing.
    // The popup's own isSpin is true only while the wheel turns.
    EXPECT_TRUE(GameLevelManager::instance->isSpin);
    EXPECT_EQ(Played("sfx_popup"), 1);
    auto t = Watch({{"panel", [&] { return Shown(spin->popup); }},
                    {"sector0", [&] { return Shown(spin->listItemsPos[0]->gameObject()); }},
                    {"sector7", [&] { return Shown(spin->listItemsPos[7]->gameObject()); }},
                    {"video", [&] { return Shown(spin->btnWatchAds); }},
                    {"coin", [&] { return Shown(spin->btnCoin); }},
                    {"close", [&] { return Shown(spin->btnClose); }}},
                   2.3);
    // All six parts have to appear within the 2.3 s watched before their times are looked up by
    // name.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(Played("winstarPop"), 8);
    // Sectors follow each other 0.1 s apart: sector 0 at 0.5 s, then seven steps to sector 7 at
    // 1.2 s.
    const std::pair<const char*, double> expected[] = {{"panel", 0.1},   {"sector0", 0.5},
                                                       {"sector7", 1.2}, {"video", 1.5},
                                                       {"coin", 1.7},    {"close", 2.0}};
    for (const auto& [name, at] : expected) EXPECT_NEAR(t[name], at, kFrameSlack) << name;
    auto* label =
        spin->btnWatchAds->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Free");
}

// The price is 150, so the cases are exactly enough (150 leaves 0), one more (151 leaves 1) and
// plenty (1000 leaves 850). The coins go at the press, before the wheel stops.
TEST_F(SpinPopupTest, CoinSpinTakesThePriceWhenThePlayerHasIt) {
    SpinPopup* spin = Open(150);
    Press(spin->btnCoin);
    EXPECT_TRUE(spin->isSpin);
    EXPECT_EQ(Config::currCoin, 0);
    EXPECT_EQ(Config::GetCoin(), 0);
    FinishSpin(spin);
    struct Case {
        int coins, left;
    } more[] = {{151, 1}, {1000, 850}};
    for (const Case& c : more) {
        Config::SetCoin(c.coins);
        // The reward popup of the previous spin is not closed in between, so the handler is called
        // directly instead of pressing the button.
        spin->TouchSpinCoin();
        EXPECT_TRUE(spin->isSpin) << c.coins;
        EXPECT_EQ(Config::GetCoin(), c.left) << c.coins;
        FinishSpin(spin);
    }
    EXPECT_FALSE(HasToast("Not enough Coin!"));
}

TEST_F(SpinPopupTest, TooFewCoinsShowTheNoticeAndTheShop) {
    // One coin below the price of 150.
    SpinPopup* spin = Open(149);
    Press(spin->btnCoin);
    EXPECT_FALSE(spin->isSpin);
    EXPECT_EQ(Config::GetCoin(), 149);
    EXPECT_TRUE(HasToast("Not enough Coin!"));
    EXPECT_TRUE(Shown(ShopPopup2::instance)) << "the coin shop opens over the wheel";
    EXPECT_TRUE(Shown(spin->gameObject()));
    // A refused spin must not leave the lock up, or the wheel would stay blocked with no turn to
    // end it.
    EXPECT_FALSE(Shown(spin->lockGroup));
}

TEST_F(SpinPopupTest, EachWeightBelongsToTheNextSectorAndTheWheelStopsOnIt) {
    // Eight spins at 150 take 1200 coins, so the price never stops the loop.
    SpinPopup* spin = Open(10000);
    // Weight i alone: draws i + 1, sector (i + 1) mod 8.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        std::vector<float> weights(8, 0.0f);
        // With a single non-zero weight the draw is certain and needs no seed. For i = 2 it gives
        // 3, which is sector 3 at 135 degrees; for i = 7 it gives 8, which wraps to sector 0.
        weights[size_t(i)] = 100;
        spin->listPercents = weights;
        // Each pass starts where the last one stopped, several turns below zero, hence the
        // reduction to one turn when the distance is worked out below.
        const float before = spin->spinObj->transform()->localEulerZ();
        spin->TouchSpinCoin();
        const int sector = (i + 1) % 8;
        // The result is fixed at the press; the turn only shows it.
        EXPECT_EQ(spin->indexResult, sector);
        EXPECT_TRUE(Shown(spin->lockGroup));
        Step(2.5);
        EXPECT_TRUE(spin->isSpin) << "the turn lasts 5 s";
        FinishSpin(spin);
        EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
        EXPECT_NEAR(WheelAngle(spin), 45.0f * float(sector), 0.01f);
        // Turned the negative way, several times: the default rotation mode brings the target
        // five turns below the sector's angle to within one turn of where the wheel was.
        const float turned =
            spin->spinObj->transform()->localEulerZ() - SpinPopup::WheelDegrees(before);
        // More than three full turns (1080 degrees) and at most five (1800).
        EXPECT_LT(turned, -1080.0f);
        EXPECT_GE(turned, -1800.0f);
        EXPECT_FALSE(Shown(spin->lockGroup));
        RewardPopup* reward = RewardPopup::instance.get();
        ASSERT_NE(reward, nullptr);
        // One prize per spin: the entries of earlier passes must not pile up in the popup.
        ASSERT_EQ(reward->listDatas.size(), 1u);
        EXPECT_EQ(Key(reward->listDatas[0]), Key(spin->listSpinDatas[size_t(sector)]));
        EXPECT_TRUE(reward->isShowCollectx2);
    }
}

TEST_F(SpinPopupTest, TheHeavyLastWeightStopsTheWheelOnSectorZero) {
    SpinPopup* spin = Open(1000);
    // The weights add up to 100, with 30 on the last. Draws count from 1, so that last weight is
    // draw 8, and 8 mod 8 is sector 0.
    spin->listPercents = {10, 10, 10, 10, 10, 10, 10, 30};
    SeedForDraw(spin->listPercents, 8);
    spin->TouchSpinCoin();
    EXPECT_EQ(spin->indexResult, 0);
    FinishSpin(spin);
    EXPECT_NEAR(WheelAngle(spin), 0.0f, 0.01f);
    EXPECT_EQ(Key(RewardPopup::instance->listDatas[0]), Key(spin->listSpinDatas[0]));
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "indexResult0"), 1);
}

TEST_F(SpinPopupTest, APrizeCollectedTwiceLeavesTheWheelsAmountAsItWas) {
    SpinPopup* spin = Open(1000);
    // A wheel of two shuffles in every sector.
    ReopenWithTable(spin, Every(Config::SHOPITEM::SHUFFLE, 2));

    const int before = Count(Config::ITEMHELP_TYPE::SHUFFLE);
    Press(spin->btnCoin);
    FinishSpin(spin);
    RewardPopup* reward = RewardPopup::instance.get();
    ASSERT_NE(reward, nullptr);
    Step(1.2);
    reward->TouchWatchAds();  // channel NONE: the video completes inside the request
    Step(1.0);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), before + 4);
    // The wheel is still open: play (and the star bar) waits until it closes.
    EXPECT_FALSE(Shown(reward->gameObject()));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP) << "the wheel keeps the screen";
    EXPECT_TRUE(Shown(spin->gameObject())) << "the wheel stays for another spin";
    for (const auto& d : spin->listSpinDatas) EXPECT_EQ(d.countItem, 2);
    for (const auto& anchor : spin->listItemsPos)
        EXPECT_EQ(
            anchor->children().back()->gameObject()->GetComponent<SpinItem>()->txtCountItem->text,
            "+2");
    Press(spin->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

TEST_F(SpinPopupTest, OneTickForEachSectorBoundaryTheWheelCrossesInAFrame) {
    SpinPopup* spin = Open(1000);
    // Clears the count, so that only the ticks of this turn are compared.
    Played("spin");
    spin->TouchSpinCoin();
    int crossings = 0, previous = int(std::floor(WheelAngle(spin) / 45));
    float travelled = 0, last = spin->spinObj->transform()->localEulerZ();
    while (spin->isSpin) {
        // Frames run one at a time so that the sector is compared after each of them, as the ticks
        // are expected to follow it.
        runner.Frames(1);
        Collect();
        const float z = spin->spinObj->transform()->localEulerZ();
        // Summed from the raw angle, where passing a full turn causes no jump; the absolute value
        // makes the direction irrelevant.
        travelled += std::fabs(z - last);
        last = z;
        const int k = int(std::floor(WheelAngle(spin) / 45));
        // A frame that passes several boundaries still counts once, so crossings is the number of
        // frames that ended in another sector.
        if (k != previous) ++crossings;
        previous = k;
    }
    const int ticks = Played("spin");
    EXPECT_EQ(ticks, crossings);
    // Slow at both ends, faster than a sector per frame in the middle: every sector passed
    // ticks at most once, and most of them tick.
    EXPECT_LE(ticks, int(travelled / 45) + 1);
    // For 1755 degrees travelled, 39 sectors pass: at most 40 ticks and at least 19.
    EXPECT_GE(ticks, int(travelled / 45) / 2);
    EXPECT_GT(travelled, 1080.0f);
}

TEST_F(SpinPopupTest, VideoSpinsRecordNoSpinAndStayOfferedAfterEachOne) {
    SpinPopup* spin = Open(0);
    EXPECT_TRUE(spin->btnWatchAds->Interactable());
    for (int round = 0; round < 2; ++round) {
        const int coins = Config::currCoin;
        Press(spin->btnWatchAds);  // channel NONE: the video completes inside the request
        EXPECT_TRUE(spin->isSpin);
        EXPECT_EQ(Config::currCoin, coins) << "a video spin costs no coins";
        FinishSpin(spin);
        EXPECT_EQ(LogExact(eng::LogLevel::Log, "SpinPopup TouchWatchAdsTouchWatchAds:SUCCESS"),
                  round + 1);
        // Each spin is a video watched: the stamp stays and the button is offered again.
        EXPECT_FALSE(eng::Prefs::HasKey(Config::SPIN_LASTTIME));
        EXPECT_TRUE(Config::CheckSpinAvaiable());
        EXPECT_TRUE(spin->btnWatchAds->Interactable()) << "round " << round;
        CollectPrize();
    }
}

TEST_F(SpinPopupTest, FailedVideoSpinsNothingAndTheButtonWaitsForTheNextSpin) {
    MakeVideosFail();
    SpinPopup* spin = Open(500);
    Press(spin->btnWatchAds);
    // The lock goes up with the request and comes down when the video has failed.
    ASSERT_TRUE(StepUntil([&] { return !Shown(spin->lockGroup); }, 5));
    EXPECT_FALSE(spin->isSpin);
    EXPECT_EQ(Config::currCoin, 500);
    EXPECT_TRUE(Config::CheckSpinAvaiable());
    // The free spin is still there, as checked above, yet the button stays off until a spin has
    // been completed.
    EXPECT_FALSE(spin->btnWatchAds->Interactable());

    // Reopening keeps it waiting; a completed coin spin frees it.
    spin->TouchClose();
    ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
    Press(GamePlayManager::instance->btnWatchVideo);
    ASSERT_TRUE(WaitUntilIn(spin->btnClose, 3));
    EXPECT_FALSE(spin->btnWatchAds->Interactable());
    Press(spin->btnCoin);
    FinishSpin(spin);
    // It comes back because the day's free spin was never used; after a free spin the same button
    // stays off.
    EXPECT_TRUE(spin->btnWatchAds->Interactable());
}

TEST_F(SpinPopupTest, AWheelWithoutItsTableNeitherSpinsNorCharges) {
    SpinPopup* spin = Open(500);
    ReopenWithTable(spin, {});
    EXPECT_TRUE(Labels(spin).empty());
    Press(spin->btnCoin);
    EXPECT_FALSE(spin->isSpin);
    EXPECT_EQ(Config::GetCoin(), 500);
    EXPECT_GE(LogCount(eng::LogLevel::Error, "no table of eight sectors"), 1);
    // Nor does it take a video for a spin it cannot make.
    Press(spin->btnWatchAds);
    EXPECT_FALSE(spin->isSpin);
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "SpinPopup TouchWatchAds"), 0) << "no video asked";
    EXPECT_FALSE(Shown(spin->lockGroup));
    EXPECT_TRUE(PendingRewards::List().empty());
    Press(spin->btnClose);
    ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
}

TEST_F(SpinPopupTest, ClosingHandsThePlayScreenBack) {
    SpinPopup* spin = Open();
    Press(spin->btnClose);
    // The lock covers the closing animation, until the popup is hidden.
    EXPECT_TRUE(Shown(spin->lockGroup));
    ASSERT_TRUE(StepUntil([&] { return !Shown(spin->gameObject()); }, 2));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_FALSE(GameLevelManager::instance->isSpin);
}

// A paid spin's prize is the player's from the draw: the price and the prize are in one save,
// so a program killed while the wheel turns still grants it, once.
class SpinKilled : public SpinPopupTest, public ::testing::WithParamInterface<bool> {
  protected:
    StoreOnDisk store{"spin_killed"};
};

TEST_P(SpinKilled, ThePriceAndThePrizeLandTogether) {
    ASSERT_TRUE(store.opened());
    const bool byVideo = GetParam();
    SpinPopup* spin = Open(1000);
    // A wheel of three undos in every sector.
    ReopenWithTable(spin, Every(Config::SHOPITEM::UNDO, 3));
    const int undos = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO);
    Press(byVideo ? spin->btnWatchAds : spin->btnCoin);
    ASSERT_TRUE(spin->isSpin);
    Step(2.0);                      // the wheel turns
    ASSERT_TRUE(store.Relaunch());  // killed: the next launch reads the file
    EXPECT_EQ(eng::Prefs::GetInt("coin"), byVideo ? 1000 : 850);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), undos);
    const std::vector<PendingReward> waiting = PendingRewards::List();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].source, "spin");
    ASSERT_EQ(waiting[0].items.size(), 1u);
    EXPECT_EQ(waiting[0].items[0].shopItemType, Config::SHOPITEM::UNDO);
    EXPECT_EQ(waiting[0].items[0].countItem, 3);
}

INSTANTIATE_TEST_SUITE_P(CoinOrVideo, SpinKilled, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Video" : "Coins");
});

TEST_F(SpinPopupTest, ThePrizeCollectedThroughTheRewardPopupIsGrantedOnce) {
    SpinPopup* spin = Open(1000);
    ReopenWithTable(spin, Every(Config::SHOPITEM::COIN, 40));
    Press(spin->btnCoin);
    FinishSpin(spin);
    ASSERT_TRUE(PendingRewards::IsPending(spin->pendingRewardId));
    CollectPrize();
    EXPECT_EQ(Config::GetCoin(), 1000 - 150 + 40);
    EXPECT_FALSE(PendingRewards::IsPending(spin->pendingRewardId));
    RewardPopup::instance->TouchClose();
    EXPECT_EQ(Config::GetCoin(), 890);
}

// A held-back video answers nothing: the wheel is the player's again, video button included.
TEST_F(SpinPopupTest, AHeldBackVideoSpinHandsTheWheelBack) {
    HeldBackVideos heldBack("spin");
    SpinPopup* spin = Open(0);
    Press(spin->btnWatchAds);
    ASSERT_TRUE(StepUntil([] { return HasToast("No Video Available!"); }, 1));
    EXPECT_FALSE(spin->isSpin);
    EXPECT_FALSE(Shown(spin->lockGroup));
    EXPECT_TRUE(spin->btnWatchAds->Interactable());
    EXPECT_TRUE(PendingRewards::List().empty());
    Step(0.5);
    Press(spin->btnWatchAds);  // shown this time
    ASSERT_TRUE(StepUntil([&] { return spin->isSpin; }, 5));
}

}  // namespace
