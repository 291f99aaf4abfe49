// The reward popup on the play screen: its timed entrance with one label per entry, collecting
// once (exactly once, whatever is tapped), collecting twice through a video with the caller's
// entries left as they were, a failed video, and the return to play.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "meta/held_back_videos.h"
#include "meta/result_popup_fixture.h"
#include "meta/reward_item.h"
#include "meta/reward_popup.h"
#include "meta/spin_item.h"
#include "meta/spin_popup.h"
#include "meta/tb_ui_view.h"

namespace {

ConfigItemShopData Entry(Config::SHOPITEM kind, int count) {
    ConfigItemShopData e;
    e.shopItemType = kind;
    e.countItem = count;
    return e;
}

class RewardPopupTest : public ResultPopupFixture {
  protected:
    /// Level 6 playing with 100 coins; the popup opened through the play screen with
    /// `entries`, its collect button in.
    RewardPopup* OpenWith(const std::vector<ConfigItemShopData>& entries) {
        GamePlayManager* gpm = StartLevel(6);
        Config::SetCoin(100);
        gpm->OpenRewardPopup(entries, true);
        RewardPopup* popup = gpm->rewardPopup.get();
        EXPECT_TRUE(WaitUntilIn(popup->btnClose, 2));
        return popup;
    }
    static eng::Ref<TBUIButton> TwiceButton(RewardPopup* popup) {
        eng::Transform* t = popup->popup->transform()->Find("btnWatchAds");
        return t ? t->gameObject()->GetComponent<TBUIButton>() : nullptr;
    }
    static std::vector<RewardItem*> Labels(RewardPopup* popup) {
        std::vector<RewardItem*> out;
        for (eng::Transform* child : popup->contentReward->children())
            if (auto* item = child->gameObject()->GetComponent<RewardItem>())
                if (!child->gameObject()->IsDestroyPending()) out.push_back(item);
        return out;
    }
    /// Runs frames until the popup has hidden and closed.
    void WaitClosed(RewardPopup* popup) {
        EXPECT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }, 2));
    }
};

// Sound at once; the panel at 0.1 s; the light grows from 0.2 s; at 0.6 s the labels pop, one
// "winstarPop" each; the collect button at 1.0 s. An entry of an unknown kind gets no label.
TEST_F(RewardPopupTest, EntranceShowsPanelLightLabelsThenTheCollectButton) {
    GamePlayManager* gpm = StartLevel(6);
    RewardPopup* popup = gpm->rewardPopup.get();
    ASSERT_EQ(RewardPopup::instance, popup);
    SoundManager::TakePlayedNames();
    gpm->OpenRewardPopup({Entry(Config::SHOPITEM::COIN, 80), Entry(Config::SHOPITEM(9), 5),
                          Entry(Config::SHOPITEM::SUGGEST, 2)},
                         false);
    EXPECT_EQ(Played("reward"), 1);
    EXPECT_FALSE(popup->isShowCollectx2);
    EXPECT_FALSE(Shown(popup->popup));
    EXPECT_FALSE(Shown(popup->btnClose));
    EXPECT_EQ(popup->objLight->transform()->localScale().x, 0);

    auto labelsIn = [&] {
        const auto labels = Labels(popup);
        return !labels.empty() && std::all_of(labels.begin(), labels.end(), [](RewardItem* l) {
            return l->gameObject()->activeSelf();
        });
    };
    int pops = 0;
    auto t = Watch({{"panel", [&] { return Shown(popup->popup); }},
                    {"light", [&] { return popup->objLight->transform()->localScale().x > 0; }},
                    {"labels",
                     [&] {
                         pops += Played("winstarPop");
                         return labelsIn();
                     }},
                    {"close", [&] { return Shown(popup->btnClose); }}},
                   1.3);
    const std::pair<const char*, double> expected[] = {
        {"panel", 0.1}, {"light", 0.2}, {"labels", 0.6}, {"close", 1.0}};
    for (const auto& [name, seconds] : expected) {
        ASSERT_TRUE(t.count(name)) << name;
        EXPECT_NEAR(t[name], seconds, kFrameSlack) << name;
    }
    EXPECT_EQ(pops, 2);
    const std::vector<RewardItem*> labels = Labels(popup);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->txtCountItem->text, "+80");
    EXPECT_EQ(labels[1]->txtCountItem->text, "+2");
    EXPECT_EQ(labels[1]->configItemShopData.shopItemType, Config::SHOPITEM::SUGGEST);
    EXPECT_NEAR(popup->objLight->transform()->localScale().x, 1, 1e-4);
    EXPECT_NE(popup->objLight->transform()->localEulerZ(), 0);  // turning
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
}

