// The star chest popup and the reward popup: their panels, the chests, the turning light, the
// opening's effects, the buttons, and the four reward label templates whose looks come from
// assets/tables/chest_labels.json. Layout in canvas units of the 1080×1920 reference.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/chest_popup.h"
#include "meta/reward_item.h"
#include "meta/reward_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::At;
using game_ui::RectLayout;

namespace {

constexpr eng::Vec2 kCenter{0.5f, 0.5f};

/// Gold of the light behind the chest and the rewards.
const eng::Color kGlow{1, 0.84f, 0.35f, 0.85f};

// ---- Reward labels ---------------------------------------------------------------------------
/// One label: a light card with the reward's picture, its amount and its name.
constexpr eng::Vec2 kLabelSize{200, 260};
constexpr float kLabelIconY = 42;
constexpr float kLabelIconSize = 124;

/// The template of one kind's label ("RewardItem" + caption): card, picture (on its disc for a
/// helper), "+{0}" and the caption, popping in through its own view.
eng::Template LabelTemplate(const RewardLabelLook& look) {
    return eng::Template([look](eng::Transform* parent) {
        eng::Image* card = game_ui::CreateSprite("RewardItem" + look.caption, parent,
                                                 At(kCenter, {0, 0}, kLabelSize), "ui/panel_inner");
        eng::Transform* t = card->transform();
        auto* item = card->gameObject()->AddComponent<RewardItem>();
        item->view = game_ui::AddPopView(card->gameObject());
        if (look.disc.empty()) {
            AddIcon("icon", t, look.icon, kLabelIconSize, {0, kLabelIconY});
        } else {
            eng::Image* disc = AddIcon("iconBG", t, look.disc, kLabelIconSize, {0, kLabelIconY});
            AddIcon("icon", disc->transform(), look.icon, kLabelIconSize * 0.6f, {0, 6});
        }
        item->txtCountItem = game_ui::CreateText(
            "txtCountItem", t, At(kCenter, {0, -52}, {190, 70}), "+0", 56, game_ui::kTextDark);
        // Big amounts (a broken piggy bank's thousands) shrink to stay on the card.
        item->txtCountItem->bestFit = true;
        item->txtCountItem->resizeTextMinSize = 30;
        item->txtCountItem->resizeTextMaxSize = 56;
        game_ui::CreateText("txtCaption", t, At(kCenter, {0, -100}, {190, 40}), look.caption, 28,
                            game_ui::kTextDark);
        return card->gameObject();
    });
}

template <class Popup>
void SetLabelTemplates(Popup* popup, const RewardLabelLooks& looks) {
    popup->itemCoin = LabelTemplate(looks[size_t(Config::SHOPITEM::COIN)]);
    popup->itemUndo = LabelTemplate(looks[size_t(Config::SHOPITEM::UNDO)]);
    popup->itemSuggest = LabelTemplate(looks[size_t(Config::SHOPITEM::SUGGEST)]);
    popup->itemShuffle = LabelTemplate(looks[size_t(Config::SHOPITEM::SHUFFLE)]);
}

/// The light "objLight" behind something: gold rays that the popup scales in and turns.
eng::GameObject* CreateLight(eng::Transform* parent, eng::Vec2 at, float size) {
    return game_ui::CreateSprite("objLight", parent, At(kCenter, at, {size, size}), "ui/glow_rays",
                                 kGlow)
        ->gameObject();
}

/// An opening effect: pieces (confetti or sparkles) laid out where they end their flight.
ParticleBurst* CreateBurst(const std::string& name, eng::Transform* parent, eng::Vec2 at,
                           const std::string& sprite, float radius, int pieces, float size,
                           float turn) {
    static const eng::Color kColors[] = {{0.95f, 0.35f, 0.40f, 1}, {0.35f, 0.70f, 0.98f, 1},
                                         {0.45f, 0.85f, 0.40f, 1}, {1.00f, 0.80f, 0.25f, 1},
                                         {0.80f, 0.45f, 0.95f, 1}, {1.00f, 0.55f, 0.20f, 1}};
    eng::GameObject* fx = game_ui::CreateRect(name, parent, At(kCenter, at, {10, 10}));
    for (int i = 0; i < pieces; ++i) {
        // Spread round the centre, a little more upwards, each piece at its own distance.
        const float a = turn + 6.2831853f * float(i) / float(pieces);
        const float r = radius * (0.65f + 0.35f * float((i * 7) % 5) / 4.0f);
        const eng::Vec2 end{std::cos(a) * r, std::sin(a) * r * 0.8f + radius * 0.15f};
        const eng::Color tint = sprite == "ui/sparkle" ? eng::Color::White() : kColors[i % 6];
        eng::Image* piece = game_ui::CreateSprite("piece", fx->transform(),
                                                  At(kCenter, end, {size, size}), sprite, tint);
        piece->transform()->SetLocalEulerZ(float((i * 47) % 360));
    }
    auto* burst = fx->AddComponent<ParticleBurst>();
    fx->SetActive(false);
    return burst;
}

// ---- The chest popup ---------------------------------------------------------------------------
/// The panel, below the centre so that the chest, where the closed one lands, sits in its
/// lower half with room for the hint and the video button under it.
constexpr eng::Vec2 kChestPanelSize{960, 1400};
constexpr eng::Vec2 kChestPanelOffset{0, -110};
/// The open chest (and its light) where the closed one lands, in the panel's units.
constexpr eng::Vec2 kOpenChestAt{ChestPopup::kChest2To.x,
                                 ChestPopup::kChest2To.y - kChestPanelOffset.y};
constexpr eng::Vec2 kChestArt{380, 340};
/// The rewards' row, under the ribbon.
constexpr float kChestRewardsY = 330;

// ---- The reward popup --------------------------------------------------------------------------
constexpr eng::Vec2 kRewardPanelSize{860, 1020};
constexpr float kRewardRowY = 150;

}  // namespace

