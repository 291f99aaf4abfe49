// The play screen's win, lose and pause popups: their panels, buttons, stars, multiplier bar and
// lock layers, named by the popups' fields. Layout in canvas units of 1080×1920.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "meta/lose_popup2.h"
#include "meta/pause_popup2.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "meta/win_popup2.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::AddPopView;
using game_ui::At;
using game_ui::RectLayout;

namespace {

constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kTopCenter{0.5f, 1};

/// Gold of the glow behind the stars and rewards.
const eng::Color kGlow{1, 0.86f, 0.35f, 0.55f};
/// The multiplier bar: frame, and one colour per multiplier (×2 … ×5).
const eng::Color kBarFrame{0.55f, 0.30f, 0.16f, 1};
const eng::Color kZoneColors[] = {{0.30f, 0.62f, 0.96f, 1},
                                  {0.33f, 0.76f, 0.36f, 1},
                                  {1.00f, 0.62f, 0.16f, 1},
                                  {0.93f, 0.28f, 0.36f, 1}};

/// A framed panel with a ribbon title, for the second panel of a popup (the first comes with
/// the popup's shell). It scales in and out.
eng::GameObject* CreatePanel(const std::string& name, eng::Transform* parent, eng::Vec2 size,
                             eng::Vec2 offset, const std::string& title) {
    // Builds the panel by hand because CreatePopupShell would also make another dimmer and root.
    // The panel is returned active with its TBUIView attached; callers fetch the view with
    // GetComponent and deactivate the panel themselves.
    eng::Image* panel = game_ui::CreateSprite(name, parent, At(kCenter, offset, size),
                                              "ui/panel_popup", eng::Color::White(), true);
    AddPopView(panel->gameObject());
    eng::Transform* p = panel->transform();
    // The same ribbon as the shell's: on the top edge, overhanging it a little.
    const float ribbonWidth = std::min(size.x - 100, 720.0f);
    // These offsets and sizes repeat the results of the sums in CreatePopupShell, so that the
    // ribbon doesn't jump when one panel of a popup gives way to the other.
    game_ui::CreateSprite("ribbon", p, At(kTopCenter, {0, 0}, {ribbonWidth, 160}),
                          "ui/panel_title");
    game_ui::CreateText("txtTitle", p, At(kTopCenter, {0, 8}, {ribbonWidth - 160, 110}), title, 54);
    return panel->gameObject();
}

/// Party poppers on both top corners of `panel`, pointing inwards.
void AddPoppers(eng::Transform* panel) {
    // The side picks the anchor and flips the offset. For -1 the anchor is x = 0 with offset +30,
    // for 1 it is x = 1 with offset -30, so both poppers move 30 units inwards.
    for (int side : {-1, 1}) {
        eng::Image* popper = game_ui::CreateSprite(
            side < 0 ? "popperLeft" : "popperRight", panel,
            At({side < 0 ? 0.0f : 1.0f, 1}, {side * -30.0f, -10}, {170, 170}), "ui/party_popper");
        popper->preserveAspect = true;
        // One picture serves both corners: a negative x scale mirrors it for the right side.
        if (side > 0) popper->transform()->SetLocalScale({-1, 1, 1});
    }
}

/// A few confetti pieces around a point of `parent`: colour, offset (canvas units), angle.
void AddConfetti(eng::Transform* parent, eng::Vec2 around) {
    struct Piece {
        eng::Color color;
        eng::Vec2 at;
        float degrees;
    };
    const Piece pieces[] = {
        {{0.95f, 0.35f, 0.40f, 1}, {-330, 90}, 20},  {{0.35f, 0.70f, 0.98f, 1}, {-270, -80}, -35},
        {{0.45f, 0.85f, 0.40f, 1}, {300, 100}, 50},  {{1.00f, 0.80f, 0.25f, 1}, {340, -60}, -15},
        {{0.80f, 0.45f, 0.95f, 1}, {-120, 150}, 70}, {{1.00f, 0.55f, 0.20f, 1}, {150, 160}, -60},
    };
    // Each offset is added to the given point. With a point of {0, 20} the first piece lands at
    // {-330, 110} from the parent's centre.
    for (const Piece& c : pieces) {
        eng::Image* bit = game_ui::CreateSprite(
            "confetti", parent, At(kCenter, around + c.at, {30, 30}), "ui/confetti", c.color);
        bit->transform()->SetLocalEulerZ(c.degrees);
    }
}

/// A coin amount on a button: the text and a coin picture right of it, centred together on
/// `centerX` (canvas units from the button's centre).
eng::Text* AddCoinAmount(const std::string& name, eng::Transform* button, float centerX,
                         int fontSize, const std::string& text) {
    // Everything scales with the font size, so the pair keeps its proportions. For size 70 around
    // x = 30, the coin is 80.5 units wide, the text is centred at 30 - 32.2 = -2.2 in a box of
    // 224, and the coin is centred at 30 + 87.5 = 117.5.
    const float coin = float(fontSize) * 1.15f;
    eng::Text* t = game_ui::CreateText(
        name, button, At(kCenter, {centerX - coin * 0.4f, 6}, {float(fontSize) * 3.2f, 100}), text,
        fontSize);
    AddIcon("coin", button, "ui/coin", coin, {centerX + float(fontSize) * 1.25f, 8});
    return t;
}

// ---- Win popup -------------------------------------------------------------------------------

/// Size of the bar and how far the zones sit inside its frame (canvas units).
constexpr eng::Vec2 kBarSize{780, 96};
constexpr float kBarInset = 10;
/// Inside the zones (76 units high): the marker reaches this far down from their top edge and
/// the labels sit in a band this high along their bottom edge, a few units apart.
constexpr float kMarkerReach = 24;
constexpr float kBarLabelHeight = 46;

/// The multiplier bar: a frame with the zones ×2 ×3 ×4 ×5 ×4 ×3 ×2 at the reward table's
/// proportions and a pointer that the slider moves along them.
eng::Slider* CreateMultiplierBar(eng::Transform* parent, eng::Vec2 at) {
    eng::GameObject* bar = game_ui::CreateRect("sliderReward", parent, At(kCenter, at, kBarSize));
    game_ui::CreateSprite("frame", bar->transform(), game_ui::StretchedBeyond(6), "ui/panel_inner",
                          kBarFrame);
    RectLayout inner = game_ui::Stretched();
    inner.size = {-2 * kBarInset, -2 * kBarInset};
    eng::GameObject* zones = game_ui::CreateRect("zones", bar->transform(), inner);
    struct Zone {
        float from, to;
        int x;
    };
    // The same edges as WinPopup2::XRewardAt.
    const Zone table[] = {{0, 0.114f, 2},   {0.114f, 0.24f, 3}, {0.24f, 0.4f, 4}, {0.4f, 0.6f, 5},
                          {0.6f, 0.76f, 4}, {0.76f, 0.886f, 3}, {0.886f, 1, 2}};
    for (const Zone& z : table) {
        RectLayout seg;
        seg.anchorMin = {z.from, 0};
        seg.anchorMax = {z.to, 1};
        seg.size = {-4, 0};  // a thin gap between zones
        eng::Image* img = game_ui::CreateSprite("zone" + std::to_string(z.x), zones->transform(),
                                                seg, "ui/white", kZoneColors[z.x - 2]);
        // The label keeps to the zone's lower part, under the marker's reach.
        RectLayout label = game_ui::Stretched();
        label.anchorMax = {1, 0};
        label.pivot = {0.5f, 0};
        label.size = {0, kBarLabelHeight};
        game_ui::CreateText("label", img->transform(), label, "x" + std::to_string(z.x), 34);
    }

    // The pointer: an arrow above the bar, pointing down, and a short white marker from the
    // bar's top edge into the zones' upper part, so no zone label is ever covered.
    eng::GameObject* area = game_ui::CreateRect("Handle Slide Area", bar->transform(), inner);
    RectLayout handleLayout = game_ui::Stretched();
    handleLayout.size = {12, 0};
    eng::GameObject* handle = game_ui::CreateRect("Handle", area->transform(), handleLayout);
    RectLayout marker = game_ui::Stretched();
    marker.anchorMin = {0, 1};
    marker.pivot = {0.5f, 1};
    marker.position = {0, kBarInset};
    marker.size = {8, kBarInset + kMarkerReach};
    game_ui::CreateImage("marker", handle->transform(), marker, eng::Color::White(), false);
    eng::Image* arrow = game_ui::CreateSprite("pointer", handle->transform(),
                                              At({0.5f, 1}, {0, 52}, {72, 96}), "ui/wheel_pointer");
    arrow->preserveAspect = true;

    auto* slider = bar->AddComponent<eng::Slider>();
    slider->handleRect = handle->rectTransform();
    // Only the popup moves the pointer.
    slider->SetInteractable(false);
    slider->transition = eng::Selectable::Transition::None;
    return slider;
}

/// The star row: three dark stars (bgStars) with glow behind, and the earned stars
/// star1..star3 over them, each popping in with its own view.
void CreateStars(eng::Transform* panel, WinPopup2* win) {
    // Fills in bgStars and listStars of the popup. The stars are appended to the list without
    // clearing it, so call this once per popup. The glow and confetti come first so that they lie
    // behind the stars.
    eng::GameObject* bg = game_ui::CreateRect("bgStars", panel, At(kCenter, {0, 305}, {760, 300}));
    eng::Image* glow = game_ui::CreateSprite(
        "glow", bg->transform(), At(kCenter, {0, 20}, {620, 620}), "ui/glow_rays", kGlow);
    glow->preserveAspect = true;
    AddConfetti(bg->transform(), {0, 20});
    struct Slot {
        eng::Vec2 at;
        float size, degrees;
    };
    // Both loops read these slots, so an earned star covers its dark one exactly. The middle star
    // is larger and 60 units higher, and the outer two tilt by 12 degrees in opposite directions.
    const Slot slots[] = {{{-220, -20}, 190, 12}, {{0, 40}, 250, 0}, {{220, -20}, 190, -12}};
    for (const Slot& s : slots) {
        eng::Image* dark = game_ui::CreateSprite(
            "starDark", bg->transform(), At(kCenter, s.at, {s.size, s.size}), "ui/star_dark");
        dark->preserveAspect = true;
        dark->transform()->SetLocalEulerZ(s.degrees);
    }
    for (int i = 0; i < 3; ++i) {
        const Slot& s = slots[i];
        eng::Image* star = game_ui::CreateSprite("star" + std::to_string(i + 1), bg->transform(),
                                                 At(kCenter, s.at, {s.size, s.size}), "ui/star_on");
        star->preserveAspect = true;
        star->transform()->SetLocalEulerZ(s.degrees);
        auto* view = star->gameObject()->AddComponent<TBUIView>();
        view->UseShowBehavior = true;
        // An earned star gets a show animation but no hide behaviour.
        view->ShowBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Show/StarPop");
        // The star starts inactive, so the dark star beneath is what shows until the popup
        // activates it.
        star->gameObject()->SetActive(false);
        // The order matters: index 0 holds star1 and index 2 holds star3, from left to right.
        win->listStars.push_back(star->gameObject());
    }
    win->bgStars = bg;
}

}  // namespace

