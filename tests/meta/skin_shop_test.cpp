// The skin shop on the menu: its button, the entrance, the cards' states, choosing a skin (a
// price is a threshold: no coins are taken), the notice for a skin out of reach, and the skin
// in use on the backgrounds and on the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/skin_btn.h"
#include "meta/skin_get_skin.h"
#include "meta/skin_shop2.h"
#include "meta/store_on_disk.h"
#include "meta/tb_ui_view.h"
#include "scenes/menu_fixture.h"
#include "state/user_skin.h"

namespace {

// Works the skin shop on a booted menu with taps and checks the outcome in three places: the texts
// and sprites of the cards, the locks and choices kept by UserSkin, and the sprite paths of the
// backgrounds and tiles. Coins are stored before the boot, then the shop is opened and a card is
// tapped by its id. One tap on a card applies to all three skin types listed here, which is why
// the tests loop over them.
constexpr SkinType kTypes[] = {SkinType::MAIN_BG, SkinType::GAME_BG, SkinType::CARD};

class SkinShop : public MenuFixture {
  protected:
    /// The menu with `coins`, the skin shop opened through its button, its entrance played.
    Shop2* OpenShop(int coins) {
        // Has to come before the boot, so that the game starts with this balance.
        eng::Prefs::SetInt("coin", coins);
        BootToMenuShown();
        eng::GameObject* button = FindInScene("btnSkin");
        EXPECT_NE(button, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
        // value, hence the separate exit.
        if (!button) return nullptr;
        Press(eng::Ref<TBUIButton>(button->GetComponent<TBUIButton>()));
        // Long enough for the panel, the close button and the release of the lock, so callers can
        // tap cards at once.
        Step(0.6);
        eng::GameObject* shop = FindInScene("Shop2");
        return shop ? shop->GetComponent<Shop2>() : nullptr;
    }
    static SkinBtn* Card(int id) {
        eng::GameObject* go = FindInScene("SkinBtn_" + std::to_string(id));
        return go ? go->GetComponent<SkinBtn>() : nullptr;
    }
    /// A tap on a skin's card through the platform's pointer.
    void TapCard(int id) {
        SkinBtn* card = Card(id);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_NE(card, nullptr) << id;
        runner.Tap(eng::EventSystem::ScreenCenter(card->gameObject()));
        Collect();
    }
    /// What a card says: "IN USE", "USE", or its price.
    static std::string Says(int id) {
        SkinBtn* card = Card(id);
        if (!card) return "(no card)";
        const bool use = card->use && card->use->gameObject()->activeSelf();
        const bool price = card->price && card->price->gameObject()->activeSelf();
        // A card shows exactly one of the two texts. Any other state returns a phrase that no test
        // expects, so the comparison fails and prints it.
        if (use == price) return "(both or neither)";
        return use ? card->use->text : "price " + card->price->text;
    }
    static std::string SpriteOf(const char* object) {
        eng::GameObject* go = FindInScene(object);
        auto* sr = go ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
        // A missing object, renderer or sprite gives "(none)", which makes the comparison fail
        // readably instead of crashing.
        return sr && sr->sprite ? sr->sprite->path : "(none)";
    }
};

TEST_F(SkinShop, OpensFromTheMenuWithEveryCardInItsState) {
    Shop2* shop = OpenShop(100);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->gameObject()->activeInHierarchy());
    EXPECT_TRUE(shop->popup->IsVisible());
    EXPECT_TRUE(shop->btnClose->activeInHierarchy());
    EXPECT_FALSE(shop->lockGroup->activeSelf());
    ASSERT_EQ(shop->skinList.size(), 6u);
    EXPECT_EQ(Says(0), "IN USE");
    EXPECT_FALSE(Card(0)->btn->GetComponent<eng::Button>()->interactable());
    // The index into btnType follows the card's state: 0 for owned but not in use, 1 for in use, 2
    // for still locked behind a price.
    EXPECT_EQ(Card(0)->btn->sprite, Card(0)->btnType[1]);
    for (int id = 1; id < 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Says(id), "price " + std::to_string(UserSkin::GetPrice(SkinType::CARD, id)));
        EXPECT_EQ(Card(id)->btn->sprite, Card(id)->btnType[2]);
        // A locked card still takes taps, since a tap is what unlocks it or brings up the notice.
        EXPECT_TRUE(Card(id)->btn->GetComponent<eng::Button>()->interactable());
    }
}

