// The menu scene: its label, the entrance and its timings, the logo's bob, the hidden mode, the
// coin display and its way to the coin shop.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "ads/qvr_tools.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/save_trouble_notice.h"
#include "meta/chest_popup.h"
#include "meta/coin_group.h"
#include "meta/item_shop.h"
#include "meta/menu_coin_group.h"
#include "meta/notification_popup.h"
#include "meta/shop_popup2.h"
#include "meta/star_chest_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/menu_fixture.h"
#include "state/pending_rewards.h"

namespace {

// Exercises the menu from its first frame to the scenes and popups it leads to. Tests about
// start-up or timing begin at BootToMenu or earlier, while those that press buttons use
// BootToMenuShown, since the buttons are hidden until their turn in the entrance. Balance and
// hidden mode live in the static Config and outlast a menu, whereas the press count belongs to one
// MenuManager. Where the menu reloads itself, the tests wait for the old controller to go, as the
// scene's name stays the same.
class MenuScene : public MenuFixture {};

TEST_F(MenuScene, LabelShowsTheCurrentLevelWithoutASpace) {
    eng::Prefs::SetInt("CURR_LEVEL", 7);
    // The start-up writes the label, so there is no need to wait for the entrance.
    MenuManager* menu = BootToMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->txtLevel->text, "Level:7");
}

TEST_F(MenuScene, EntranceShowsEachElementAtItsTime) {
    BootToLoadScene();
    // Frame by frame until the menu is built (its elements hidden from then on); the next frame
    // runs its start-up, and that frame's update is the first of the entrance sequence.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }));
    EXPECT_FALSE(MenuManager::instance->btnPlay->gameObject()->activeSelf())
        << "hidden before the menu's first frame";
    runner.Frames(1);
    MenuManager* menu = MenuManager::instance.get();
    const double dt = runner.frameSeconds();
    const double start = eng::Time::timeAsDouble() - dt;  // the entrance's zero
    EXPECT_FALSE(menu->lockGroup->activeSelf());

    const std::map<std::string, eng::GameObject*> elements = {
        {"btnSetting", menu->btnSetting->gameObject()},
        {"coinGroup", menu->coinGroup->gameObject()},
        {"btnShop", menu->btnShop->gameObject()},
        {"btnChest", menu->btnChest->gameObject()},
        {"btnSkin", menu->btnSkin->gameObject()},
        {"logo", menu->logo->gameObject()},
        {"btnLevel", menu->btnLevel->gameObject()},
        {"btnPlay", menu->btnPlay->gameObject()},
        {"btnParty", menu->btnParty->gameObject()}};
    for (const auto& [name, go] : elements) EXPECT_FALSE(go->activeSelf()) << name;

    std::map<std::string, double> shownAt;
    double soundAt = -1, idleAt = -1;
    auto* chest = menu->btnChest->gameObject()->GetComponent<StarChestButton>();
    ASSERT_NE(chest, nullptr);
    SoundManager::TakePlayedNames();
    while (eng::Time::timeAsDouble() - start < 1.3) {
        runner.Frames(1);
        const double t = eng::Time::timeAsDouble() - start;
        for (const auto& [name, go] : elements)
            if (go->activeSelf() && !shownAt.count(name)) shownAt[name] = t;
        for (const auto& n : SoundManager::TakePlayedNames())
            if (n == "showView" && soundAt < 0) soundAt = t;
        if (chest->countSetAnimation > 0 && idleAt < 0) idleAt = t;
    }

    // Each shows in the frame whose update passes its time.
    auto expectAt = [&](double at, double expected, const std::string& what) {
        EXPECT_GE(at, expected - 1e-6) << what;
        EXPECT_LT(at, expected + dt + 1e-6) << what;
    };
    const std::map<std::string, double> expected = {
        {"btnSetting", 0.1}, {"coinGroup", 0.1}, {"btnShop", 0.3},  {"btnChest", 0.3},
        {"btnSkin", 0.3},    {"logo", 0.45},     {"btnLevel", 0.5}, {"btnPlay", 0.75}};
    for (const auto& [name, at] : expected) {
        ASSERT_TRUE(shownAt.count(name)) << name;
        expectAt(shownAt[name], at, name);
        EXPECT_NE(elements.at(name)->GetComponent<TBUIView>(), nullptr) << name;
    }
    expectAt(soundAt, 0.1, "showView sound");
    expectAt(idleAt, 1.0, "chest idle animation");
    EXPECT_EQ(chest->countSetAnimation, 1);
    EXPECT_FALSE(shownAt.count("btnParty")) << "the hidden mode's button is never shown";
}

