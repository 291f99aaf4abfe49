// The star chest on the menu: the button's progress within the chest's range, the press that
// empties it and opens the chest popup, the rewards drawn, the popup's timed entrance, and the
// video that pays them (or the close that forfeits them).
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "ads/sdk_standin.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/chest_popup.h"
#include "meta/held_back_videos.h"
#include "meta/notification_popup.h"
#include "meta/reward_item.h"
#include "meta/star_chest_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/menu_fixture.h"

namespace {

class ChestTest : public MenuFixture {
  protected:
    /// The menu with `stars` stored in the chest, its entrance played.
    MenuManager* MenuWithChest(int stars) {
        eng::Prefs::SetInt("chest_countStar", stars);
        return BootToMenuShown();
    }
    static StarChestButton* ChestButton(MenuManager* menu) {
        return menu->btnChest->gameObject()->GetComponent<StarChestButton>();
    }
    /// Presses the full chest and lets the popup's entrance play to the end.
    ChestPopup* OpenFullChest() {
        MenuManager* menu = MenuWithChest(15);
        Press(menu->btnChest);
        ChestPopup* chest = menu->chestPopup.get();
        EXPECT_TRUE(StepUntil([&] { return Shown(chest->btnClose); }, 7.5));
        Step(0.5);  // the close button's entrance
        return chest;
    }
    /// Rewarded videos fail: a channel that shows them, over the simulated SDK failing every
    /// show. Call before the game boots.
    void MakeVideosFail() {
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(SdkMode::Sim, 1.0, 7);
    }

    /// A click through the platform's pointer (two frames), without waiting for the press.
    template <class T>
    void TapButton(const eng::Ref<T>& button) {
        ASSERT_TRUE(button);
        runner.Tap(eng::EventSystem::ScreenCenter(button->gameObject()));
        Collect();
    }

    template <class T>
    static bool Shown(const eng::Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

    /// The labels under the popup's reward row, in order (those still standing).
    static std::vector<RewardItem*> Labels(const eng::Ref<eng::Transform>& content) {
        std::vector<RewardItem*> out;
        for (eng::Transform* child : content->children())
            if (auto* item = child->gameObject()->GetComponent<RewardItem>())
                if (!child->gameObject()->IsDestroyPending()) out.push_back(item);
        return out;
    }

    struct Stock {
        int coins, undo, suggest, shuffle;
        bool operator==(const Stock&) const = default;
    };
    static Stock Now() {
        return {Config::GetCoin(), Count(Config::ITEMHELP_TYPE::UNDO),
                Count(Config::ITEMHELP_TYPE::SUGGEST), Count(Config::ITEMHELP_TYPE::SHUFFLE)};
    }
    static Stock Plus(Stock s, const std::vector<ConfigItemShopData>& entries) {
        for (const ConfigItemShopData& e : entries) {
            if (e.shopItemType == Config::SHOPITEM::COIN) s.coins += e.countItem;
            if (e.shopItemType == Config::SHOPITEM::UNDO) s.undo += e.countItem;
            if (e.shopItemType == Config::SHOPITEM::SUGGEST) s.suggest += e.countItem;
            if (e.shopItemType == Config::SHOPITEM::SHUFFLE) s.shuffle += e.countItem;
        }
        return s;
    }
};

// ---- The button ------------------------------------------------------------------------------

struct StoredCase {
    int stored;
    const char* label;
    bool pressable;
};
class ChestButtonRange : public ChestTest, public ::testing::WithParamInterface<StoredCase> {};

// The label, the fill and the press follow the stored stars, read inside 0 … 15 whatever the
// store holds.
TEST_P(ChestButtonRange, ShowsTheStoredStarsWithinTheChestsRange) {
    const StoredCase c = GetParam();
    MenuManager* menu = MenuWithChest(c.stored);
    StarChestButton* chest = ChestButton(menu);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->txtChest->text, c.label);
    const int shown = std::clamp(c.stored, 0, 15);
    EXPECT_NEAR(chest->imgChest->fillAmount(), float(shown) / 15, 1e-4);
    EXPECT_EQ(menu->btnChest->Interactable(), c.pressable);
    // Only a full chest pulses.
    const float scale0 = menu->btnChest->transform()->localScale().x;
    Step(0.15);
    EXPECT_EQ(menu->btnChest->transform()->localScale().x != scale0, c.pressable);

