// The "Play" scene: camera and background, tray marker, the heads-up display with the helper
// buttons and the tutorial overlays, the idle gift, the timed video offer, the popup roots, the
// input lock and the play-screen controller wired to all of them. Layout in canvas units of
// 1080×1920; the art comes from assets/ui.
#include <string>
#include <vector>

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
    eng::GameObject* icon = AddIcon("icon", t, iconSprite, kHelperSize * 0.6f)->gameObject();

    // Locked: the button greys out under a padlock.
    eng::GameObject* lock =
        game_ui::CreateSprite("lock", t, game_ui::Stretched(), "ui/btn_round_grey")->gameObject();
    AddIcon("lockIcon", lock->transform(), "ui/lock", kHelperSize * 0.45f, {0, 18});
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
        "starGroup", parent, At(kTopCenter, {0, -182}, {frameWidth + kStarSize, kStarSize}));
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

}  // namespace

void BuildPlay() {
    eng::GameObject* cam = game_ui::CreateMainCamera(kPlayCameraSize);
    cam->AddComponent<CameraFitWidth>()->initialSize = kPlayCameraSize;
    // Refits the view when the bottom panel makes room for an ad banner (wired below).
    auto* bannerFit = cam->AddComponent<BannerCameraFit>();
    eng::GameObject* background = game_ui::CreateWorldBackground(cam->GetComponent<eng::Camera>());
    CreateSkinnedBackground(background, SkinType::GAME_BG);
    bannerFit->background = background->transform();

    // Where the tray sits in the world: the board moves its tray anchor to this height. It
    // starts at the 9:16 height and then follows a point of the HUD just above the footer
    // (see trayAnchor), so that other screens keep the tray clear of the footer.
    eng::GameObject* trayMarker = eng::GameObject::Create("slotBGTranform");
    trayMarker->transform()->SetLocalPosition({0, kTrayMarkerY, 0});

    eng::GameObject* tut1 = CreateTut1Overlay();

    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    // The top and bottom bars stay clear of notches and rounded corners.
    eng::Transform* hud = game_ui::CreateSafeArea(root)->transform();

    // ---- Top of the screen: level label, star bar, pause, spin and piggy bank ----------------
    eng::Text* txtLevel = game_ui::CreateText("txtLevel", hud, At(kTopCenter, {0, -86}, {520, 90}),
                                              "Level: 1", 60, game_ui::kTextDark);
    AddPopView(txtLevel->gameObject());

    StarGroup* starGroup = CreateStarGroup(hud);
    // The coin balance, on a pill under the star bar and clear of the board.
    CreateCoinGroup(hud, At(kTopCenter, {0, -288}, {240, 64}));

    const eng::Vec2 cornerSize{kCornerButton, kCornerButton};
    TBUIButton* btnPause = CreateIconButton("btnPause", hud, At(kTopLeft, kCornerInset, cornerSize),
                                            "ui/btn_round_blue", "ui/icon_pause", 0.55f);
    TBUIButton* btnWatchVideo = game_ui::CreateButton(
        "btnWatchVideo", hud, At(kTopRight, {-kCornerInset.x, kCornerInset.y}, cornerSize),
        "ui/btn_round_yellow");
    {
        // The lucky wheel on the button wobbles while a free spin is due; otherwise the time to
        // the next one shows under it. A "!" badge keeps calling for a spin.
        eng::Image* wheel =
            AddIcon("iconWheel", btnWatchVideo->transform(), "ui/wheel", kCornerButton * 0.68f);
        auto* spinButton = btnWatchVideo->gameObject()->AddComponent<SpinButtonManager>();
        spinButton->icon = wheel;
        spinButton->countDownTimeGroup = CreateSpinCountDown(btnWatchVideo->transform());
        eng::Image* notify =
            game_ui::CreateSprite("notify", btnWatchVideo->transform(),
                                  At({1, 1}, {-16, -16}, {56, 56}), "ui/badge_notify");
        notify->gameObject()->AddComponent<IconNotification>();
    }
    TBUIButton* btnPigBank = CreateIconButton(
        "btnPigBank", hud,
        At(kTopRight, {-kCornerInset.x, kSecondRowY}, {kSecondButton, kSecondButton}),
        "ui/btn_round_green", "ui/piggy", 0.7f);

    // The bank's coin label stands where the hidden piggy bank button would, and opens the bank.
    CreatePiggyBankCoinGroup(hud);

    // The board's top stays under the top bar when the view makes room for a banner.
    eng::GameObject* boardTopLimit = game_ui::CreateRect(
        "boardTopLimit", hud,
        RectLayout{kTopCenter, kTopCenter, kTopCenter, {0, 0}, {10, kTopBarDepth}});

    // ---- Bottom: footer and helper buttons, with the helper tutorials' overlays as later
    // siblings (a button moved to the last index draws above them). The whole group moves up
    // over an ad banner, the tray's point with it ----------------------------------------------
    eng::GameObject* helpers = game_ui::CreateRect("groupHelpers", hud, game_ui::Stretched());
    auto* bannerLift = helpers->AddComponent<BannerLift>();
    // The tray's place on screen: at 9:16 exactly the world height kTrayMarkerY, elsewhere the
    // same distance above the footer.
    eng::GameObject* trayAnchor = game_ui::CreateRect(
        "trayAnchor", helpers->transform(), At(kBottomCenter, {0, kTrayAnchorY}, {10, 10}));
    trayMarker->AddComponent<ScreenAnchoredMarker>()->uiAnchor = trayAnchor;
    bannerFit->lift = bannerLift;
    bannerFit->trayAnchor = trayAnchor;
    bannerFit->topLimit = boardTopLimit;
    eng::Image* footer =
        game_ui::CreateSprite("bgFooter", helpers->transform(),
                              RectLayout{{0, 0},
                                         {1, 0},
                                         {0.5f, 0},
                                         {0, -kFooterBleed},
                                         {-2 * kFooterSideMargin, kFooterHeight + kFooterBleed}},
                              "ui/panel_inner", kFooterTint);
    AddPopView(footer->gameObject());
    HelperButton undo = CreateHelperButton("Undo", "ui/btn_round_blue", "ui/icon_undo",
                                           -kHelperSpacing, helpers->transform());
    HelperButton suggest = CreateHelperButton("Suggest", "ui/btn_round_purple", "ui/icon_suggest",
                                              0, helpers->transform());
    HelperButton shuffle = CreateHelperButton("Shuffle", "ui/btn_round_orange", "ui/icon_shuffle",
                                              kHelperSpacing, helpers->transform());
    std::vector<eng::GameObject*> tuts;
    for (int n = 2; n <= 4; ++n) {
        eng::GameObject* tut =
            game_ui::CreateImage("tut" + std::to_string(n) + "Obj", helpers->transform(),
                                 game_ui::StretchedBeyond(kDimmerBleed), kDim, true)
                ->gameObject();
        tut->SetActive(false);
        tuts.push_back(tut);
    }

    // ---- The timed video offer: under the pause button, clear of the board -------------------
    eng::GameObject* adsObj = game_ui::CreateRect("Ads", root, game_ui::Stretched());
    adsObj->AddComponent<eng::SafeArea>();  // a stretched panel: its anchors follow the safe area
    eng::Image* ad = game_ui::CreateSprite(
        "ad", adsObj->transform(),
        At(kTopLeft, {kCornerInset.x, kSecondRowY}, {kSecondButton, kSecondButton}),
        "ui/btn_round_purple", eng::Color::White(), true);
    AddIcon("icon", ad->transform(), "ui/icon_video", kSecondButton * 0.5f, {0, 14});
    game_ui::CreateText("label", ad->transform(), At({0.5f, 0}, {0, 36}, {kSecondButton, 40}),
                        "+1 ALL", 26);
    eng::Text* adTime =
        game_ui::CreateText("time", ad->transform(), At({0.5f, 0}, {0, -28}, {200, 50}), "00:10",
                            38, game_ui::kTextDark);
    ad->gameObject()->SetActive(false);
    auto* ads = adsObj->AddComponent<Ads>();
    ads->ad = ad->gameObject();
    ads->time = adTime;

    // ---- The idle gift ------------------------------------------------------------------------
    eng::GameObject* gift = game_ui::CreateFullScreenLayer("gift", root, kDim);
    eng::Image* giftPanel =
        game_ui::CreateSprite("popup", gift->transform(), At(kCenter, {0, 0}, {820, 800}),
                              "ui/panel_popup", eng::Color::White(), true);
    eng::Transform* gp = giftPanel->transform();
    game_ui::CreateSprite("ribbon", gp, At(kTopCenter, {0, 0}, {680, 160}), "ui/panel_title");
    game_ui::CreateText("txtTitle", gp, At(kTopCenter, {0, 8}, {540, 110}), "Free Gift", 56);
    eng::Image* giftPicture =
        game_ui::CreateSprite("picture", gp, At(kCenter, {0, 130}, {230, 230}), "ui/gift");
    giftPicture->preserveAspect = true;
    game_ui::CreateText("txtContent", gp, At(kCenter, {0, -60}, {700, 140}),
                        "Watch a video:\n+1 undo, +1 hint, +1 shuffle", 40, game_ui::kTextDark);
    TBUIButton* giftAdd = game_ui::CreateButton("btnAdd", gp, At({0.5f, 0}, {0, 140}, {460, 160}),
                                                "ui/btn_wide_green", "Watch", 56);
    AddIcon("icon", giftAdd->transform(), "ui/icon_video", 80, {-150, 8});
    TBUIButton* giftClose = CreateIconButton("btnClose", gp, At(kTopRight, {-36, -36}, {110, 110}),
                                             "ui/btn_round_red", "ui/icon_close", 0.55f);
    gift->SetActive(false);

    // ---- The controller (its object also carries the pointing hand) --------------------------
    eng::GameObject* controllerObj =
        game_ui::CreateRect("GamePlayManager", root, game_ui::Stretched());
    auto* gpm = controllerObj->AddComponent<GamePlayManager>();
    gpm->isPlayTest = playTest;

    // ---- Popups, then the input lock above everything ------------------------------------------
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
    eng::GameObject* lockGroup = game_ui::CreateFullScreenLayer("lockGroup", root, kClear);

    // ---- References -----------------------------------------------------------------------------
    gpm->btnPause = btnPause;
    gpm->btnUndo = undo.button;
    gpm->btnSuggest = suggest.button;
    gpm->btnShuffle = shuffle.button;
    gpm->btnWatchVideo = btnWatchVideo;
    gpm->btnPigBank = btnPigBank;
    gpm->txtUndoCount = undo.count;
    gpm->txtSuggestCount = suggest.count;
    gpm->txtShuffleCount = shuffle.count;
    gpm->txtUndoAdd = undo.add;
    gpm->txtSuggestAdd = suggest.add;
    gpm->txtShuffleAdd = shuffle.add;
    AddHelperOfferButton(undo.add, Config::ITEMHELP_TYPE::UNDO);
    AddHelperOfferButton(suggest.add, Config::ITEMHELP_TYPE::SUGGEST);
    AddHelperOfferButton(shuffle.add, Config::ITEMHELP_TYPE::SHUFFLE);
    gpm->objUndoBG = undo.bg;
    gpm->objSuggestBG = suggest.bg;
    gpm->objShuffleBG = shuffle.bg;
    gpm->txtLevel = txtLevel;
    gpm->bgFooter = footer->gameObject();
    gpm->starGroup = starGroup;
    gpm->lockGroup = lockGroup;
    gpm->gift = gift;
    gpm->tut1Obj = tut1;
    gpm->tut2Obj = tuts[0];
    gpm->tut3Obj = tuts[1];
    gpm->tut4Obj = tuts[2];
    gpm->slotBGTranform = trayMarker->transform();
    // A playtest plays the level held in memory.
    AddPlaytest(gpm);

    // The gift's buttons, bound as the scene would bind them.
    eng::Ref<GamePlayManager> controller = gpm;
    giftAdd->OnPointerClickCallBack_Completed.Add([controller] {
        if (controller) controller->GiftAdd();
    });
    giftClose->OnPointerClickCallBack_Completed.Add([controller] {
        if (controller) controller->CloseGift();
    });
}

}  // namespace game_scenes