// Whatever the player taps and how often, one opening pays once: taps on collect in quick
// succession, collect then the video, the video then collect.
struct TapCase {
    const char* name;
    std::vector<bool> twice;  // per tap: the video button (true) or collect (false)
    int times;                // how many times the entries are paid
};
class RewardPopupTaps : public RewardPopupTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RewardPopupTaps, GrantsOnceAndOnlyOncePerOpening) {
    const TapCase& c = GetParam();
    RewardPopup* popup =
        OpenWith({Entry(Config::SHOPITEM::COIN, 30), Entry(Config::SHOPITEM::UNDO, 2)});
    const int undo = Count(Config::ITEMHELP_TYPE::UNDO);
    Played("blockCash");
    for (bool twice : c.twice) {
        if (twice)
            TapButton(TwiceButton(popup));
        else
            TapButton(popup->btnClose);
        Step(0.1);
    }
    Step(0.5);
    // More taps once the collect has gone through, while the panel hides.
    TapButton(popup->btnClose);
    TapButton(TwiceButton(popup));
    WaitClosed(popup);
    EXPECT_EQ(Config::GetCoin(), 100 + 30 * c.times);
    EXPECT_EQ(Config::currCoin, 100 + 30 * c.times);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), undo + 2 * c.times);
    EXPECT_EQ(GamePlayManager::instance->txtUndoCount->text, std::to_string(undo + 2 * c.times));
    EXPECT_EQ(Played("blockCash"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

INSTANTIATE_TEST_SUITE_P(Taps, RewardPopupTaps,
                         ::testing::Values(TapCase{"CollectTwice", {false, false}, 1},
                                           TapCase{"CollectThenVideo", {false, true}, 1},
                                           TapCase{"VideoThenCollect", {true, false}, 2},
                                           TapCase{"VideoTwice", {true, true}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wheel's prize of 2 shuffles collected twice grants 4, while the wheel's entry (the same
// record the caller holds), the popup's entry and its label keep "+2".
TEST_F(RewardPopupTest, CollectTwiceGrantsDoubleAndKeepsTheEntriesAmount) {
    const std::vector<ConfigItemShopData> sector = {Entry(Config::SHOPITEM::SHUFFLE, 2)};
    RewardPopup* popup = OpenWith(sector);
    const int shuffles = Count(Config::ITEMHELP_TYPE::SHUFFLE);
    Press(TwiceButton(popup));
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), shuffles + 4);
    EXPECT_EQ(GamePlayManager::instance->txtShuffleCount->text, std::to_string(shuffles + 4));
    EXPECT_EQ(sector[0].countItem, 2);
    ASSERT_EQ(popup->listDatas.size(), 1u);
    EXPECT_EQ(popup->listDatas[0].countItem, 2);
    ASSERT_EQ(Labels(popup).size(), 1u);
    EXPECT_EQ(Labels(popup)[0]->txtCountItem->text, "+2");
    WaitClosed(popup);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);

    // Opened again with the same entry: 2 on offer, 2 collected once.
    GamePlayManager::instance->OpenRewardPopup(sector, true);
    ASSERT_TRUE(WaitUntilIn(popup->btnClose, 2));
    EXPECT_EQ(Labels(popup)[0]->txtCountItem->text, "+2");
    Press(popup->btnClose);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), shuffles + 6);
}

// The same through the wheel: a wheel of 2-shuffle prizes spun for coins hands its sector to
// the popup; collecting twice grants 4, and every sector of the wheel still reads "+2".
TEST_F(RewardPopupTest, WheelPrizeOfTwoShufflesCollectedTwiceGrantsFour) {
    GamePlayManager* gpm = StartLevel(6);
    Config::SetCoin(1000);
    SpinPopup* spin = gpm->spinPopup.get();
    ASSERT_NE(spin, nullptr);
    spin->listDatas.assign(8, Entry(Config::SHOPITEM::SHUFFLE, 2));
    Press(gpm->btnWatchVideo);
    ASSERT_TRUE(WaitUntilIn(spin->btnCoin, 3));
    const int shuffles = Count(Config::ITEMHELP_TYPE::SHUFFLE);
    Press(spin->btnCoin);
    ASSERT_TRUE(StepUntil([&] { return !spin->isSpin; }, SpinPopup::kSpinSeconds + 0.5));
    RewardPopup* popup = gpm->rewardPopup.get();
    ASSERT_TRUE(WaitUntilIn(popup->btnClose, 2));
    ASSERT_EQ(Labels(popup).size(), 1u);
    EXPECT_EQ(Labels(popup)[0]->txtCountItem->text, "+2");

    Press(TwiceButton(popup));
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), shuffles + 4);
    WaitClosed(popup);
    EXPECT_EQ(spin->listSpinDatas[size_t(spin->indexResult)].countItem, 2);
    int sectors = 0;
    for (const auto& anchor : spin->listItemsPos)
        for (eng::Transform* child : anchor->children())
            if (SpinItem* item = child->gameObject()->GetComponent<SpinItem>()) {
                ++sectors;
                EXPECT_EQ(item->txtCountItem->text, "+2");
                EXPECT_EQ(item->configItemShopData.countItem, 2);
            }
    EXPECT_EQ(sectors, 8);
    EXPECT_TRUE(Shown(spin->gameObject())) << "back on the wheel for another spin";
}

