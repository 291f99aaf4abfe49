// The "Menu" scene: camera and background; the top bar with settings, coins and shop; the logo,
// the level label, Play and the level list button; the star chest; the popups, the toast layer,
// the input lock, and the menu controller wired to all of them. Layout in canvas units of
// 1080×1920; the art comes from assets/ui.
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/banner_lift.h"
#include "flow/level_popup.h"
#include "flow/menu_manager.h"
#include "meta/chest_popup.h"
#include "meta/menu_coin_group.h"
#include "meta/rate_popup.h"
#include "meta/reward_popup.h"
#include "meta/setting_popup.h"
#include "meta/shop_popup2.h"
#include "meta/star_chest_button.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/coin_displays.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/title_art.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::At;
using game_ui::RectLayout;

namespace {

constexpr eng::Vec2 kTopLeft{0, 1}, kTopCenter{0.5f, 1}, kTopRight{1, 1};
constexpr eng::Vec2 kCenter{0.5f, 0.5f};

/// Corner buttons of the top bar: size and centre from the top corner, as on the play screen.
constexpr float kCornerButton = 140;
constexpr eng::Vec2 kCornerInset{95, -95};
/// The coin pill between them.
constexpr eng::Vec2 kCoinPill{380, 96};

/// The logo (fruit row over the title) and its centre above the screen's centre.
constexpr eng::Vec2 kLogoSize{1040, 460};
constexpr float kLogoY = 520;
/// Level label, Play and the level list button, down the middle.
constexpr float kLevelY = 130;
constexpr float kPlayY = -120;
constexpr float kLevelButtonY = -360;

/// The star chest: the chest picture over its progress bar, above the bottom-left corner.
constexpr eng::Vec2 kChestSize{230, 200};
constexpr eng::Vec2 kChestAt{190, 330};
constexpr eng::Vec2 kChestBar{220, 48};
/// The outline of the chest's "{0}/{1}": a deep brown, dark against the brightest gold.
constexpr eng::Color kChestLabelOutline{0.36f, 0.16f, 0.05f, 1};
/// The lowest edge of the bottom buttons above the safe area's bottom: the skin button's label
/// (its button above the bottom-right corner, skin_shop_popups.cpp) and the chest's bar.
constexpr float kBottomButtonsClearance = 180;
/// The level editor's button, in the middle of the bottom row.
constexpr eng::Vec2 kCreateButton{190, 190};

/// The logo: a clear image holding the fruit row and the title, so they bob together.
eng::Image* CreateLogo(eng::Transform* parent) {
    eng::Image* logo = game_ui::CreateImage("logo", parent, At(kCenter, {0, kLogoY}, kLogoSize),
                                            {0, 0, 0, 0}, false);
    game_ui::AddPopView(logo->gameObject());
    CreateFruitRow(logo->transform(), 120, 160, {1, 6, 3, 8, 5});
    game_ui::CreateOutlinedText("txtLogo", logo->transform(), At(kCenter, {0, -120}, {1040, 220}),
                                kTitle, 150, kLogo, kLogoOutline, 6);
    return logo;
}

/// The chest button "btnChest" with its StarChestButton: the chest, a bar with the fill, and
/// the "{0}/{1}" label over the bar.
TBUIButton* CreateChestButton(eng::Transform* parent) {
    TBUIButton* btn =
        game_ui::CreateButton("btnChest", parent, At({0, 0}, kChestAt, kChestSize), "ui/chest");
    btn->gameObject()->GetComponent<eng::Image>()->preserveAspect = true;
    // A chest still filling stays clearly visible: only a little darker, not see-through.
    btn->Button()->colors.disabledColor = {0.8f, 0.8f, 0.8f, 1};
    auto* chest = btn->gameObject()->AddComponent<StarChestButton>();
    chest->btnChest = btn;

    eng::Image* frame = game_ui::CreateSprite(
        "chestBar", btn->transform(), At({0.5f, 0}, {0, -10}, kChestBar), "ui/progress_frame");
    eng::Image* fill = game_ui::CreateImage("imgChest", frame->transform(),
                                            At(kCenter, {0, 0}, {kChestBar.x - 8, kChestBar.y - 8}),
                                            eng::Color::White(), false);
    fill->sprite = eng::Resources::LoadSprite("ui/progress_fill_gold");
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::OriginLeft;
    fill->SetFillAmount(0);
    chest->imgChest = fill;
    // White with a dark outline, as the wheel's amounts: it reads on the gold fill and on the
    // bar's dark empty part alike.
    chest->txtChest =
        game_ui::CreateOutlinedText("txtChest", frame->transform(), game_ui::Stretched(), "0/15",
                                    34, eng::Color::White(), kChestLabelOutline, 2);
    return btn;
}

/// "btnCreate": a round button with a plus and its label under it, as the skin shop's.
TBUIButton* CreateCreateButton(eng::Transform* parent) {
    TBUIButton* b = game_ui::CreateIconButton("btnCreate", parent,
                                              At({0.5f, 0}, {0, kChestAt.y}, kCreateButton),
                                              "ui/btn_round_green", "ui/icon_plus", 0.45f);
    game_ui::CreateShadowedText("txtCreate", b->transform(), At({0.5f, 0}, {0, -24}, {240, 60}),
                                "Create", 44, eng::Color::White(), {0, -4});
    return b;
}

}  // namespace