TEST_F(MenuScene, LogoBobsThirtyUnitsDownAndBackEverySecond) {
    MenuManager* menu = BootToMenu();
    eng::RectTransform* rt = menu->logo->gameObject()->rectTransform();
    // Read while the bob has yet to begin, so it is the rest position the offsets are measured
    // from.
    const float y0 = rt->anchoredPosition.y;
    // The bob starts 1 s into the entrance; one frame has already run.
    Step(1.0 + 0.5 - runner.frameSeconds());
    EXPECT_NEAR(rt->anchoredPosition.y, y0 - 15, 1.0f);
    // From the entrance's zero the checks fall at 1.5, 2, 3 and 3.5 s, where the logo is 15, 30, 0
    // and 15 units down: one second each way, then over again.
    Step(0.5);
    EXPECT_NEAR(rt->anchoredPosition.y, y0 - 30, 1.0f);
    Step(1.0);
    EXPECT_NEAR(rt->anchoredPosition.y, y0, 1.0f);
    Step(0.5);
    EXPECT_NEAR(rt->anchoredPosition.y, y0 - 15, 1.0f) << "and on again";
}

// How often the button is pressed and whether the hidden mode must be on afterwards.
struct HackCase {
    int presses;
    bool hackMode;
};

// Every case launches the game anew, so its presses are counted from 0.
class MenuHiddenMode : public MenuFixture, public ::testing::WithParamInterface<HackCase> {};

// The tenth press opens every level of the list; nine leave the levels above the current one
// locked.
TEST_P(MenuHiddenMode, PressesOnThePartyButton) {
    eng::Prefs::SetInt("CURR_LEVEL", 5);
    MenuManager* menu = BootToMenuShown();
    // A player cannot reach the button: the test shows it first.
    menu->btnParty->gameObject()->SetActive(true);
    // Each Press waits out the button's animation before the next one, so no click is lost to the
    // one before.
    for (int i = 0; i < GetParam().presses; ++i) Press(menu->btnParty);
    // The count does not stop at the threshold: eleven presses give 11.
    EXPECT_EQ(menu->countHack, GetParam().presses);
    EXPECT_EQ(Config::isHackMode, GetParam().hackMode);

    OpenLevelList(menu);
    // The first level above the current 5, and so the nearest one that only the hidden mode can
    // open.
    ItemLevel* six = Cell(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->btnLevel->Interactable(), GetParam().hackMode);
    EXPECT_EQ(six->iconLock->gameObject()->activeSelf(), !GetParam().hackMode);
}

// 9 is just short of the threshold and 10 just on it; 11 shows that a further press does not
// switch the mode off again.
INSTANTIATE_TEST_SUITE_P(Presses, MenuHiddenMode,
                         ::testing::Values(HackCase{9, false}, HackCase{10, true},
                                           HackCase{11, true}));

TEST_F(MenuScene, HiddenModeOutlivesTheMenuButTheCountStartsAgain) {
    MenuManager* menu = BootToMenuShown();
    // Goes to the handler directly, so the hidden button need not be shown first.
    for (int i = 0; i < MenuManager::kHackPresses; ++i) menu->TouchParty();
    ASSERT_TRUE(Config::isHackMode);

    // The reference turns false when the old menu is destroyed. Waiting for the instance alone
    // would succeed at once, with the old menu still in place.
    eng::Ref<MenuManager> old = menu;
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([&] { return !old && MenuManager::instance; }));
    // A new controller starts at 0, so leaving the menu part-way means beginning the presses
    // again.
    EXPECT_EQ(MenuManager::instance->countHack, 0);
    EXPECT_TRUE(Config::isHackMode);
}

TEST_F(MenuScene, CoinLabelFollowsTheBalanceWithAPunch) {
    eng::Prefs::SetInt("coin", 250);
    MenuManager* menu = BootToMenuShown();
    eng::Text* label = menu->coinGroup->txtCoin.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "250");

    // Otherwise the scale read below could come from the first punch and not from the new balance.
    Step(1.0);  // the first show's punch is over
    Config::SetCoin(345);
    // No frame has run since SetCoin: the text changes inside the call, and only the punch takes
    // time.
    EXPECT_EQ(label->text, "345");
    runner.Frames(3);
    EXPECT_NE(label->transform()->localScale().x, 1.0f) << "the number punches";
    // Three punches of 0.2 s make 0.6 s; the 0.05 is a margin, and the three frames above add a
    // little more.
    Step(3 * 0.2 + 0.05);
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f) << "three punches, then still";
}