ChestPopup* CreateChestPopup(eng::Transform* parent) {
    game_ui::PopupShell s = game_ui::CreatePopupShell("ChestPopup", parent, kChestPanelSize,
                                                      "Star Chest", kChestPanelOffset);
    eng::Transform* panel = s.panel->transform();
    auto* chest = s.root->AddComponent<ChestPopup>();
    chest->popup = s.panel;

    game_ui::CreateText("txtContent", panel, At(kCenter, {0, kChestRewardsY + 175}, {820, 60}),
                        "Your rewards", 44, game_ui::kTextDark);
    chest->objLight = CreateLight(panel, kOpenChestAt, 760);
    eng::Image* open = game_ui::CreateSprite("objChest", panel,
                                             At(kCenter, kOpenChestAt, kChestArt), "ui/chest_open");
    open->preserveAspect = true;
    chest->objChest = open->gameObject();
    chest->fx1 = CreateBurst("fx1", panel, kOpenChestAt + eng::Vec2{0, 60}, "ui/confetti", 360, 14,
                             34, 0.2f);
    chest->fx2 =
        CreateBurst("fx2", panel, kOpenChestAt + eng::Vec2{0, 60}, "ui/sparkle", 250, 8, 70, 0.6f);
    chest->fx3 = CreateBurst("fx3", panel, {0, kChestRewardsY}, "ui/sparkle", 380, 10, 56, 0.0f);

    eng::GameObject* content =
        game_ui::CreateRect("contentReward", panel, At(kCenter, {0, kChestRewardsY}, {900, 280}));
    chest->contentReward = content->transform();
    chest->labelSpacing = 212;
    SetLabelTemplates(chest, LoadRewardLabelLooks());

    game_ui::CreateText("txtHint", panel, At(kCenter, {0, kOpenChestAt.y - 225}, {820, 56}),
                        "Watch a video to take them all!", 38, game_ui::kTextDark);
    chest->btnWatchAds =
        game_ui::CreateLabelButton("btnWatchAds", panel, At({0.5f, 0}, {0, 130}, {560, 160}),
                                   "ui/btn_wide_green", "Claim", 60, "ui/icon_video");
    chest->btnClose = game_ui::CreateCloseButton(panel);

    // The closed chest flies in over everything before the panel comes.
    eng::Image* closed =
        game_ui::CreateSprite("objChest2", s.root->transform(),
                              At(kCenter, ChestPopup::kChest2From, kChestArt), "ui/chest");
    closed->preserveAspect = true;
    chest->objChest2 = closed->gameObject();
    closed->gameObject()->SetActive(false);

    chest->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    s.root->SetActive(false);
    return chest;
}

RewardPopup* CreateRewardPopup(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("RewardPopup", parent, kRewardPanelSize, "Reward!");
    eng::Transform* panel = s.panel->transform();
    auto* reward = s.root->AddComponent<RewardPopup>();
    reward->popup = s.panel;

    game_ui::CreateText("txtContent", panel, At(kCenter, {0, kRewardRowY + 215}, {760, 60}),
                        "You won", 44, game_ui::kTextDark);
    reward->objLight = CreateLight(panel, {0, kRewardRowY}, 640);
    eng::GameObject* content =
        game_ui::CreateRect("contentReward", panel, At(kCenter, {0, kRewardRowY}, {800, 280}));
    reward->contentReward = content->transform();
    reward->labelSpacing = 230;
    SetLabelTemplates(reward, LoadRewardLabelLooks());

    // Collect twice through a video: the scene's second button.
    TBUIButton* twice =
        game_ui::CreateLabelButton("btnWatchAds", panel, At(kCenter, {0, -180}, {560, 160}),
                                   "ui/btn_wide_purple", "Collect x2", 56, "ui/icon_video");
    eng::Ref<RewardPopup> self = reward;
    twice->OnPointerClickCallBack_Completed.Add([self] {
        if (self) self->TouchWatchAds();
    });
    reward->btnClose = game_ui::CreateLabelButton(
        "btnClose", panel, At(kCenter, {0, -370}, {440, 140}), "ui/btn_wide_green", "Collect", 54);
    if (eng::Transform* label = reward->btnClose->transform()->Find("label"))
        reward->txtCollect = label->gameObject()->GetComponent<eng::Text>();

    reward->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    s.root->SetActive(false);
    return reward;
}

}  // namespace game_scenes