// A failed video takes the lock away and pays nothing; collecting once still works after it.
TEST_F(RewardPopupTest, FailedVideoLeavesTheOfferOpen) {
    MakeVideosFail();
    RewardPopup* popup = OpenWith({Entry(Config::SHOPITEM::COIN, 40)});
    TapButton(TwiceButton(popup));
    Step(0.32);
    EXPECT_TRUE(Shown(popup->lockGroup));  // waiting for the video
    ASSERT_TRUE(StepUntil([&] { return !Shown(popup->lockGroup); }, 3));
    EXPECT_EQ(Config::GetCoin(), 100);
    EXPECT_TRUE(Shown(popup->popup));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);

    Press(popup->btnClose);
    WaitClosed(popup);
    EXPECT_EQ(Config::GetCoin(), 140);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

// A held-back video answers nothing: the offer is the player's again, with a notice.
TEST_F(RewardPopupTest, AHeldBackVideoUnlocksTheOfferAndSaysSo) {
    HeldBackVideos heldBack("reward");
    RewardPopup* popup = OpenWith({Entry(Config::SHOPITEM::COIN, 40)});
    TapButton(TwiceButton(popup));
    ASSERT_TRUE(StepUntil([] { return HasToast("No Video Available!"); }, 1));
    EXPECT_FALSE(Shown(popup->lockGroup));
    EXPECT_TRUE(Shown(popup->popup));
    EXPECT_EQ(Config::GetCoin(), 100);
    Step(0.5);
    Press(popup->btnClose);
    WaitClosed(popup);
    EXPECT_EQ(Config::GetCoin(), 140);
}

}  // namespace
