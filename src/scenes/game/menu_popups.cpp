// The menu's settings popup and level list, and the rating popup of the menu and the play
// screen, in the shared popup look.
#include <memory>
#include <string>

#include "ads/qvr_btn.h"
#include "ads/qvr_type.h"
#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/virtual_grid.h"
#include "flow/basic_grid_adapter.h"
#include "flow/item_level.h"
#include "flow/level_popup.h"
#include "meta/rate_popup.h"
#include "meta/setting_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"

namespace game_scenes {

using game_ui::At;
using game_ui::RectLayout;

namespace {

constexpr eng::Vec2 kCenter{0.5f, 0.5f}, kTopCenter{0.5f, 1}, kBottomCenter{0.5f, 0};

// ---- Settings ---------------------------------------------------------------------------------

constexpr eng::Vec2 kSettingPanel{860, 980};
/// The two switch rows: label on the left, round switch on the right (centres from the panel's
/// centre).
constexpr float kSoundRowY = 250;
constexpr float kMusicRowY = 60;
constexpr float kSwitchSize = 180;
constexpr float kRateY = -150;
/// The notice links along the bottom of the panel.
constexpr float kNoticeY = -320;
constexpr eng::Vec2 kNoticeButton{330, 100};

/// The channels whose builds carry privacy and age notices (assets/ads/notices).
constexpr QVRType::Channel kNoticeChannels[] = {QVRType::Channel::HUAWEI, QVRType::Channel::XIAOMI,
                                                QVRType::Channel::VIVO, QVRType::Channel::OPPO,
                                                QVRType::Channel::P_4399};

/// One switch row: the row's name on a light strip, the round switch at its right end.
TBUIButton* CreateSwitchRow(const std::string& buttonName, const std::string& label, float y,
                            eng::Transform* panel) {
    eng::Image* strip = game_ui::CreateSprite(label + "Row", panel, At(kCenter, {0, y}, {680, 150}),
                                              "ui/panel_inner");
    game_ui::RectLayout text = At({0, 0.5f}, {60, 0}, {360, 120});
    text.pivot = {0, 0.5f};
    eng::Text* t =
        game_ui::CreateText("txt" + label, strip->transform(), text, label, 56, game_ui::kTextDark);
    t->alignment = eng::TextAnchor::MiddleLeft;
    return game_ui::CreateButton(
        buttonName, panel, At(kCenter, {200, y}, {kSwitchSize, kSwitchSize}), "ui/btn_round_blue");
}

/// A picture on a switch that the popup sizes to its sprite.
eng::Image* CreateSwitchIcon(const std::string& name, TBUIButton* button,
                             const std::string& sprite) {
    eng::Image* icon =
        game_ui::CreateSprite(name, button->transform(), At(kCenter, {0, 6}, {128, 128}), sprite);
    icon->preserveAspect = true;
    return icon;
}

/// The privacy and age links of one channel: shown only on that channel's builds.
void CreateNoticeButtons(QVRType::Channel channel, eng::Transform* panel) {
    const std::string suffix = QVRType::Name(channel);
    struct Link {
        const char* name;
        const char* label;
        BtnType type;
        float x;
    };
    for (const Link& l : {Link{"btnPrivacy_", "Privacy", BtnType::PRIVACY, -180},
                          Link{"btnAge_", "Age notice", BtnType::AGE, 180}}) {
        TBUIButton* b = game_ui::CreateButton(l.name + suffix, panel,
                                              At(kCenter, {l.x, kNoticeY}, kNoticeButton),
                                              "ui/btn_wide_grey", l.label, 40);
        auto* qvr = b->gameObject()->AddComponent<QVRBtn>();
        qvr->channel = channel;
        qvr->isActive = false;
        qvr->btnType = l.type;
        qvr->useType = UseType::UGUI;
    }
}

// ---- Level list -------------------------------------------------------------------------------

constexpr eng::Vec2 kLevelPanel{980, 1500};
/// A little below the centre, so that the ribbon clears the menu's top bar.
constexpr eng::Vec2 kLevelPanelOffset{0, -40};
/// The scroll view inside the panel: margins from its edges (below the ribbon and the counter).
constexpr float kListSide = 50;
constexpr float kListTop = 250;
constexpr float kListBottom = 60;
constexpr int kColumns = 4;
constexpr eng::Vec2 kCellSize{200, 236};
constexpr eng::Vec2 kCellSpacing{20, 18};
constexpr float kCellButton = 176;
constexpr float kCellStar = 58;
/// A locked level's number: the open number's brown, faded into the tile face.
constexpr eng::Color kLockedNumber{game_ui::kTextDark.r, game_ui::kTextDark.g, game_ui::kTextDark.b,
                                   0.6f};

/// The pictures and press animation every cell shares, loaded once for the list rather than
/// per cell (the grid makes its cells while the list is on screen).
struct CellArt {
    std::shared_ptr<const eng::Sprite> face, lock, starOn, starOff;
    std::shared_ptr<const eng::UIAnimationData> press;
};

eng::Image* CellImage(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                      const std::shared_ptr<const eng::Sprite>& sprite, bool raycastTarget) {
    eng::Image* img =
        game_ui::CreateImage(name, parent, layout, eng::Color::White(), raycastTarget);
    img->sprite = sprite;
    img->preserveAspect = true;
    return img;
}

/// One cell: a root the adapter renames per level, and the ItemLevel on its child
/// "itemLevelView" with the tile-faced button, the number, the lock and three stars.
eng::GameObject* BuildLevelCell(const CellArt& art, eng::Transform* parent) {
    eng::GameObject* cell = game_ui::CreateRect("ItemLevel", parent, At({0, 1}, {0, 0}, kCellSize));
    eng::GameObject* view = game_ui::CreateRect(MyGridItemViewsHolder::kItemLevelPath,
                                                cell->transform(), game_ui::Stretched());
    auto* item = view->AddComponent<ItemLevel>();

    // The cell's button: a tile face that punches when pressed, as the game's buttons do.
    eng::Image* face = CellImage("btnLevel", view->transform(),
                                 At(kTopCenter, {0, -kCellButton / 2}, {kCellButton, kCellButton}),
                                 art.face, true);
    face->gameObject()->AddComponent<eng::Button>()->targetGraphic = face;
    auto* btn = face->gameObject()->AddComponent<TBUIButton>();
    btn->OnPointerClick_TBUIButtonBehavior.ButtonAnimationType =
        TBUIButtonBehavior::AnimationType::Punch;
    btn->OnPointerClick_TBUIButtonBehavior.uiAnimationData = art.press;
    item->btnLevel = btn;
    item->txtLevel = game_ui::CreateText("txtLevel", face->transform(),
                                         At(kCenter, {0, 8}, {kCellButton, kCellButton * 0.7f}),
                                         "1", 64, game_ui::kTextDark);
    // A locked cell: the lock in the upper half of the face, the level's number dimmed below it.
    item->iconLock =
        CellImage("iconLock", face->transform(), At(kCenter, {0, 30}, {80, 80}), art.lock, false);
    item->txtLevelLocked =
        game_ui::CreateText("txtLevelLocked", face->transform(),
                            At(kCenter, {0, -44}, {kCellButton, 60}), "1", 44, kLockedNumber);

    item->spriteStar_On = art.starOn;
    item->spriteStar_Off = art.starOff;
    for (int i = 0; i < ItemLevel::kMaxStars; ++i) {
        const float x = float(i - 1) * (kCellStar - 4);
        const float y = kCellStar / 2 + (i == 1 ? 6.0f : 0.0f);  // the middle star a little up
        item->listStars.push_back(CellImage("star" + std::to_string(i + 1), view->transform(),
                                            At(kBottomCenter, {x, y}, {kCellStar, kCellStar}),
                                            art.starOff, false));
    }
    return cell;
}

}  // namespace

RatePopup* CreateRatePopup(eng::Transform* parent) {
    game_ui::PopupShell s = game_ui::CreatePopupShell("RatePopup", parent, {860, 900}, "Rate us");
    eng::Transform* p = s.panel->transform();
    game_ui::AddIcon("picture", p, "ui/icon_heart", 200, {0, 160});
    game_ui::CreateText("txtContent", p, At(kCenter, {0, -20}, {740, 140}),
                        "Enjoying Fruit Stack?\nGive us five stars!", 46, game_ui::kTextDark);
    for (int i = 0; i < 5; ++i)
        game_ui::AddIcon("star" + std::to_string(i + 1), p, "ui/star_on", 90,
                         {float(i - 2) * 100, -150});
    TBUIButton* like = game_ui::CreateLabelButton(
        "btnLike", p, At(kBottomCenter, {0, 140}, {460, 160}), "ui/btn_wide_green", "Rate", 60);
    TBUIButton* close = game_ui::CreateCloseButton(p);
    eng::GameObject* lock = game_ui::CreateLockGroup(s.root->transform());

    auto* rate = s.root->AddComponent<RatePopup>();
    rate->popup = s.panel;
    rate->btnClose = close;
    rate->btnLike = like;
    rate->lockGroup = lock;
    rate->LoadRateLinks();
    s.root->SetActive(false);
    return rate;
}

SettingPopup* CreateSettingPopup(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("SettingPopup", parent, kSettingPanel, "Settings");
    eng::Transform* p = s.panel->transform();

    TBUIButton* sound = CreateSwitchRow("btnSound", "Sound", kSoundRowY, p);
    TBUIButton* music = CreateSwitchRow("btnMusic", "Music", kMusicRowY, p);
    TBUIButton* rate =
        game_ui::CreateLabelButton("btnRate", p, At(kCenter, {0, kRateY}, {560, 160}),
                                   "ui/btn_wide_green", "Rate us", 60, "ui/icon_heart");
    for (QVRType::Channel c : kNoticeChannels) CreateNoticeButtons(c, p);
    TBUIButton* close = game_ui::CreateCloseButton(p);
    eng::GameObject* lock = game_ui::CreateLockGroup(s.root->transform());

    auto* popup = s.root->AddComponent<SettingPopup>();
    popup->popup = s.panel;
    popup->btnClose = close;
    popup->btnRate = rate;
    popup->btnSound = sound;
    popup->btnMusic = music;
    popup->sprite_SoundOn = eng::Resources::LoadSprite("ui/icon_sound_on");
    popup->sprite_SoundOff = eng::Resources::LoadSprite("ui/icon_sound_off");
    popup->sprite_MusicOn = eng::Resources::LoadSprite("ui/icon_music");
    popup->sprite_MusicOff = eng::Resources::LoadSprite("ui/icon_music_off");
    popup->icon_Sound = CreateSwitchIcon("icon_Sound", sound, "ui/icon_sound_on");
    popup->icon_Music = CreateSwitchIcon("icon_Music", music, "ui/icon_music");
    popup->lockGroup = lock;
    s.root->SetActive(false);
    return popup;
}

LevelPopup* CreateLevelPopup(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("LevelPopup", parent, kLevelPanel, "Levels", kLevelPanelOffset);
    eng::Transform* p = s.panel->transform();

    // Stars collected, on a light pill under the ribbon.
    eng::Image* counter = game_ui::CreateSprite(
        "starCounter", p, At(kTopCenter, {0, -170}, {360, 96}), "ui/panel_inner");
    game_ui::AddIcon("iconStar", counter->transform(), "ui/star_on", 84, {-120, 4});
    eng::Text* txtCounStar =
        game_ui::CreateText("txtCounStar", counter->transform(), At(kCenter, {30, 2}, {240, 90}),
                            "0/3000", 48, game_ui::kTextDark);

    // The scroll view: it clips the cells to its rect and takes drags anywhere inside it.
    eng::Image* view = game_ui::CreateImage("scrollView", p,
                                            RectLayout{{0, 0},
                                                       {1, 1},
                                                       {0.5f, 0.5f},
                                                       {0, (kListBottom - kListTop) / 2},
                                                       {-2 * kListSide, -(kListTop + kListBottom)}},
                                            {0, 0, 0, 0}, true);
    view->gameObject()->AddComponent<eng::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    scroll->content =
        game_ui::CreateRect("content", view->transform(), game_ui::Stretched())->rectTransform();
    auto* grid = view->gameObject()->AddComponent<eng::VirtualGrid>();
    grid->scrollRect = scroll;
    grid->columns = kColumns;
    grid->cellSize = kCellSize;
    grid->spacing = kCellSpacing;
    grid->padding.top = 10;
    grid->padding.bottom = 10;
    auto* adapter = view->gameObject()->AddComponent<BasicGridAdapter>();
    adapter->grid = grid;
    CellArt art{eng::Resources::LoadSprite("Skin/0/face"), eng::Resources::LoadSprite("ui/lock"),
                eng::Resources::LoadSprite("ui/star_on"),
                eng::Resources::LoadSprite("ui/star_dark"),
                eng::UIAnimations::Load("presets/Punch/ButtonPunch")};
    adapter->itemTemplate =
        eng::Template([art](eng::Transform* p) { return BuildLevelCell(art, p); });

    TBUIButton* close = game_ui::CreateCloseButton(p);
    eng::GameObject* lock = game_ui::CreateLockGroup(s.root->transform());

    auto* popup = s.root->AddComponent<LevelPopup>();
    popup->btnClose = close;
    popup->popup = s.panel;
    popup->lockGroup = lock;
    popup->txtCounStar = txtCounStar;
    s.root->SetActive(false);
    return popup;
}

}  // namespace game_scenes
