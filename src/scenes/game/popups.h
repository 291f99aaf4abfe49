// The builders of the game's popups, each returning the popup's component on its root object
// (named by its class; inactive until the popup opens). The menu and the play scene place
// them; the files that build them are named for the popups they hold.
#pragma once

#include <string>

#include "state/config.h"

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
class GamePlayManager;
class WinPopup2;
class LosePopup2;
class PausePopup2;
class ShopPopup2;
class FreeItemPopup;
class BuyItemPopup;
class RatePopup;
class SettingPopup;
class LevelPopup;
class SpinPopup;
class CountDownTimeGroup;
class PiggyBankPopup;
class ChestPopup;
class RewardPopup;
class PiggyBank_CoinGroup;
class Shop2;
class TBUIButton;
class QuitConfirm;
enum class SkinType;

namespace game_scenes {

// result_popups.cpp: the play screen's win, lose and pause popups.
WinPopup2* CreateWinPopup(eng::Transform* parent);
LosePopup2* CreateLosePopup(eng::Transform* parent);
PausePopup2* CreatePausePopup(eng::Transform* parent);

// shop_popups.cpp: the coin shop, the single-helper popups and the toast layer.
ShopPopup2* CreateShopPopup(eng::Transform* parent);
FreeItemPopup* CreateFreeItemPopup(eng::Transform* parent);
BuyItemPopup* CreateBuyItemPopup(eng::Transform* parent);
/// The layer the toasts appear in ("NotificationPopup"); place it above every popup.
eng::GameObject* CreateNotificationLayer(eng::Transform* parent);
/// Makes a helper button's "+" badge (shown when the helper is used up) a button that offers
/// one more of that helper (ItemShopHelperOffer).
void AddHelperOfferButton(eng::Text* add, Config::ITEMHELP_TYPE type);

// menu_popups.cpp: the rating popup (menu and play screen), the menu's settings popup and
// level list.
RatePopup* CreateRatePopup(eng::Transform* parent);
SettingPopup* CreateSettingPopup(eng::Transform* parent);
LevelPopup* CreateLevelPopup(eng::Transform* parent);

// spin_popup_scene.cpp: the lucky spin, and the countdown to the next free spin on the play
// screen's wheel button (inactive until the button shows it).
SpinPopup* CreateSpinPopup(eng::Transform* parent);
CountDownTimeGroup* CreateSpinCountDown(eng::Transform* button);
// piggy_popup_scene.cpp: the piggy bank.
PiggyBankPopup* CreatePiggyBankPopup(eng::Transform* parent);
/// The play screen's bank label "PiggyBank_CoinGroup" under the wheel button: the piggy with
/// the bank's coins, a button bound to the controller's TouchPiggyBank.
PiggyBank_CoinGroup* CreatePiggyBankCoinGroup(eng::Transform* hud);
// skin_shop_popups.cpp: the skin shop "Shop2", the menu's button that opens it, and the
// backgrounds that show the skin in use.
Shop2* CreateSkinShop(eng::Transform* parent);
TBUIButton* CreateSkinShopButton(eng::Transform* hud, Shop2* shop);
/// Names the world background "bg" and has it show the `type` skin in use (GetSkin).
void CreateSkinnedBackground(eng::GameObject* background, SkinType type);
// chest_popups.cpp: the star chest and the reward popup.
ChestPopup* CreateChestPopup(eng::Transform* parent);
RewardPopup* CreateRewardPopup(eng::Transform* parent);
// quit_confirm_popup.cpp: the question the back key asks before the program ends.
/// The order of the canvas it is built in: above every other canvas, the ad layer's too.
inline constexpr int kQuitConfirmOrder = 32000;
QuitConfirm* CreateQuitConfirm(eng::Transform* parent);
/// The back key's answer where the program can end itself: the current scene's confirmation
/// (built in its own canvas the first time) opens, or closes when it is up.
void ToggleQuitConfirm();
// playtest_scenes.cpp: in a playtest, the play screen builds the level held in memory (test
// mode, flow/playtest.h) and shows "Edit" in the wheel's corner; nothing otherwise.
void AddPlaytest(GamePlayManager* gpm);

}  // namespace game_scenes