TEST_F(SkinShop, EntersLockedThenPanelThenCloseButton) {
    eng::Prefs::SetInt("coin", 100);
    BootToMenuShown();
    Shop2* shop = FindInScene("Shop2")->GetComponent<Shop2>();
    ASSERT_NE(shop, nullptr);
    // Empties the list of played sounds, so the count below covers the opening alone.
    SoundManager::TakePlayedNames();
    // Taps directly instead of calling OpenShop, which would step past the entrance measured here.
    runner.Tap(eng::EventSystem::ScreenCenter(FindInScene("btnSkin")));
    ASSERT_TRUE(StepUntil([&] { return shop->gameObject()->activeSelf(); }, 1));
    EXPECT_TRUE(shop->lockGroup->activeSelf());
    const std::vector<std::string> sounds = SoundManager::TakePlayedNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_popup"), 1);
    // Seconds of game time from the opening to the panel, the close button and the unlock.
    double panel = -1, close = -1, unlocked = -1;
    const double t0 = eng::Time::timeAsDouble();
    // Samples before advancing, so the state at time 0 counts too. Each time is recorded once, on
    // the first frame that shows the change; one that never comes stays at -1 and fails the checks
    // below.
    for (int i = 0; i < 90; ++i) {
        const double t = eng::Time::timeAsDouble() - t0;
        if (panel < 0 && shop->popup->gameObject()->activeSelf()) panel = t;
        if (close < 0 && shop->btnClose->activeSelf()) close = t;
        if (unlocked < 0 && !shop->lockGroup->activeSelf()) unlocked = t;
        runner.Frames(1);
    }
    // Allows one and a half frames at 60 per second, because a change is noticed only on a frame
    // boundary.
    EXPECT_NEAR(panel, Shop2::kShowStepSeconds, 1.5 / 60);
    EXPECT_NEAR(close, 2 * Shop2::kShowStepSeconds, 1.5 / 60);
    EXPECT_GT(unlocked, panel) << "the lock stays until the panel has shown";
    EXPECT_TRUE(shop->popup->IsVisible());
}

TEST_F(SkinShop, HoldingThePriceUnlocksAndUsesTheSkinWithoutTakingCoins) {
    // Pins the price that the balances in these tests are built around: 500 is enough for skin 1,
    // 299 is one coin short.
    ASSERT_EQ(UserSkin::GetPrice(SkinType::CARD, 1), 300);
    ASSERT_NE(OpenShop(500), nullptr);
    TapCard(1);
    EXPECT_EQ(Config::currCoin, 500);
    EXPECT_EQ(Config::GetCoin(), 500);
    // The tap was on a single card, yet the background of the menu, that of the play screen and
    // the tiles must all switch.
    for (SkinType type : kTypes) {
        SCOPED_TRACE(int(type));
        EXPECT_FALSE(UserSkin::GetLock(type, 1));
        EXPECT_EQ(UserSkin::GetUse(type), 1);
    }
    EXPECT_EQ(Says(1), "IN USE");
    EXPECT_EQ(Says(0), "USE");
    EXPECT_EQ(Card(0)->btn->sprite, Card(0)->btnType[0]);
    EXPECT_EQ(SpriteOf("bg"), "Skin/1/bg/background");
    EXPECT_FALSE(FindInScene("Toast")->activeSelf());

    // Back to an owned skin: only the mark moves.
    TapCard(0);
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    // "USE" and not a price: skin 1 stays unlocked after another skin is chosen.
    EXPECT_EQ(Says(1), "USE");
    EXPECT_EQ(Says(0), "IN USE");
    EXPECT_EQ(SpriteOf("bg"), "Skin/0/bg/background");
    EXPECT_EQ(Config::currCoin, 500);
}

// Holding exactly the price is enough (one coin less is the notice, below), and the coins
// stay where they were.
TEST_F(SkinShop, HoldingExactlyThePriceUnlocksTheSkin) {
    ASSERT_EQ(UserSkin::GetPrice(SkinType::CARD, 1), 300);
    Shop2* shop = OpenShop(300);
    ASSERT_NE(shop, nullptr);
    TapCard(1);
    EXPECT_FALSE(shop->Toast->activeSelf());
    for (SkinType type : kTypes) {
        SCOPED_TRACE(int(type));
        EXPECT_FALSE(UserSkin::GetLock(type, 1));
        EXPECT_EQ(UserSkin::GetUse(type), 1);
    }
    EXPECT_EQ(Says(1), "IN USE");
    EXPECT_EQ(Config::currCoin, 300);
    EXPECT_EQ(Config::GetCoin(), 300);
}

