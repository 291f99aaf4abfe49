// The "Play" scene: camera and background, tray marker, the heads-up display with the helper
// buttons and the tutorial overlays, the idle gift, the timed video offer, the popup roots, the
// input lock and the play-screen controller wired to all of them. Layout in canvas units of
// 1080×1920; the art comes from assets/ui.
#include <array>
#include <string>

#include "core/star_group.h"
#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "flow/ads.h"
#include "flow/banner_camera_fit.h"
#include "flow/banner_lift.h"
#include "flow/camera_fit_width.h"
#include "flow/game_play_manager.h"
#include "flow/icon_notification.h"
#include "meta/button_item_lock_manager.h"
#include "meta/buy_item_popup.h"
#include "meta/chest_popup.h"
#include "meta/free_item_popup.h"
#include "meta/lose_popup2.h"
#include "meta/pause_popup2.h"
#include "meta/piggy_bank_popup.h"
#include "meta/rate_popup.h"
#include "meta/reward_popup.h"
#include "meta/shop_popup2.h"
#include "meta/spin_button_manager.h"
#include "meta/spin_countdown.h"
#include "meta/spin_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "meta/win_popup2.h"
#include "scenes/game/coin_displays.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/screen_anchored_marker.h"
#include "scenes/game/sorting_layers.h"
#include "scenes/game/ui_build.h"
#include "state/user_skin.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::AddPopView;
using game_ui::At;
using game_ui::CreateIconButton;
using game_ui::RectLayout;