WinPopup2* CreateWinPopup(eng::Transform* parent) {
    game_ui::PopupShell shell =
        game_ui::CreatePopupShell("WinPopup2", parent, {940, 1120}, "Level Complete!", {0, -20});
    // The component is added before its fields are filled below, so code that runs as it is added
    // can't rely on them.
    auto* win = shell.root->AddComponent<WinPopup2>();

    // ---- The reward panel: stars, bar, the two claims -----------------------------------------
    shell.panel->SetName("popupReward");
    eng::Transform* reward = shell.panel->transform();
    AddPoppers(reward);
    CreateStars(reward, win);
    // The pointer rides above the bar: the caption goes below it, over the video button.
    win->sliderReward = CreateMultiplierBar(reward, {0, 60});
    game_ui::CreateText("txtReward", reward, At(kCenter, {0, -45}, {760, 70}),
                        "Watch a video to multiply!", 40, game_ui::kTextDark);

    // The button is created without a label because its face is put together here: the video icon
    // on the left and the coin amount near the middle.
    TBUIButton* xClaim = game_ui::CreateButton(
        "btnClaimxReward", reward, At(kCenter, {0, -190}, {640, 180}), "ui/btn_wide_green");
    AddIcon("icon", xClaim->transform(), "ui/icon_video", 100, {-220, 8});
    win->txtClaimxRewardCoin =
        AddCoinAmount("txtClaimxRewardCoin", xClaim->transform(), 30, 70, "+10");
    win->btnClaimxReward = xClaim;

    TBUIButton* claim = game_ui::CreateButton(
        "btnClaim", reward, At(kCenter, {0, -385}, {400, 130}), "ui/btn_wide_blue");
    // The label's box runs from -170 to 0. The amount is laid out around x = 62, where the coin
    // ends near 146, well within the button's half width of 200.
    game_ui::CreateText("label", claim->transform(), At(kCenter, {-85, 6}, {170, 90}), "Claim", 44);
    win->txtClaimCoin = AddCoinAmount("txtClaimCoin", claim->transform(), 62, 46, "+5");
    win->btnClaim = claim;
    win->popupReward = shell.panelView;

    // ---- The action panel: next level, then home ----------------------------------------------
    eng::GameObject* action =
        CreatePanel("popupAction", shell.root->transform(), {860, 860}, {0, 30}, "Well Done!");
    eng::Transform* a = action->transform();
    eng::Image* glow =
        game_ui::CreateSprite("glow", a, At(kCenter, {0, 170}, {480, 480}), "ui/glow_rays", kGlow);
    glow->preserveAspect = true;
    AddIcon("trophy", a, "ui/icon_trophy", 250, {0, 170});
    win->btnNextLevel =
        game_ui::CreateLabelButton("btnNextLevel", a, At(kCenter, {0, -100}, {600, 170}),
                                   "ui/btn_wide_green", "Next Level", 58, "ui/icon_play");
    win->btnHome = game_ui::CreateLabelButton("btnHome", a, At(kCenter, {0, -300}, {440, 140}),
                                              "ui/btn_wide_blue", "Home", 48, "ui/icon_home");
    win->popupAction = action->GetComponent<TBUIView>();
    // While the root is still active, the second panel is switched off by itself, so opening the
    // root shows just the reward panel.
    action->SetActive(false);

    // The lock layer is created after both panels, which puts it on top of them. A panel added to
    // the root after this line would still take touches while the lock is active.
    win->lockGroup = game_ui::CreateLockGroup(shell.root->transform());
    // Deactivating the root comes last and hides the whole popup, while the reward panel keeps its
    // own active flag and appears as soon as the root is activated.
    shell.root->SetActive(false);
    return win;
}