TEST_F(SkinShop, ShortOfThePriceShowsTheNoticeForThreeSecondsAndChangesNothing) {
    Shop2* shop = OpenShop(299);
    ASSERT_NE(shop, nullptr);
    TapCard(1);
    EXPECT_TRUE(shop->Toast->activeInHierarchy());
    EXPECT_TRUE(UserSkin::GetLock(SkinType::CARD, 1));
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_EQ(Says(1), "price 300");
    EXPECT_EQ(Config::currCoin, 299);

    // Tapping again while it shows does not restart its timer.
    Step(2);
    TapCard(1);
    // 2 s and 1.05 s make 3.05 s since the first tap, just past the notice's three seconds. Had
    // the second tap restarted the timer, the notice would still be up.
    Step(1.05);
    EXPECT_FALSE(shop->Toast->activeSelf());
}

TEST_F(SkinShop, ClosesThroughItsPanel) {
    Shop2* shop = OpenShop(100);
    ASSERT_NE(shop, nullptr);
    Press(eng::Ref<TBUIButton>(shop->btnClose->GetComponent<TBUIButton>()));
    // The shop object goes inactive only after its panel has hidden, so this waits instead of
    // checking at once.
    EXPECT_TRUE(StepUntil([&] { return !shop->gameObject()->activeSelf(); }, 2));
    // And it opens again, refreshed.
    Press(eng::Ref<TBUIButton>(FindInScene("btnSkin")->GetComponent<TBUIButton>()));
    Step(0.6);
    EXPECT_TRUE(shop->popup->IsVisible());
    EXPECT_EQ(Says(0), "IN USE");
}

TEST_F(SkinShop, SkinFourOnTheMenuThePlayScreenAndTheTiles) {
    ASSERT_NE(OpenShop(5000), nullptr);
    TapCard(4);
    EXPECT_EQ(SpriteOf("bg"), "Skin/4/bg/background");
    EXPECT_EQ(GetSkin::BackgroundPath(4), "Skin/4/bg/background");

    // The choice was made on the menu, so the play scene has to pick it up from the shared skin
    // state as it loads.
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 5));
    EXPECT_EQ(SpriteOf("bg"), "Skin/4/bg/background");
    const std::vector<ItemTile*> tiles = TouchableTiles();
    // Without this an empty list would skip the loop and pass with no tile checked.
    ASSERT_FALSE(tiles.empty());
    for (ItemTile* t : tiles) {
        ASSERT_NE(t->icon->sprite, nullptr);
        // The file name is the number of the tile's item type: type 7 under skin 4 reads
        // "Skin/4/fruits/7".
        EXPECT_EQ(t->icon->sprite->path,
                  "Skin/4/fruits/" + std::to_string(int(t->itemData->itemType)));
    }
}

TEST_F(SkinShop, TheChosenSkinSurvivesARestart) {
    ASSERT_NE(OpenShop(1000), nullptr);
    TapCard(3);
    ASSERT_EQ(UserSkin::GetUse(SkinType::CARD), 3);
    // A new start reads the table and the store again.
    UserSkin::ResetForTests();
    eng::SceneManager::LoadScene("Menu");
    // The reset dropped the skin state, so the checks wait until the reloaded menu has created it
    // again.
    ASSERT_TRUE(StepUntil([] { return UserSkin::HasInstance(); }, 2));
    Step(0.2);
    EXPECT_EQ(SpriteOf("bg"), "Skin/3/bg/background");
    for (SkinType type : kTypes) EXPECT_EQ(UserSkin::GetUse(type), 3);
    // The unlock has to be stored as well as the choice, or the skin would be in use yet locked
    // after a restart.
    EXPECT_FALSE(UserSkin::GetLock(SkinType::CARD, 3));
}

// The store on a folder: what a program killed right after the unlock (nothing else saved)
// finds at its next start.
class SkinShopOnDisk : public SkinShop {
  protected:
    StoreOnDisk store{"skin_shop_on_disk"};
};

TEST_F(SkinShopOnDisk, AnUnlockedSkinIsOnDiskAtOnce) {
    ASSERT_TRUE(store.opened());
    ASSERT_NE(OpenShop(1000), nullptr);
    TapCard(3);
    ASSERT_EQ(UserSkin::GetUse(SkinType::CARD), 3);

    ASSERT_TRUE(store.Relaunch());  // killed: closed without a save
    EXPECT_EQ(eng::Prefs::GetInt("coin", -1), 1000);
    UserSkin::ResetForTests();  // the next start reads the table and the store again
    for (SkinType type : kTypes) {
        SCOPED_TRACE(int(type));
        EXPECT_FALSE(UserSkin::GetLock(type, 3));
        EXPECT_EQ(UserSkin::GetUse(type), 3);
        EXPECT_TRUE(UserSkin::GetLock(type, 1)) << "only the chosen skin";
    }
}

}  // namespace