namespace {

const eng::Color kClear{0, 0, 0, 0};
const eng::Color kDim{0, 0, 0, 0.65f};
/// The footer panel: the light inset box, a little see-through.
const eng::Color kFooterTint{1, 1, 1, 0.8f};

// Anchors.
constexpr eng::Vec2 kTopLeft{0, 1}, kTopCenter{0.5f, 1}, kTopRight{1, 1};
constexpr eng::Vec2 kBottomCenter{0.5f, 0}, kCenter{0.5f, 0.5f};

/// Corner buttons of the top bar: size and centre from the top corner (canvas units).
constexpr float kCornerButton = 140;
constexpr eng::Vec2 kCornerInset{95, -95};
/// The column under each corner button: the piggy bank (right), the video offer (left).
constexpr float kSecondRowY = -265;
constexpr float kSecondButton = 140;

/// Footer: visible height and how far it reaches below the safe area (canvas units), so that
/// no gap shows under a safe area that stops short of the screen's edge.
constexpr float kFooterHeight = 280;
constexpr float kFooterBleed = 160;
constexpr float kFooterSideMargin = 18;
/// Centre line of the helper buttons above the bottom, their size and spacing (canvas units).
constexpr float kHelperY = 140;
constexpr float kHelperSize = 200;
constexpr float kHelperSpacing = 300;
/// Height of the tray's screen point above the bottom (canvas units): the world height
/// kTrayMarkerY seen through the 9:16 camera, where one world unit is 1920 ÷ 22.08 canvas units.
constexpr float kTrayAnchorY =
    game_ui::kRefHeight / 2 + kTrayMarkerY * game_ui::kRefHeight / (2 * kPlayCameraSize);
/// How far the top bar reaches down from the top of the safe area: the coin pill and the
/// second row of corner buttons (canvas units).
constexpr float kTopBarDepth = 340;
/// Full-screen dimmers inside the safe area reach this far beyond it (canvas units).
constexpr float kDimmerBleed = 400;

/// Width of the star bar (canvas units); the star icons are placed along it by StarGroup.
constexpr float kStarBarWidth = StarGroup::BAR_WIDTH;
/// The frame keeps the art's height (48: its slices have no middle row to stretch) and holds
/// the fill 4 canvas units in from each edge, as the art does (392 × 40 in 400 × 48).
constexpr float kStarBarFillHeight = 40;
constexpr float kStarBarFrameMargin = 4;
constexpr float kStarSize = 92;

/// Count badges on the helper buttons: size and centre from the button's top-right corner.
constexpr float kBadgeSize = 76;
constexpr float kPlusBadgeSize = 84;
constexpr eng::Vec2 kBadgeInset{-24, -24};
/// A helper button's icon, and its padlock while locked, as shares of the button's size.
constexpr float kHelperIconShare = 0.6f;
constexpr float kLockIconShare = 0.45f;

/// The level label at the top centre, and the star bar and the coin pill under it.
constexpr eng::Vec2 kLevelLabelAt{0, -86}, kLevelLabelSize{520, 90};
constexpr int kLevelLabelFont = 60;
constexpr float kStarBarY = -182;
constexpr eng::Vec2 kCoinPillAt{0, -288}, kCoinPillSize{240, 64};
/// The corner buttons' pictures as shares of the button: pause, the wheel, the piggy bank.
constexpr float kPauseIconShare = 0.55f;
constexpr float kWheelShare = 0.68f;
constexpr float kPiggyShare = 0.7f;
/// The "!" badge on the wheel button, from its top-right corner.
constexpr eng::Vec2 kNotifyInset{-16, -16}, kNotifySize{56, 56};

/// The video offer's picture, its "+1 ALL" line and its countdown (from the button's bottom).
constexpr float kOfferIconShare = 0.5f;
constexpr eng::Vec2 kOfferIconAt{0, 14};
constexpr eng::Vec2 kOfferLabelAt{0, 36};
constexpr float kOfferLabelHeight = 40;
constexpr int kOfferLabelFont = 26;
constexpr eng::Vec2 kOfferTimeAt{0, -28}, kOfferTimeSize{200, 50};
constexpr int kOfferTimeFont = 38;

/// The idle gift's panel and what it holds (from the panel's centre, top or bottom).
constexpr eng::Vec2 kGiftPanelSize{820, 800};
constexpr eng::Vec2 kGiftRibbonSize{680, 160};
constexpr eng::Vec2 kGiftTitleAt{0, 8}, kGiftTitleSize{540, 110};
constexpr int kGiftTitleFont = 56;
constexpr eng::Vec2 kGiftPictureAt{0, 130}, kGiftPictureSize{230, 230};
constexpr eng::Vec2 kGiftTextAt{0, -60}, kGiftTextSize{700, 140};
constexpr int kGiftTextFont = 40;
constexpr eng::Vec2 kGiftWatchAt{0, 140}, kGiftWatchSize{460, 160};
constexpr int kGiftWatchFont = 56;
constexpr float kGiftWatchIcon = 80;
constexpr eng::Vec2 kGiftWatchIconAt{-150, 8};
constexpr eng::Vec2 kGiftCloseInset{-36, -36}, kGiftCloseSize{110, 110};
constexpr float kGiftCloseIconShare = 0.55f;

struct HelperButton {
    TBUIButton* button = nullptr;
    eng::GameObject* bg = nullptr;
    eng::Text* count = nullptr;
    eng::Text* add = nullptr;
};

/// One helper button: icon (open look), lock decoration, count badge background, count and
/// "+" badge. Names follow the controller's fields (objUndoBG, txtUndoCount, txtUndoAdd).
HelperButton CreateHelperButton(const std::string& kind, const std::string& buttonSprite,
                                const std::string& iconSprite, float x, eng::Transform* parent) {
    HelperButton h;
    h.button = game_ui::CreateButton("btn" + kind, parent,
                                     At(kBottomCenter, {x, kHelperY}, {kHelperSize, kHelperSize}),
                                     buttonSprite);
    eng::Transform* t = h.button->transform();
    eng::GameObject* icon =
        AddIcon("icon", t, iconSprite, kHelperSize * kHelperIconShare)->gameObject();

    // Locked: the button greys out under a padlock.
    eng::GameObject* lock =
        game_ui::CreateSprite("lock", t, game_ui::Stretched(), "ui/btn_round_grey")->gameObject();
    AddIcon("lockIcon", lock->transform(), "ui/lock", kHelperSize * kLockIconShare, {0, 18});
    game_ui::CreateText("lockLabel", lock->transform(), At(kCenter, {0, -52}, {180, 50}), "LOCK",
                        30);
    auto* lockManager = h.button->gameObject()->AddComponent<ButtonItemLockManager>();
    lockManager->listObj_Opens = {icon};
    lockManager->listObj_Locks = {lock};

    const RectLayout badge = At({1, 1}, kBadgeInset, {kBadgeSize, kBadgeSize});
    h.bg = game_ui::CreateSprite("obj" + kind + "BG", t, badge, "ui/badge_count")->gameObject();
    RectLayout countText = badge;
    countText.position.y += 3;  // the digits' optical centre
    h.count = game_ui::CreateText("txt" + kind + "Count", t, countText, "0", 42);
    // "+" when the helper is used up: the text stays for the record, the green badge shows it
    // and keeps drawing the eye.
    h.add = game_ui::CreateText("txt" + kind + "Add", t, badge, "+", 52, kClear);
    eng::Image* plus = game_ui::CreateSprite("badgePlus", h.add->transform(),
                                             At(kCenter, {0, 0}, {kPlusBadgeSize, kPlusBadgeSize}),
                                             "ui/badge_plus");
    plus->gameObject()->AddComponent<IconNotification>();
    h.add->gameObject()->SetActive(false);
    return h;
}

/// The level-1 guide's dimmer: a world sprite over the board, under the guided tiles' layers.
eng::GameObject* CreateTut1Overlay() {
    eng::GameObject* go = eng::GameObject::Create("tut1Obj");
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    // World units: larger than any view (22.08 high at 9:16, more on tall screens).
    sr->SetSize({60, 60});
    sr->color = kDim;
    sr->SetSortingLayerName(kTut1OverlayLayer);
    sr->sortingOrder = kTut1OverlayOrder;
    go->SetActive(false);
    return go;
}

/// The star bar: frame, fill (imgProgress) and the three star icons (StarGroup places them).
StarGroup* CreateStarGroup(eng::Transform* parent) {
    const float frameWidth = kStarBarWidth + 2 * kStarBarFrameMargin;
    const float frameHeight = kStarBarFillHeight + 2 * kStarBarFrameMargin;
    eng::GameObject* stars = game_ui::CreateRect(
        "starGroup", parent, At(kTopCenter, {0, kStarBarY}, {frameWidth + kStarSize, kStarSize}));
    AddPopView(stars);
    game_ui::CreateSprite("progressBG", stars->transform(),
                          At(kCenter, {0, 0}, {frameWidth, frameHeight}), "ui/progress_frame");
    eng::Image* progress = game_ui::CreateImage(
        "imgProgress", stars->transform(), At(kCenter, {0, 0}, {kStarBarWidth, kStarBarFillHeight}),
        eng::Color::White(), false);
    progress->sprite = eng::Resources::LoadSprite("ui/progress_fill_gold");
    progress->type = eng::Image::Type::Filled;
    progress->fillMethod = eng::Image::FillMethod::Horizontal;
    progress->fillOrigin = eng::Image::OriginLeft;
    auto* starGroup = stars->AddComponent<StarGroup>();
    for (int i = 0; i < 3; ++i) {
        eng::Image* star =
            game_ui::CreateSprite("star" + std::to_string(i + 1), stars->transform(),
                                  At(kCenter, {0, 0}, {kStarSize, kStarSize}), "ui/star_on");
        star->preserveAspect = true;
        starGroup->listStars.push_back(star);
    }
    starGroup->spriteStar_Dark = eng::Resources::LoadSprite("ui/star_dark");
    starGroup->imgProgress = progress;
    return starGroup;
}

/// The world part of the screen: the camera (refitted for an ad banner), the skinned
/// background, the tray's marker and the level-1 guide's dimmer.
struct PlayWorld {
    BannerCameraFit* bannerFit = nullptr;
    eng::GameObject* trayMarker = nullptr;
    eng::GameObject* tut1 = nullptr;
};

PlayWorld BuildPlayWorld() {
    PlayWorld w;
    eng::GameObject* cam = game_ui::CreateMainCamera(kPlayCameraSize);
    cam->AddComponent<CameraFitWidth>()->initialSize = kPlayCameraSize;
    // Refits the view when the bottom panel makes room for an ad banner (wired by the footer).
    w.bannerFit = cam->AddComponent<BannerCameraFit>();
    eng::GameObject* background = game_ui::CreateWorldBackground(cam->GetComponent<eng::Camera>());
    CreateSkinnedBackground(background, SkinType::GAME_BG);
    w.bannerFit->background = background->transform();

    // Where the tray sits in the world: the board moves its tray anchor to this height. It
    // starts at the 9:16 height and then follows a point of the HUD just above the footer
    // (the footer's trayAnchor), so that other screens keep the tray clear of the footer.
    w.trayMarker = eng::GameObject::Create("slotBGTranform");
    w.trayMarker->transform()->SetLocalPosition({0, kTrayMarkerY, 0});

    w.tut1 = CreateTut1Overlay();
    return w;
}

/// The top of the screen: level label, star bar, coins, pause, the lucky wheel and the piggy
/// bank, and the line the board's top stays under.
struct PlayHud {
    eng::Text* txtLevel = nullptr;
    StarGroup* starGroup = nullptr;
    TBUIButton* btnPause = nullptr;
    TBUIButton* btnWatchVideo = nullptr;
    TBUIButton* btnPigBank = nullptr;
    eng::GameObject* boardTopLimit = nullptr;
};

PlayHud BuildPlayHud(eng::Transform* hud) {
    PlayHud h;
    h.txtLevel =
        game_ui::CreateText("txtLevel", hud, At(kTopCenter, kLevelLabelAt, kLevelLabelSize),
                            "Level: 1", kLevelLabelFont, game_ui::kTextDark);
    AddPopView(h.txtLevel->gameObject());

    h.starGroup = CreateStarGroup(hud);
    // The coin balance, on a pill under the star bar and clear of the board.
    CreateCoinGroup(hud, At(kTopCenter, kCoinPillAt, kCoinPillSize));

    const eng::Vec2 cornerSize{kCornerButton, kCornerButton};
    h.btnPause = CreateIconButton("btnPause", hud, At(kTopLeft, kCornerInset, cornerSize),
                                  "ui/btn_round_blue", "ui/icon_pause", kPauseIconShare);
    h.btnWatchVideo = game_ui::CreateButton(
        "btnWatchVideo", hud, At(kTopRight, {-kCornerInset.x, kCornerInset.y}, cornerSize),
        "ui/btn_round_yellow");
    {
        // The lucky wheel on the button wobbles while a free spin is due; otherwise the time to
        // the next one shows under it. A "!" badge keeps calling for a spin.
        eng::Transform* button = h.btnWatchVideo->transform();
        eng::Image* wheel = AddIcon("iconWheel", button, "ui/wheel", kCornerButton * kWheelShare);
        auto* spinButton = h.btnWatchVideo->gameObject()->AddComponent<SpinButtonManager>();
        spinButton->icon = wheel;
        spinButton->countDownTimeGroup = CreateSpinCountDown(button);
        eng::Image* notify = game_ui::CreateSprite(
            "notify", button, At({1, 1}, kNotifyInset, kNotifySize), "ui/badge_notify");
        notify->gameObject()->AddComponent<IconNotification>();
    }
    h.btnPigBank = CreateIconButton(
        "btnPigBank", hud,
        At(kTopRight, {-kCornerInset.x, kSecondRowY}, {kSecondButton, kSecondButton}),
        "ui/btn_round_green", "ui/piggy", kPiggyShare);

    // The bank's coin label stands where the hidden piggy bank button would, and opens the bank.
    CreatePiggyBankCoinGroup(hud);

    // The board's top stays under the top bar when the view makes room for a banner.
    h.boardTopLimit = game_ui::CreateRect(
        "boardTopLimit", hud,
        RectLayout{kTopCenter, kTopCenter, kTopCenter, {0, 0}, {10, kTopBarDepth}});
    return h;
}

/// The bottom of the screen: footer and helper buttons, with the helper tutorials' overlays as
/// later siblings (a button moved to the last index draws above them). The whole group moves
/// up over an ad banner, the tray's point with it.
struct PlayFooter {
    eng::GameObject* bgFooter = nullptr;
    HelperButton undo, suggest, shuffle;
    /// The overlays of the level 2, 3 and 4 tutorials.
    std::array<eng::GameObject*, 3> tuts{};
};

PlayFooter BuildPlayFooter(eng::Transform* hud, const PlayWorld& world, const PlayHud& top) {
    PlayFooter f;
    eng::GameObject* helpers = game_ui::CreateRect("groupHelpers", hud, game_ui::Stretched());
    auto* bannerLift = helpers->AddComponent<BannerLift>();
    // The tray's place on screen: at 9:16 exactly the world height kTrayMarkerY, elsewhere the
    // same distance above the footer.
    eng::GameObject* trayAnchor = game_ui::CreateRect(
        "trayAnchor", helpers->transform(), At(kBottomCenter, {0, kTrayAnchorY}, {10, 10}));
    world.trayMarker->AddComponent<ScreenAnchoredMarker>()->uiAnchor = trayAnchor;
    world.bannerFit->lift = bannerLift;
    world.bannerFit->trayAnchor = trayAnchor;
    world.bannerFit->topLimit = top.boardTopLimit;
    eng::Image* footer =
        game_ui::CreateSprite("bgFooter", helpers->transform(),
                              RectLayout{{0, 0},
                                         {1, 0},
                                         {0.5f, 0},
                                         {0, -kFooterBleed},
                                         {-2 * kFooterSideMargin, kFooterHeight + kFooterBleed}},
                              "ui/panel_inner", kFooterTint);
    AddPopView(footer->gameObject());
    f.bgFooter = footer->gameObject();
    f.undo = CreateHelperButton("Undo", "ui/btn_round_blue", "ui/icon_undo", -kHelperSpacing,
                                helpers->transform());
    f.suggest = CreateHelperButton("Suggest", "ui/btn_round_purple", "ui/icon_suggest", 0,
                                   helpers->transform());
    f.shuffle = CreateHelperButton("Shuffle", "ui/btn_round_orange", "ui/icon_shuffle",
                                   kHelperSpacing, helpers->transform());
    for (size_t i = 0; i < f.tuts.size(); ++i) {
        eng::GameObject* tut =
            game_ui::CreateImage("tut" + std::to_string(i + 2) + "Obj", helpers->transform(),
                                 game_ui::StretchedBeyond(kDimmerBleed), kDim, true)
                ->gameObject();
        tut->SetActive(false);
        f.tuts[i] = tut;
    }
    return f;
}

/// The timed video offer: under the pause button, clear of the board. It runs itself (Ads).
void BuildVideoOffer(eng::Transform* root) {
    eng::GameObject* adsObj = game_ui::CreateRect("Ads", root, game_ui::Stretched());
    adsObj->AddComponent<eng::SafeArea>();  // a stretched panel: its anchors follow the safe area
    eng::Image* ad = game_ui::CreateSprite(
        "ad", adsObj->transform(),
        At(kTopLeft, {kCornerInset.x, kSecondRowY}, {kSecondButton, kSecondButton}),
        "ui/btn_round_purple", eng::Color::White(), true);
    AddIcon("icon", ad->transform(), "ui/icon_video", kSecondButton * kOfferIconShare,
            kOfferIconAt);
    game_ui::CreateText("label", ad->transform(),
                        At(kBottomCenter, kOfferLabelAt, {kSecondButton, kOfferLabelHeight}),
                        "+1 ALL", kOfferLabelFont);
    eng::Text* adTime = game_ui::CreateText("time", ad->transform(),
                                            At(kBottomCenter, kOfferTimeAt, kOfferTimeSize),
                                            "00:10", kOfferTimeFont, game_ui::kTextDark);
    ad->gameObject()->SetActive(false);
    auto* ads = adsObj->AddComponent<Ads>();
    ads->ad = ad->gameObject();
    ads->time = adTime;
}

/// The idle gift: a dimmed layer with the offer's panel, hidden until the controller shows it.
struct PlayGift {
    eng::GameObject* gift = nullptr;
    TBUIButton* btnAdd = nullptr;
    TBUIButton* btnClose = nullptr;
};

PlayGift BuildGift(eng::Transform* root) {
    PlayGift g;
    g.gift = game_ui::CreateFullScreenLayer("gift", root, kDim);
    eng::Image* giftPanel =
        game_ui::CreateSprite("popup", g.gift->transform(), At(kCenter, {0, 0}, kGiftPanelSize),
                              "ui/panel_popup", eng::Color::White(), true);
    eng::Transform* gp = giftPanel->transform();
    game_ui::CreateSprite("ribbon", gp, At(kTopCenter, {0, 0}, kGiftRibbonSize), "ui/panel_title");
    game_ui::CreateText("txtTitle", gp, At(kTopCenter, kGiftTitleAt, kGiftTitleSize), "Free Gift",
                        kGiftTitleFont);
    eng::Image* giftPicture = game_ui::CreateSprite(
        "picture", gp, At(kCenter, kGiftPictureAt, kGiftPictureSize), "ui/gift");
    giftPicture->preserveAspect = true;
    game_ui::CreateText("txtContent", gp, At(kCenter, kGiftTextAt, kGiftTextSize),
                        "Watch a video:\n+1 undo, +1 hint, +1 shuffle", kGiftTextFont,
                        game_ui::kTextDark);
    g.btnAdd = game_ui::CreateButton("btnAdd", gp, At(kBottomCenter, kGiftWatchAt, kGiftWatchSize),
                                     "ui/btn_wide_green", "Watch", kGiftWatchFont);
    AddIcon("icon", g.btnAdd->transform(), "ui/icon_video", kGiftWatchIcon, kGiftWatchIconAt);
    g.btnClose = CreateIconButton("btnClose", gp, At(kTopRight, kGiftCloseInset, kGiftCloseSize),
                                  "ui/btn_round_red", "ui/icon_close", kGiftCloseIconShare);
    g.gift->SetActive(false);
    return g;
}

/// Everything the controller is handed, as the builders made it.
struct PlayScreenParts {
    PlayWorld world;
    PlayHud top;
    PlayFooter footer;
    PlayGift gift;
    eng::GameObject* lockGroup = nullptr;
};

/// Gives the controller its references and binds the gift's buttons to it.
void HandOver(GamePlayManager& gpm, const PlayScreenParts& p) {
    gpm.btnPause = p.top.btnPause;
    gpm.btnUndo = p.footer.undo.button;
    gpm.btnSuggest = p.footer.suggest.button;
    gpm.btnShuffle = p.footer.shuffle.button;
    gpm.btnWatchVideo = p.top.btnWatchVideo;
    gpm.btnPigBank = p.top.btnPigBank;
    gpm.txtUndoCount = p.footer.undo.count;
    gpm.txtSuggestCount = p.footer.suggest.count;
    gpm.txtShuffleCount = p.footer.shuffle.count;
    gpm.txtUndoAdd = p.footer.undo.add;
    gpm.txtSuggestAdd = p.footer.suggest.add;
    gpm.txtShuffleAdd = p.footer.shuffle.add;
    gpm.objUndoBG = p.footer.undo.bg;
    gpm.objSuggestBG = p.footer.suggest.bg;
    gpm.objShuffleBG = p.footer.shuffle.bg;
    gpm.txtLevel = p.top.txtLevel;
    gpm.bgFooter = p.footer.bgFooter;
    gpm.starGroup = p.top.starGroup;
    gpm.lockGroup = p.lockGroup;
    gpm.gift = p.gift.gift;
    gpm.tut1Obj = p.world.tut1;
    gpm.tut2Obj = p.footer.tuts[0];
    gpm.tut3Obj = p.footer.tuts[1];
    gpm.tut4Obj = p.footer.tuts[2];
    gpm.slotBGTranform = p.world.trayMarker->transform();

    // The gift's buttons, bound as the scene would bind them.
    BindClick(p.gift.btnAdd, &gpm, &GamePlayManager::GiftAdd);
    BindClick(p.gift.btnClose, &gpm, &GamePlayManager::CloseGift);
}

}  // namespace