// ---- Lose popup ------------------------------------------------------------------------------

LosePopup2* CreateLosePopup(eng::Transform* parent) {
    game_ui::PopupShell shell =
        game_ui::CreatePopupShell("LosePopup2", parent, {900, 1040}, "Out of Space!", {0, 10});
    auto* lose = shell.root->AddComponent<LosePopup2>();

    // ---- The revive panel ---------------------------------------------------------------------
    shell.panel->SetName("popupReward");
    eng::Transform* reward = shell.panel->transform();
    // The glow, the heart and the text share this parent, so the popup can move or scale them as
    // one through the rect stored in txtCleanAllBoxs.
    eng::GameObject* clean =
        game_ui::CreateRect("txtCleanAllBoxs", reward, At(kCenter, {0, 240}, {760, 380}));
    eng::Image* glow = game_ui::CreateSprite(
        "glow", clean->transform(), At(kCenter, {0, 70}, {380, 380}), "ui/glow_rays", kGlow);
    glow->preserveAspect = true;
    AddIcon("heart", clean->transform(), "ui/icon_heart", 200, {0, 70});
    game_ui::CreateText("txtContent", clean->transform(), At(kCenter, {0, -90}, {760, 120}),
                        "Clear the tray and\nkeep playing!", 44, game_ui::kTextDark);
    lose->txtCleanAllBoxs = clean->rectTransform();

    // The two revive buttons are 170 high and 175 apart, which leaves a gap of 5 units. Making
    // either one taller means moving its neighbour too.
    lose->btnContinue_Video =
        game_ui::CreateLabelButton("btnContinue_Video", reward, At(kCenter, {0, -40}, {620, 170}),
                                   "ui/btn_wide_green", "Revive", 58, "ui/icon_video");
    TBUIButton* coin = game_ui::CreateButton(
        "btnContinue_Coin", reward, At(kCenter, {0, -215}, {620, 170}), "ui/btn_wide_orange");
    // The word goes left of centre, in a box from -240 to 20, to make room for the price laid out
    // around x = 150.
    game_ui::CreateText("label", coin->transform(), At(kCenter, {-110, 6}, {260, 100}), "Revive",
                        58);
    // The returned text isn't stored, so the popup gets no pointer to the price, unlike the win
    // popup's two coin amounts.
    AddCoinAmount("txtPrice", coin->transform(), 150, 58, "100");
    lose->btnContinue_Coin = coin;
    lose->btnNoThanks =
        game_ui::CreateLabelButton("btnNoThanks", reward, At(kCenter, {0, -385}, {360, 110}),
                                   "ui/btn_wide_grey", "No, thanks", 40);
    lose->popupReward = shell.panelView;

    // ---- The action panel: restart, then home -------------------------------------------------
    eng::GameObject* action =
        CreatePanel("popupAction", shell.root->transform(), {860, 860}, {0, 30}, "Level Failed");
    eng::Transform* a = action->transform();
    // The stars the level could have given, all dark.
    for (int i = -1; i <= 1; ++i) {
        eng::Image* star = game_ui::CreateSprite(
            "starDark", a, At(kCenter, {float(i) * 190, i == 0 ? 200.0f : 170.0f}, {170, 170}),
            "ui/star_dark");
        star->preserveAspect = true;
        star->transform()->SetLocalEulerZ(float(i) * -12);
    }
    game_ui::CreateText("txtContent", a, At(kCenter, {0, 40}, {700, 70}), "Give it another try!",
                        44, game_ui::kTextDark);
    lose->btnRestart =
        game_ui::CreateLabelButton("btnRestart", a, At(kCenter, {0, -110}, {600, 170}),
                                   "ui/btn_wide_green", "Restart", 58, "ui/icon_replay");
    lose->btnHome = game_ui::CreateLabelButton("btnHome", a, At(kCenter, {0, -305}, {440, 140}),
                                               "ui/btn_wide_blue", "Home", 48, "ui/icon_home");
    lose->popupAction = action->GetComponent<TBUIView>();
    // As in the win popup, the revive panel comes first, and this one waits inactive under the
    // root.
    action->SetActive(false);

    lose->lockGroup = game_ui::CreateLockGroup(shell.root->transform());
    shell.root->SetActive(false);
    return lose;
}

