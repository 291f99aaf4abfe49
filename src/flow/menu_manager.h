// MenuManager: the controller of the menu scene: its buttons and their entrance, the level
// label, the hidden mode, and the popups it opens (settings, coin shop, rating, level list,
// star chest).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "meta/menu_screen.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class TBUIButton;
class Menu_CoinGroup;
class ShopPopup2;
class SettingPopup;
class RatePopup;
class LevelPopup;
class RewardPopup;
class ChestPopup;

/// The popups and the menu's widgets call it through MenuScreen.
class MenuManager : public eng::Component, public MenuScreen {
  public:
    /// The live menu controller; set when created, never cleared.
    static eng::Ref<MenuManager> instance;

    /// Menu buttons; btnChest carries the StarChestButton, btnParty the hidden mode and is
    /// never shown.
    eng::Ref<TBUIButton> btnSetting, btnShop, btnPlay, btnParty, btnLevel, btnChest;
    /// The skin shop's button: comes in with the chest.
    eng::Ref<TBUIButton> btnSkin;
    /// The level editor's button (between the chest and the skin shop's button): comes in with
    /// the chest.
    eng::Ref<TBUIButton> btnCreate;
    /// Current level label ("Level:{0}").
    eng::Ref<eng::Text> txtLevel;
    /// Coin display with its add-coins button.
    eng::Ref<Menu_CoinGroup> coinGroup;
    eng::Ref<eng::Image> logo;
    /// Full-screen input blocker.
    eng::Ref<eng::GameObject> lockGroup;
    /// Presses of btnParty so far.
    int countHack = 0;

    eng::Ref<ShopPopup2> shopPopup;
    eng::Ref<SettingPopup> settingPopup;
    eng::Ref<RatePopup> ratePopup;
    eng::Ref<LevelPopup> levelPopup;
    eng::Ref<RewardPopup> rewardPopup;
    eng::Ref<ChestPopup> chestPopup;

    /// Presses of btnParty that switch the hidden mode on.
    static constexpr int kHackPresses = 10;
    // Entrance, seconds of game time from the menu's start.
    static constexpr float kShowSettingAt = 0.1f;  ///< sound, btnSetting, coinGroup
    static constexpr float kShowShopAt = 0.3f;     ///< btnShop, btnChest, btnSkin
    static constexpr float kShowLogoAt = 0.45f;
    static constexpr float kShowLevelAt = 0.5f;
    static constexpr float kShowPlayAt = 0.75f;
    static constexpr float kIdleAt = 1.0f;  ///< chest idle animation, logo bob
    /// The logo's bob: anchored y offset (canvas units) and seconds each way.
    static constexpr float kLogoBob = -30;
    static constexpr float kLogoBobSeconds = 1;

    void Awake() override;
    /// Binds the buttons, writes the level label, hides everything and runs the entrance.
    void Start() override;

    void TouchSetting();
    void TouchShop();
    /// Hide-view sound, input blocked, asynchronous load of "Play".
    void TouchPlay();
    /// The hidden mode: the tenth press switches Config::isHackMode on.
    void TouchParty();
    void TouchLevel();
    /// Hide-view sound, input blocked, asynchronous load of the level editor ("Editor").
    void TouchCreate();

    void OpenSettingPopup();
    void OpenShopCoin() override;
    /// The rating entry (called by the settings popup once it has hidden).
    void OpenRatePopup() override;
    void OpenChestPopup(bool isFullStar) override;
    /// Plays `levelSelect` instead of the current level.
    void SelectLevel(int levelSelect);
    /// Reloads the active scene by its name.
    void TouchResetScene();
    /// Nothing to do in the menu.
    void SetRewardPpopup_Finished() override {}
};
