// The piggy bank popup: the piggy in a glow, the bank's coins, a bar to the bank's limit with
// the mark it breaks from, a line on how it fills, and the break button.
#include <string>

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/game_play_manager.h"
#include "meta/back_light_rotate_effect.h"
#include "meta/piggy_bank_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"
#include "state/config.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::At;

namespace {

constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kPanelSize{900, 1140};
/// The piggy and the glow behind it, above the panel's centre.
constexpr float kPiggyY = 250;
constexpr eng::Vec2 kPiggySize{380, 326};
const eng::Color kGlow{1, 0.86f, 0.35f, 0.55f};
/// The bank's coins on a light pill.
constexpr float kCoinsY = 10;
constexpr eng::Vec2 kCoinsPill{440, 120};
/// The bar: the frame keeps the art's height (48); the fill sits 4 units inside it.
constexpr float kBarY = -120;
constexpr float kBarWidth = 700;
constexpr float kBarHeight = 48;
constexpr float kBarMargin = 4;
/// Labels under the bar.
constexpr float kBarLabelY = kBarY - 62;
/// How the bank fills, under the bar.
constexpr float kCaptionY = -290;
constexpr eng::Vec2 kBuySize{560, 160};
constexpr float kBuyY = 130;  // above the panel's lower edge

/// The play screen's bank label: the size and place of the corner buttons' second row, under
/// the wheel button (canvas units from the top-right corner).
constexpr float kLabelButton = 140;
constexpr eng::Vec2 kLabelAt{-95, -265};
/// The pill keeps the bar frame's dark track.
const eng::Color kLabelPill = eng::Color::White();

}  // namespace

PiggyBankPopup* CreatePiggyBankPopup(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("PiggyBankPopup", parent, kPanelSize, "Piggy Bank", {0, -20});
    eng::Transform* p = s.panel->transform();
    auto* piggy = s.root->AddComponent<PiggyBankPopup>();
    piggy->popup = s.panel;

    // The piggy in a slowly turning glow.
    eng::Image* glow = game_ui::CreateSprite("glow", p, At(kCenter, {0, kPiggyY}, {560, 560}),
                                             "ui/glow_rays", kGlow);
    auto* turn = glow->gameObject()->AddComponent<BackLightRotateEffect>();
    turn->view = s.panelView;
    turn->objBackLight = glow->gameObject();
    eng::Image* pig =
        game_ui::CreateSprite("picture", p, At(kCenter, {0, kPiggyY}, kPiggySize), "ui/piggy");
    pig->preserveAspect = true;

    // The bank's coins.
    eng::Transform* pill =
        game_ui::CreateSprite("coinsBG", p, At(kCenter, {0, kCoinsY}, kCoinsPill), "ui/panel_inner")
            ->transform();
    AddIcon("coin", pill, "ui/coin", 96, {-kCoinsPill.x / 2 + 62, 0});
    piggy->txtCurrBankCoin = game_ui::CreateText(
        "txtCurrBankCoin", pill, At(kCenter, {40, 4}, {300, 110}), "0", 76, game_ui::kTextDark);

    // The bar to the limit, with the mark the bank breaks from.
    game_ui::CreateSprite("progressBG", p, At(kCenter, {0, kBarY}, {kBarWidth, kBarHeight}),
                          "ui/progress_frame");
    const float fillWidth = kBarWidth - 2 * kBarMargin;
    eng::Image* fill = game_ui::CreateImage(
        "imgBankCoinProgress", p, At(kCenter, {0, kBarY}, {fillWidth, kBarHeight - 2 * kBarMargin}),
        eng::Color::White(), false);
    fill->sprite = eng::Resources::LoadSprite("ui/progress_fill_gold");
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::OriginLeft;
    fill->SetFillAmount(0);
    piggy->imgBankCoinProgress = fill;
    const float markX =
        (float(Config::PIGGYBANK_COIN_MIN) / float(Config::PIGGYBANK_COIN_MAX) - 0.5f) * fillWidth;
    game_ui::CreateImage("minMark", p, At(kCenter, {markX, kBarY}, {6, kBarHeight + 16}),
                         game_ui::kTextDark, false);
    game_ui::CreateText("txtZero", p, At(kCenter, {-fillWidth / 2, kBarLabelY}, {160, 60}), "0", 40,
                        game_ui::kTextDark);
    piggy->txtMinBankCoin =
        game_ui::CreateText("txtMinBankCoin", p, At(kCenter, {markX, kBarLabelY}, {200, 60}), "0",
                            40, game_ui::kTextDark);
    piggy->txtMaxBankCoin = game_ui::CreateText(
        "txtMaxBankCoin", p, At(kCenter, {fillWidth / 2 - 20, kBarLabelY}, {200, 60}), "0", 40,
        game_ui::kTextDark);

    game_ui::CreateText("txtInfo", p, At(kCenter, {0, kCaptionY}, {780, 130}),
                        "Every triple drops " + std::to_string(Config::ADD_PIGGYBANK_COIN) +
                            " coins in.\nBreak it from " +
                            std::to_string(Config::PIGGYBANK_COIN_MIN) + " coins!",
                        40, game_ui::kTextDark);

    piggy->btnBuy = game_ui::CreateLabelButton("btnBuy", p, At({0.5f, 0}, {0, kBuyY}, kBuySize),
                                               "ui/btn_wide_green", "Break it!", 58, "ui/coin");
    piggy->btnClose = game_ui::CreateCloseButton(p);
    piggy->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    s.root->SetActive(false);
    return piggy;
}

PiggyBank_CoinGroup* CreatePiggyBankCoinGroup(eng::Transform* hud) {
    TBUIButton* b = game_ui::CreateIconButton("PiggyBank_CoinGroup", hud,
                                              At({1, 1}, kLabelAt, {kLabelButton, kLabelButton}),
                                              "ui/btn_round_green", "ui/piggy", 0.7f);
    // The coins on a dark pill across the button's lower edge.
    eng::Image* pill =
        game_ui::CreateSprite("coinPill", b->transform(), At({0.5f, 0}, {0, 2}, {150, 48}),
                              "ui/progress_frame", kLabelPill);
    auto* group = b->gameObject()->AddComponent<PiggyBank_CoinGroup>();
    group->txtCoin =
        game_ui::CreateText("txtCoin", pill->transform(), game_ui::Stretched(), "0", 36);
    b->OnPointerClickCallBack_Completed.Add([] {
        if (GamePlayManager* gpm = GamePlayManager::instance.get()) gpm->TouchPiggyBank();
    });
    return group;
}

}  // namespace game_scenes