// ---- Pause popup -----------------------------------------------------------------------------

PausePopup2* CreatePausePopup(eng::Transform* parent) {
    game_ui::PopupShell shell =
        game_ui::CreatePopupShell("PausePopup2", parent, {860, 1000}, "Paused", {0, 20});
    auto* pause = shell.root->AddComponent<PausePopup2>();
    eng::Transform* p = shell.panel->transform();

    // The switches and the rating: round buttons with a caption under each.
    struct Switch {
        const char* name;
        const char* sprite;
        const char* icon;
        const char* iconName;
        const char* caption;
        float x;
    };
    // The order of the rows is part of the contract: the fields below are assigned by position, so
    // moving a row would bind a button to the wrong field. At 240 units apart, buttons 190 wide
    // leave gaps of 50.
    const Switch switches[] = {
        {"btnSound", "ui/btn_round_blue", "ui/icon_sound_on", "iconSound", "Sound", -240},
        {"btnMusic", "ui/btn_round_purple", "ui/icon_music", "iconMusic", "Music", 0},
        {"btnRate", "ui/btn_round_yellow", "ui/star_on", "icon", "Rate", 240},
    };
    std::vector<TBUIButton*> round;
    std::vector<eng::Image*> icons;
    for (const Switch& s : switches) {
        TBUIButton* b =
            game_ui::CreateButton(s.name, p, At(kCenter, {s.x, 200}, {190, 190}), s.sprite);
        icons.push_back(AddIcon(s.iconName, b->transform(), s.icon, 120));
        // The caption is a child of the panel rather than of the button, so an animation that
        // scales the button leaves it still. Its box starts 10 units below the button's lower
        // edge.
        game_ui::CreateText("caption", p, At(kCenter, {s.x, 65}, {220, 60}), s.caption, 38,
                            game_ui::kTextDark);
        round.push_back(b);
    }
    pause->btnSound = round[0];
    pause->btnMusic = round[1];
    pause->btnRate = round[2];
    // The rating's icon, icons[2], is left out because it has no on and off pictures to swap.
    pause->iconSound = icons[0];
    pause->iconMusic = icons[1];
    // The "on" sprites are the same ones the table gives the icons at first. If one is renamed,
    // change it in both places, or the picture will differ after the first switch back to on.
    pause->soundOn = eng::Resources::LoadSprite("ui/icon_sound_on");
    pause->soundOff = eng::Resources::LoadSprite("ui/icon_sound_off");
    pause->musicOn = eng::Resources::LoadSprite("ui/icon_music");
    pause->musicOff = eng::Resources::LoadSprite("ui/icon_music_off");

    pause->btnRestart =
        game_ui::CreateLabelButton("btnRestart", p, At(kCenter, {0, -110}, {580, 160}),
                                   "ui/btn_wide_orange", "Restart", 56, "ui/icon_replay");
    pause->btnHome = game_ui::CreateLabelButton("btnHome", p, At(kCenter, {0, -300}, {580, 160}),
                                                "ui/btn_wide_blue", "Home", 56, "ui/icon_home");
    pause->btnClose = game_ui::CreateCloseButton(p);
    // There is a single panel here, so it keeps the shell's name "popup" and no second view is
    // needed.
    pause->popup = shell.panelView;

    pause->lockGroup = game_ui::CreateLockGroup(shell.root->transform());
    shell.root->SetActive(false);
    return pause;
}

}  // namespace game_scenes