// The menu's shop shows the balance, which follows each purchase, and says when one cannot be
// afforded; the notices are drawn over the shop.
TEST_F(MenuScene, AddCoinButtonOpensTheMenuShopWithTheBalanceAndItsNotices) {
    eng::Prefs::SetInt("coin", 149);
    MenuManager* menu = BootToMenuShown();
    ShopPopup2* shop = menu->shopPopup.get();
    ASSERT_FALSE(shop->gameObject()->activeSelf());
    Press(menu->coinGroup->btnAddCoin);
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !shop->lockGroup->activeSelf(); }, 2));

    const auto groups = shop->gameObject()->GetComponentsInChildren<CoinGroup>();
    ASSERT_EQ(groups.size(), 1u);
    eng::Text* txtBalance = groups[0]->txtCoin.get();
    ASSERT_NE(txtBalance, nullptr);
    eng::Ref<TBUIButton> buyUndo3;
    for (ItemShop* item : shop->gameObject()->GetComponentsInChildren<ItemShop>())
        if (item->gameObject()->name() == "ItemShop_Undo3") buyUndo3 = item->btnBuy;
    ASSERT_TRUE(buyUndo3);
    EXPECT_EQ(txtBalance->text, "149");
    eng::GameObject* layer = FindInScene("NotificationPopup");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->transform()->parent(), shop->transform()->parent());
    EXPECT_GT(layer->transform()->GetSiblingIndex(), shop->transform()->GetSiblingIndex());
    auto toasts = [&] {
        std::vector<std::string> out;
        for (ItemNotification* item : layer->GetComponentsInChildren<ItemNotification>())
            out.push_back(item->txtContent->text);
        return out;
    };

    const int undos = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO);
    Press(buyUndo3);  // 150 coins
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Not enough Coin!"}));
    EXPECT_EQ(txtBalance->text, "149");
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), undos);

    Config::SetCoin(150);
    EXPECT_EQ(txtBalance->text, "150");
    Step(1);  // the first notice has gone
    Press(buyUndo3);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Buy Success!"}));
    EXPECT_EQ(txtBalance->text, "0");
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), undos + 3);
}

TEST_F(MenuScene, SelectLevelPlaysThatLevel) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    MenuManager* menu = BootToMenuShown();
    menu->SelectLevel(3);
    // The lock goes up within SelectLevel, before the load has finished, so no button can start
    // something else meanwhile.
    EXPECT_TRUE(menu->lockGroup->activeSelf());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }));
    runner.Frames(1);
    // 3 although 6 is stored: the chosen level takes precedence over CURR_LEVEL.
    EXPECT_EQ(GamePlayManager::instance->level, 3);
}

/// WCAG 2 contrast ratio of two opaque colours.
double Contrast(eng::Color a, eng::Color b) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](eng::Color c) {
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chest's progress reads the same on the label and on every copy of its outline, and it
// reads on the bar: over the gold fill (its top and bottom shades, ui/progress_fill_gold) and
// the bar's empty dark purple (ui/progress_frame) the letters or their outline stand out by at
// least 4.5:1, and the letters stand out from their outline.
TEST_F(MenuScene, ChestLabelReadsOverTheFillAndTheEmptyBar) {
    eng::Prefs::SetInt("chest_countStar", 8);
    MenuManager* menu = BootToMenuShown();
    ASSERT_NE(menu, nullptr);
    auto* chest = menu->btnChest->gameObject()->GetComponent<StarChestButton>();
    ASSERT_TRUE(chest && chest->txtChest);
    EXPECT_EQ(chest->txtChest->text, "8/15");
    const eng::Color letters = chest->txtChest->color;

    std::vector<eng::Text*> outline;
    eng::Transform* bar = chest->txtChest->transform()->parent();
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->GetChild(i)->gameObject()->name() == "txtChestOutline")
            outline.push_back(bar->GetChild(i)->gameObject()->GetComponent<eng::Text>());
    ASSERT_FALSE(outline.empty());

    const struct {
        const char* what;
        eng::Color color;
    } backgrounds[] = {
        {"gold fill, top", {255 / 255.f, 240 / 255.f, 120 / 255.f}},
        {"gold fill, bottom", {255 / 255.f, 180 / 255.f, 30 / 255.f}},
        {"empty bar", {90 / 255.f, 60 / 255.f, 120 / 255.f}},
        {"empty bar, upper half", {110 / 255.f, 80 / 255.f, 145 / 255.f}},
    };
    for (eng::Text* copy : outline) {
        EXPECT_EQ(copy->text, "8/15");
        EXPECT_GE(Contrast(letters, copy->color), 4.5);
        for (const auto& bg : backgrounds)
            EXPECT_GE(std::max(Contrast(letters, bg.color), Contrast(copy->color, bg.color)), 4.5)
                << bg.what;
        // Over the fill it is the outline that meets the gold.
        EXPECT_GE(Contrast(copy->color, backgrounds[0].color), 4.5);
        EXPECT_GE(Contrast(copy->color, backgrounds[1].color), 4.5);
    }
}