    Press(menu->btnChest);
    EXPECT_EQ(Shown(menu->chestPopup), c.pressable);
    EXPECT_EQ(Config::GetChestCountStar(), c.pressable ? 0 : shown);
}

INSTANTIATE_TEST_SUITE_P(Stored, ChestButtonRange,
                         ::testing::Values(StoredCase{-3, "0/15", false},
                                           StoredCase{0, "0/15", false},
                                           StoredCase{14, "14/15", false},
                                           StoredCase{15, "15/15", true},
                                           StoredCase{40, "15/15", true}),
                         [](const auto& info) {
                             const int n = info.param.stored;
                             return (n < 0 ? "Minus" : "") + std::to_string(n < 0 ? -n : n);
                         });

// Pressing the full chest shows 0/15 with an empty bar at once, stops the pulse, and the chest
// stays empty in the store: the next menu shows 0/15 too.
TEST_F(ChestTest, PressingTheFullChestEmptiesItAtOnceAndOpensThePopup) {
    MenuManager* menu = MenuWithChest(15);
    StarChestButton* button = ChestButton(menu);
    Press(menu->btnChest);
    EXPECT_EQ(button->txtChest->text, "0/15");
    EXPECT_EQ(FindInScene("txtChestOutline")->GetComponent<eng::Text>()->text, "0/15");
    EXPECT_EQ(button->imgChest->fillAmount(), 0);
    EXPECT_FALSE(menu->btnChest->Interactable());
    EXPECT_EQ(menu->btnChest->transform()->localScale().x, 1);
    EXPECT_EQ(Config::GetChestCountStar(), 0);
    EXPECT_EQ(eng::Prefs::GetInt("chest_countStar", -1), 0);
    EXPECT_TRUE(Shown(menu->chestPopup));
    EXPECT_FALSE(menu->chestPopup->listDatas.empty());

    eng::Ref<MenuManager> old = menu;
    menu->TouchResetScene();
    ASSERT_TRUE(StepUntil([&] { return !old && MenuManager::instance; }));
    Step(kEntrance);
    EXPECT_EQ(ChestButton(MenuManager::instance.get())->txtChest->text, "0/15");
}

// ---- The draw --------------------------------------------------------------------------------

// Every chest offers 50–99 coins first, then each helper at most once, in the order undo,
// suggest, shuffle, each 1 (a full chest's hint 1 or 2, and always there); all at price 0.
// Over many chests every coin amount from 50 to 99 turns up, and each helper both shows and
// stays away.
TEST_F(ChestTest, RewardsAreCoinsAndEachHelperAtMostOnceWithAHintInAFullChest) {
    MenuManager* menu = BootToMenuShown();
    ChestPopup* chest = menu->chestPopup.get();
    eng::Random::InitState(1234);
    for (bool full : {true, false}) {
        std::set<int> coins;
        std::map<Config::SHOPITEM, std::set<int>> helpers;
        std::map<Config::SHOPITEM, int> absent;
        const int draws = 600;
        for (int i = 0; i < draws; ++i) {
            chest->OpenChestPopup(full);
            const std::vector<ConfigItemShopData>& list = chest->listDatas;
            ASSERT_FALSE(list.empty());
            ASSERT_EQ(list[0].shopItemType, Config::SHOPITEM::COIN);
            coins.insert(list[0].countItem);
            int last = 0;
            for (size_t k = 1; k < list.size(); ++k) {
                const int kind = int(list[k].shopItemType);
                ASSERT_GT(kind, last) << "helpers in order, each once";
                last = kind;
                helpers[list[k].shopItemType].insert(list[k].countItem);
            }
            for (auto kind :
                 {Config::SHOPITEM::UNDO, Config::SHOPITEM::SUGGEST, Config::SHOPITEM::SHUFFLE})
                if (std::none_of(list.begin(), list.end(), [&](const ConfigItemShopData& e) {
                        return e.shopItemType == kind;
                    }))
                    ++absent[kind];
            for (const ConfigItemShopData& e : list) ASSERT_EQ(e.price, 0);
            if (i % 50 == 0) runner.Frames(1);  // let the labels of earlier openings go
        }
        EXPECT_EQ(*coins.begin(), 50) << full;
        EXPECT_EQ(*coins.rbegin(), 99) << full;
        EXPECT_EQ(coins.size(), 50u) << full;
        EXPECT_EQ(helpers[Config::SHOPITEM::UNDO], std::set<int>{1}) << full;
        EXPECT_EQ(helpers[Config::SHOPITEM::SHUFFLE], std::set<int>{1}) << full;
        EXPECT_GT(absent[Config::SHOPITEM::UNDO], 0) << full;
        EXPECT_GT(absent[Config::SHOPITEM::SHUFFLE], 0) << full;
        if (full) {
            EXPECT_EQ(helpers[Config::SHOPITEM::SUGGEST], (std::set<int>{1, 2}));
            EXPECT_EQ(absent[Config::SHOPITEM::SUGGEST], 0);
        } else {
            EXPECT_EQ(helpers[Config::SHOPITEM::SUGGEST], std::set<int>{1});
            EXPECT_GT(absent[Config::SHOPITEM::SUGGEST], 0);
        }
    }
}

// A second chest in the same menu offers its own draw only, with one label per reward.
TEST_F(ChestTest, EachOpeningShowsOneLabelPerRewardOfItsOwnDraw) {
    MenuManager* menu = BootToMenuShown();
    ChestPopup* chest = menu->chestPopup.get();
    for (int opening = 0; opening < 2; ++opening) {
        chest->OpenChestPopup(true);
        runner.Frames(1);
        const std::vector<RewardItem*> labels = Labels(chest->contentReward);
        ASSERT_EQ(labels.size(), chest->listDatas.size());
        // One draw: its coins first and only there, then each helper at most once, in order.
        ASSERT_FALSE(chest->listDatas.empty());
        EXPECT_EQ(chest->listDatas[0].shopItemType, Config::SHOPITEM::COIN);
        for (size_t i = 1; i < chest->listDatas.size(); ++i)
            EXPECT_GT(int(chest->listDatas[i].shopItemType),
                      int(chest->listDatas[i - 1].shopItemType))
                << opening;
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->configItemShopData.shopItemType, chest->listDatas[i].shopItemType);
            EXPECT_EQ(labels[i]->txtCountItem->text,
                      "+" + std::to_string(chest->listDatas[i].countItem));
        }
        Step(0.2);
    }
}

