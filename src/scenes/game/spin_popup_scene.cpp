// The lucky spin popup: the wheel with its pointer and eight sector anchors, the sector label
// templates (a picture of the prize over its amount), the video and coin spin buttons, and the
// table of entries and weights from assets/tables/spin.json. Canvas units of 1080×1920.
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/spin_countdown.h"
#include "meta/spin_item.h"
#include "meta/spin_popup.h"
#include "meta/spin_table.h"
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
constexpr eng::Vec2 kPanelSize{960, 1380};
/// The wheel: its size, and where its centre sits on the panel.
constexpr float kWheelSize = 780;
constexpr eng::Vec2 kWheelAt{0, 90};
/// Distance of a sector label's centre from the wheel's centre.
constexpr float kLabelRadius = 232;
constexpr eng::Vec2 kLabelSize{150, 190};
/// The spin buttons under the wheel.
constexpr eng::Vec2 kSpinButtonSize{380, 160};
constexpr float kSpinButtonsY = -520;
constexpr float kSpinButtonsX = 205;

const eng::Color kAmountOutline{0.36f, 0.16f, 0.45f, 1};

/// A sector label: the prize's picture, its amount ("+{0}") under it towards the hub.
eng::Template LabelTemplate(const std::string& name, const std::string& picture) {
    return eng::Template([name, picture](eng::Transform* parent) {
        eng::GameObject* root = game_ui::CreateRect(name, parent, At(kCenter, {0, 0}, kLabelSize));
        AddIcon("icon", root->transform(), picture, 96, {0, 40});
        auto* item = root->AddComponent<SpinItem>();
        item->txtCountItem = game_ui::CreateOutlinedText("txtCountItem", root->transform(),
                                                         At(kCenter, {0, -45}, {170, 70}), "+0", 46,
                                                         eng::Color::White(), kAmountOutline, 4);
        return root;
    });
}

}  // namespace

SpinPopup* CreateSpinPopup(eng::Transform* parent) {
    game_ui::PopupShell shell =
        game_ui::CreatePopupShell("SpinPopup", parent, kPanelSize, "Lucky Spin", {0, 20});
    auto* spin = shell.root->AddComponent<SpinPopup>();
    eng::Transform* p = shell.panel->transform();

    // ---- The wheel, the sector anchors on it and the pointer above it ------------------------
    eng::Image* glow = game_ui::CreateSprite("glow", p, At(kCenter, kWheelAt, {1000, 1000}),
                                             "ui/glow_rays", {1, 0.93f, 0.6f, 0.55f});
    glow->preserveAspect = true;
    eng::Image* wheel = game_ui::CreateSprite(
        "spinObj", p, At(kCenter, kWheelAt, {kWheelSize, kWheelSize}), "ui/wheel");
    wheel->preserveAspect = true;
    spin->spinObj = wheel->gameObject();
    // Sector i is centred 45 i degrees clockwise from the top; its label reads outwards.
    for (int i = 0; i < SpinPopup::kSectorCount; ++i) {
        const float a = float(i) * SpinPopup::kSectorDegrees * std::numbers::pi_v<float> / 180;
        eng::GameObject* anchor = game_ui::CreateRect(
            "itemPos" + std::to_string(i), wheel->transform(),
            At(kCenter, {kLabelRadius * std::sin(a), kLabelRadius * std::cos(a)}, kLabelSize));
        anchor->transform()->SetLocalEulerZ(-float(i) * SpinPopup::kSectorDegrees);
        // Its pop fades the label in as well.
        anchor->AddComponent<eng::CanvasGroup>();
        game_ui::AddPopView(anchor);
        spin->listItemsPos.push_back(anchor->transform());
    }
    eng::Image* pointer = game_ui::CreateSprite(
        "pointer", p, At(kCenter, {kWheelAt.x, kWheelAt.y + kWheelSize / 2 - 10}, {96, 128}),
        "ui/wheel_pointer");
    pointer->preserveAspect = true;

    spin->itemCoin = LabelTemplate("itemCoin", "ui/coin");
    spin->itemUndo = LabelTemplate("itemUndo", "ui/icon_undo");
    spin->itemSuggest = LabelTemplate("itemSuggest", "ui/icon_suggest");
    spin->itemShuffle = LabelTemplate("itemShuffle", "ui/icon_shuffle");

    // ---- The two ways to spin: a free video spin, or coins --------------------------------------
    TBUIButton* video = game_ui::CreateButton(
        "btnWatchAds", p, At(kCenter, {-kSpinButtonsX, kSpinButtonsY}, kSpinButtonSize),
        "ui/btn_wide_green");
    AddIcon("icon", video->transform(), "ui/icon_video", 86, {-110, 6});
    game_ui::CreateText("Text", video->transform(), At(kCenter, {45, 6}, {220, 100}), "Free", 58);
    spin->btnWatchAds = video;

    TBUIButton* coin = game_ui::CreateButton(
        "btnCoin", p, At(kCenter, {kSpinButtonsX, kSpinButtonsY}, kSpinButtonSize),
        "ui/btn_wide_orange");
    game_ui::CreateText("txtPrice", coin->transform(), At(kCenter, {-40, 6}, {200, 100}),
                        std::to_string(Config::SPIN_PRICE), 58);
    AddIcon("coin", coin->transform(), "ui/coin", 76, {95, 8});
    spin->btnCoin = coin;

    spin->btnClose = game_ui::CreateCloseButton(p);
    spin->popup = shell.panelView;

    SpinTable table = LoadSpinTable();
    spin->listDatas = table.entries;
    spin->listPercents = table.weights;

    spin->lockGroup = game_ui::CreateLockGroup(shell.root->transform());
    shell.root->SetActive(false);
    return spin;
}

CountDownTimeGroup* CreateSpinCountDown(eng::Transform* button) {
    // A dark pill across the foot of the button with the time in white.
    eng::Image* pill =
        game_ui::CreateImage("countDownTimeGroup", button, At({0.5f, 0}, {0, 0}, {176, 48}),
                             {0.25f, 0.1f, 0.3f, 0.85f}, false);
    auto* countdown = pill->gameObject()->AddComponent<CountDownTimeGroup>();
    countdown->timeTxt =
        game_ui::CreateText("timeTxt", pill->transform(), game_ui::Stretched(), "00:00:00", 30);
    countdown->UseText = true;
    pill->gameObject()->SetActive(false);
    return countdown;
}

}  // namespace game_scenes