TEST_F(MenuScene, ChestEntryOpensTheChestPopupAndResetReloadsTheMenu) {
    MenuManager* menu = BootToMenuShown();
    menu->OpenChestPopup(true);
    EXPECT_TRUE(menu->chestPopup->gameObject()->activeSelf());
    // Opening the popup must also fill its data, not just make it visible.
    EXPECT_FALSE(menu->chestPopup->listDatas.empty());

    eng::Ref<MenuManager> old = menu;
    menu->TouchResetScene();
    // "Menu" is active before and after the reload, so only the loss of the old controller shows
    // that it took place.
    ASSERT_TRUE(StepUntil([&] { return !old && MenuManager::instance; }));
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(MenuScene, PlayScreenShowsTheCoinBalance) {
    eng::Prefs::SetInt("coin", 180);
    StartPlay();
    // Looked up by name in the active scene, which is now the play scene, so this is its own coin
    // group and not the menu's.
    eng::GameObject* group = FindInScene("coinGroup");
    ASSERT_NE(group, nullptr);
    auto* coins = group->GetComponent<CoinGroup>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->txtCoin->text, "180");
    // As in the menu, the label follows the balance within the call, with no frame needed.
    Config::SetCoin(75);
    EXPECT_EQ(coins->txtCoin->text, "75");
}

TEST_F(MenuScene, ARewardLeftWaitingByAnEarlierRunIsGrantedOnceWithANotice) {
    // What a run that was killed with a broken bank and a spin's prize on screen leaves behind.
    eng::Prefs::SetInt("coin", 40);
    eng::Prefs::SetInt("SHUFFLE", 1);
    PendingRewards::Add("piggyBank", {{Config::SHOPITEM::COIN, 1000, 0}});
    PendingRewards::Add("spin", {{Config::SHOPITEM::SHUFFLE, 2, 0}});
    BootToMenu();
    EXPECT_EQ(Config::currCoin, 1040);
    EXPECT_EQ(Config::GetCoin(), 1040);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE), 3);
    EXPECT_TRUE(PendingRewards::List().empty());
    // One notice for both, once the menu is in.
    auto toasts = [] {
        std::vector<std::string> out;
        for (ItemNotification* item :
             FindInScene("NotificationPopup")->GetComponentsInChildren<ItemNotification>())
            out.push_back(item->txtContent->text);
        return out;
    };
    ASSERT_TRUE(StepUntil([&] { return !toasts().empty(); }, kEntrance));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Reward kept for you: +1000 Coins, +2 Shuffle"}));

    // The next visit of the menu grants nothing more.
    eng::Ref<MenuManager> old = MenuManager::instance;
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([&] { return !old && MenuManager::instance; }, 2));
    Step(kEntrance);
    EXPECT_EQ(Config::GetCoin(), 1040);
}

// The menu's timed event "cc" belongs to the menu: another visit of the menu keeps it, leaving
// for the play screen cancels it before it fires.
TEST_F(MenuScene, TheMenusTimedEventIsCancelledOnLeavingTheMenu) {
    BootToMenuShown();
    QVRTools* tools = QVRTools::Get();
    ASSERT_NE(tools, nullptr);
    int fired = 0;
    QVRGlobal::ScheduleOnce(
        "cc", [&] { ++fired; }, 10, 0);
    runner.Frames(1);
    ASSERT_TRUE(tools->HasEvent("cc"));

    eng::Ref<MenuManager> old = MenuManager::instance;
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([&] { return !old && MenuManager::instance; }, 2));
    EXPECT_TRUE(tools->HasEvent("cc"));

    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play"; }, 2));
    EXPECT_FALSE(tools->HasEvent("cc"));
    Step(11);  // past its time
    EXPECT_EQ(fired, 0);
}

// A store the game cannot write this run (here something other than a file in its place): the
// first save tells the player once, with the toast; play goes on and later saves say nothing.
TEST_F(MenuScene, AStoreThatCannotSaveIsToldOncePerRun) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("menu_no_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs.sqlite");
    EXPECT_FALSE(eng::Prefs::Open(dir));
    BootToMenuShown();
    auto toasts = [] {
        int n = 0;
        for (ItemNotification* item :
             FindInScene("NotificationPopup")->GetComponentsInChildren<ItemNotification>())
            n += item->txtContent->text == SaveTroubleNotice::kText;
        return n;
    };
    EXPECT_EQ(toasts(), 0);
    Config::SetCoin(Config::currCoin + 5);
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(Config::currCoin, 105) << "the value stays in memory";
    Step(1.0);
    Config::SetCoin(Config::currCoin + 5);
    Config::SetChestCountStar(3);
    EXPECT_EQ(toasts(), 0) << "once per run";
    EXPECT_TRUE(SaveTroubleNotice::Told());
    eng::Prefs::Reset();
    fs::remove_all(dir);
}

}  // namespace