// ---- The entrance ----------------------------------------------------------------------------

// The closed chest flies from (390, −173) at a third of its size to (0, −338) in 0.3 s and
// shakes; the panel comes at 2.6 s, the chest bursts open at 2.7 s, the rewards pop at 3.1 s,
// the video button at 3.5 s and the close button at 6.5 s.
TEST_F(ChestTest, ClosedChestFliesInShakesAndBurstsOpenBeforeTheButtons) {
    MenuManager* menu = MenuWithChest(15);
    ChestPopup* chest = menu->chestPopup.get();
    SoundManager::TakePlayedNames();
    chest->OpenChestPopup(true);
    ASSERT_TRUE(Shown(chest->objChest2));
    EXPECT_EQ(chest->objChest2->rectTransform()->anchoredPosition.x, 390);
    EXPECT_EQ(chest->objChest2->rectTransform()->anchoredPosition.y, -173);
    EXPECT_NEAR(chest->objChest2->transform()->localScale().x, 0.35f, 1e-5);
    EXPECT_EQ(chest->objChest->transform()->localScale().x, 0);
    EXPECT_EQ(chest->objLight->transform()->localScale().x, 0);
    EXPECT_FALSE(Shown(chest->popup));
    EXPECT_FALSE(Shown(chest->btnWatchAds));
    EXPECT_FALSE(Shown(chest->btnClose));
    EXPECT_FALSE(Shown(chest->lockGroup));
    std::vector<std::string> sounds = SoundManager::TakePlayedNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_popup"), 1);

    std::map<std::string, double> at;
    std::map<std::string, std::function<bool()>> when = {
        {"landed",
         [&] {
             const eng::Vec2 p = chest->objChest2->rectTransform()->anchoredPosition;
             return p.x == 0 && p.y == -338 && chest->objChest2->transform()->localScale().x == 1;
         }},
        {"panel", [&] { return Shown(chest->popup); }},
        {"opened", [&] { return !Shown(chest->objChest2); }},
        {"fx", [&] { return chest->fx1->countPlay == 1 && chest->fx2->countPlay == 1; }},
        {"chest", [&] { return chest->objChest->transform()->localScale().x > 0; }},
        {"rewards",
         [&] {
             const auto labels = Labels(chest->contentReward);
             return !labels.empty() && std::all_of(labels.begin(), labels.end(), [](RewardItem* l) {
                 return l->gameObject()->activeSelf();
             });
         }},
        {"fx3", [&] { return chest->fx3->countPlay == 1; }},
        {"watch", [&] { return Shown(chest->btnWatchAds); }},
        {"close", [&] { return Shown(chest->btnClose); }},
    };
    int pops = 0;
    const double t0 = eng::Time::timeAsDouble();
    while (eng::Time::timeAsDouble() - t0 < 6.7) {
        runner.Frames(1);
        const double t = eng::Time::timeAsDouble() - t0;
        for (const auto& [name, holds] : when)
            if (!at.count(name) && holds()) at[name] = t;
        for (const std::string& s : SoundManager::TakePlayedNames())
            if (s == "phaogiay") {
                ++pops;
                at.emplace("sound", t);
            }
    }
    const double slack = runner.frameSeconds() + 1e-6;
    const std::pair<const char*, double> expected[] = {
        {"landed", 0.3}, {"panel", 2.6},   {"opened", 2.7}, {"fx", 2.7},    {"sound", 2.7},
        {"chest", 2.7},  {"rewards", 3.1}, {"fx3", 3.1},    {"watch", 3.5}, {"close", 6.5}};
    for (const auto& [name, seconds] : expected) {
        ASSERT_TRUE(at.count(name)) << name;
        EXPECT_GE(at[name], seconds - slack) << name;
        EXPECT_LE(at[name], seconds + slack) << name;
    }
    EXPECT_EQ(pops, 1);
    EXPECT_FALSE(Shown(chest->lockGroup));
    EXPECT_TRUE(chest->btnWatchAds->Interactable());
}