void BuildPlay(bool playTest) {
    PlayScreenParts parts;
    parts.world = BuildPlayWorld();

    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    // The top and bottom bars stay clear of notches and rounded corners.
    eng::Transform* hud = game_ui::CreateSafeArea(root)->transform();
    parts.top = BuildPlayHud(hud);
    parts.footer = BuildPlayFooter(hud, parts.world, parts.top);
    BuildVideoOffer(root);
    parts.gift = BuildGift(root);

    // The controller (its object also carries the pointing hand).
    eng::GameObject* controllerObj =
        game_ui::CreateRect("GamePlayManager", root, game_ui::Stretched());
    auto* gpm = controllerObj->AddComponent<GamePlayManager>();
    gpm->isPlayTest = playTest;

    // Popups, then the input lock above everything.
    gpm->pausePopup = CreatePausePopup(root);
    gpm->winPopup = CreateWinPopup(root);
    gpm->losePopup = CreateLosePopup(root);
    gpm->spinPopup = CreateSpinPopup(root);
    gpm->piggyBankPopup = CreatePiggyBankPopup(root);
    gpm->freeItemPopup = CreateFreeItemPopup(root);
    gpm->buyItemPopup = CreateBuyItemPopup(root);
    gpm->chestPopup = CreateChestPopup(root);
    gpm->rewardPopup = CreateRewardPopup(root);
    gpm->ratePopup = CreateRatePopup(root);
    gpm->shopPopup = CreateShopPopup(root);
    // Toasts show above every popup.
    CreateNotificationLayer(root);
    parts.lockGroup = game_ui::CreateFullScreenLayer("lockGroup", root, kClear);

    // The "+" badges open the helper's offer.
    AddHelperOfferButton(parts.footer.undo.add, Config::ITEMHELP_TYPE::UNDO);
    AddHelperOfferButton(parts.footer.suggest.add, Config::ITEMHELP_TYPE::SUGGEST);
    AddHelperOfferButton(parts.footer.shuffle.add, Config::ITEMHELP_TYPE::SHUFFLE);
    HandOver(*gpm, parts);
    // A playtest plays the level held in memory.
    AddPlaytest(gpm);
}

}  // namespace game_scenes