void BuildMenu() {
    CreateCameraAndBackground();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    // The bars stay clear of notches and rounded corners.
    eng::Transform* hud = game_ui::CreateSafeArea(root)->transform();

    auto* menu = eng::GameObject::Create("MenuManager")->AddComponent<MenuManager>();

    // ---- Top bar: settings, coins, shop --------------------------------------------------------
    const eng::Vec2 corner{kCornerButton, kCornerButton};
    menu->btnSetting =
        game_ui::CreateIconButton("btnSetting", hud, At(kTopLeft, kCornerInset, corner),
                                  "ui/btn_round_blue", "ui/icon_settings", 0.62f);
    menu->coinGroup = CreateMenuCoinGroup(hud, At(kTopCenter, {0, kCornerInset.y}, kCoinPill));
    menu->btnShop = game_ui::CreateIconButton(
        "btnShop", hud, At(kTopRight, {-kCornerInset.x, kCornerInset.y}, corner),
        "ui/btn_round_orange", "ui/icon_shop", 0.62f);
    // The hidden mode's button: never shown, under the shop button.
    menu->btnParty = game_ui::CreateIconButton(
        "btnParty", hud, At(kTopRight, {-kCornerInset.x, kCornerInset.y - 170}, {110, 110}),
        "ui/btn_round_purple", "ui/party_popper", 0.62f);

    // ---- Middle: logo, level, Play, level list ------------------------------------------------
    menu->logo = CreateLogo(hud);
    game_ui::CreateSprite("levelPanel", hud, At(kCenter, {0, kLevelY}, {460, 120}),
                          "ui/panel_inner");
    menu->txtLevel = game_ui::CreateText("txtLevel", hud, At(kCenter, {0, kLevelY}, {440, 110}),
                                         "Level:1", 64, game_ui::kTextDark);
    menu->btnPlay = game_ui::CreateButton("btnPlay", hud, At(kCenter, {0, kPlayY}, {560, 200}),
                                          "ui/btn_wide_green", "Play", 88);
    menu->btnLevel =
        game_ui::CreateLabelButton("btnLevel", hud, At(kCenter, {0, kLevelButtonY}, {460, 150}),
                                   "ui/btn_wide_blue", "Levels", 60, "ui/icon_trophy");

    // ---- Bottom: the star chest and the skin shop's button, moved up by an ad banner that
    // reaches past their lowest edge -------------------------------------------------------------
    eng::GameObject* bottom = game_ui::CreateRect("groupBottom", hud, game_ui::Stretched());
    bottom->AddComponent<BannerLift>()->clearance = kBottomButtonsClearance;
    menu->btnChest = CreateChestButton(bottom->transform());

    // ---- Popups, the toasts above them, then the input lock above everything -----------------
    menu->shopPopup = CreateShopPopup(root);
    menu->settingPopup = CreateSettingPopup(root);
    menu->ratePopup = CreateRatePopup(root);
    menu->levelPopup = CreateLevelPopup(root);
    menu->chestPopup = CreateChestPopup(root);
    menu->rewardPopup = CreateRewardPopup(root);
    // The skin shop, and its button above the bottom-right corner, across from the chest.
    menu->btnSkin = CreateSkinShopButton(bottom->transform(), CreateSkinShop(root));
    // The level editor's button, between the two, at their height.
    menu->btnCreate = CreateCreateButton(bottom->transform());
    CreateNotificationLayer(root);
    menu->lockGroup = game_ui::CreateFullScreenLayer("lockGroup", root, game_ui::kLockClear);
}

}  // namespace game_scenes