// ---- Taking or leaving the chest ---------------------------------------------------------------

// The video pays every reward once, in full, and the popup hides and closes.
TEST_F(ChestTest, WatchedVideoGrantsEveryRewardOnceAndCloses) {
    ChestPopup* chest = OpenFullChest();
    const Stock before = Now();
    const std::vector<ConfigItemShopData> rewards = chest->listDatas;
    SoundManager::TakePlayedNames();
    TapButton(chest->btnWatchAds);
    TapButton(chest->btnWatchAds);  // a second tap during the press
    Step(0.4);
    EXPECT_EQ(Now(), Plus(before, rewards));
    EXPECT_EQ(Config::currCoin, Plus(before, rewards).coins);
    const std::vector<std::string> sounds = SoundManager::TakePlayedNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "blockCash"), 1);
    EXPECT_TRUE(Shown(chest->lockGroup));
    ASSERT_TRUE(StepUntil([&] { return !chest->gameObject()->activeSelf(); }, 2));
    EXPECT_FALSE(chest->fx1->gameObject()->activeSelf());
    EXPECT_FALSE(chest->fx3->gameObject()->activeSelf());
    EXPECT_EQ(Now(), Plus(before, rewards));
}

// Closing without the video pays nothing, and the chest stays spent.
TEST_F(ChestTest, ClosingForfeitsTheChest) {
    ChestPopup* chest = OpenFullChest();
    const Stock before = Now();
    Press(chest->btnClose);
    EXPECT_TRUE(Shown(chest->lockGroup));
    ASSERT_TRUE(StepUntil([&] { return !chest->gameObject()->activeSelf(); }, 2));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Config::GetChestCountStar(), 0);
}

// A failed video unlocks the popup and pays nothing; the rewards stay on offer and a later
// video can still take them.
TEST_F(ChestTest, FailedVideoLeavesTheRewardsOnOffer) {
    MakeVideosFail();
    ChestPopup* chest = OpenFullChest();
    const Stock before = Now();
    TapButton(chest->btnWatchAds);
    Step(0.32);
    EXPECT_TRUE(Shown(chest->lockGroup));  // waiting for the video
    ASSERT_TRUE(StepUntil([&] { return !Shown(chest->lockGroup); }, 3));
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(Shown(chest->popup));
    EXPECT_TRUE(chest->btnWatchAds->Interactable());
    EXPECT_FALSE(chest->isCollected);
}

// A video the ad layer holds back answers nothing: the popup unlocks and says so, the rewards
// stay on offer, and the next press (shown) takes them.
TEST_F(ChestTest, AHeldBackVideoUnlocksThePopupAndSaysSo) {
    HeldBackVideos heldBack("chest");
    ChestPopup* chest = OpenFullChest();
    const Stock before = Now();
    const std::vector<ConfigItemShopData> rewards = chest->listDatas;
    Press(chest->btnWatchAds);
    EXPECT_FALSE(Shown(chest->lockGroup));
    EXPECT_TRUE(Shown(chest->popup));
    EXPECT_EQ(Now(), before);
    bool toast = false;
    for (ItemNotification* item :
         FindInScene("NotificationPopup")->GetComponentsInChildren<ItemNotification>())
        toast = toast || item->txtContent->text == "No Video Available!";
    EXPECT_TRUE(toast);

    Step(1.0);
    Press(chest->btnWatchAds);
    ASSERT_TRUE(StepUntil([&] { return chest->isCollected; }, 5));
    EXPECT_EQ(Now(), Plus(before, rewards));
}

}  // namespace
