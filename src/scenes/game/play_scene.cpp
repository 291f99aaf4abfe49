// The "Play" scene: camera, tray marker, the heads-up display with the helper buttons and the
// tutorial overlays, the idle gift, the timed video offer, the popup roots, the input lock and
// the play-screen controller wired to all of them. Layout in canvas units of 1080×1920.
#include <string>
#include <vector>

#include "core/star_group.h"
#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/ads.h"
#include "flow/game_play_manager.h"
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
#include "meta/spin_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "meta/win_popup2.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::At;
using game_ui::RectLayout;

namespace {

const eng::Color kClear{0, 0, 0, 0};
const eng::Color kDim{0, 0, 0, 0.65f};
const eng::Color kFooter{0.20f, 0.16f, 0.30f, 0.92f};
const eng::Color kHelper{0.98f, 0.76f, 0.22f, 1};
const eng::Color kHudButton{0.32f, 0.55f, 0.92f, 1};
const eng::Color kBadge{0.86f, 0.20f, 0.22f, 1};
const eng::Color kPanel{0.95f, 0.93f, 0.88f, 1};
const eng::Color kBarBack{0.12f, 0.12f, 0.18f, 1};
const eng::Color kBarFill{0.36f, 0.84f, 0.36f, 1};
const eng::Color kStar{1.0f, 0.84f, 0.18f, 1};

// Anchors.
constexpr eng::Vec2 kTopLeft{0, 1}, kTopCenter{0.5f, 1}, kTopRight{1, 1};
constexpr eng::Vec2 kBottomCenter{0.5f, 0}, kCenter{0.5f, 0.5f}, kMiddleLeft{0, 0.5f};

/// Footer height (canvas units) and the centre line of the helper buttons above the bottom.
constexpr float kFooterHeight = 280;
constexpr float kHelperY = 140;
/// Horizontal spacing of the three helper buttons (canvas units).
constexpr float kHelperSpacing = 300;
/// Width of the star bar (canvas units); the star icons are placed along it by StarGroup.
constexpr float kStarBarWidth = 573;

/// A view that shows with a scale-in and hides with a scale-out.
void AddPopView(eng::GameObject* go) {
    auto* view = go->AddComponent<TBUIView>();
    view->UseShowBehavior = true;
    view->ShowBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Show/ScaleIn");
    view->UseHideBehavior = true;
    view->HideBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Hide/ScaleOut");
}

struct HelperButton {
    TBUIButton* button = nullptr;
    eng::GameObject* bg = nullptr;
    eng::Text* count = nullptr;
    eng::Text* add = nullptr;
};

/// One helper button: icon (open look), lock decoration, count badge background, count and
/// "+" badge. Names follow the controller's fields (objUndoBG, txtUndoCount, txtUndoAdd).
HelperButton CreateHelperButton(const std::string& kind, const std::string& label, float x,
                                eng::Transform* parent) {
    HelperButton h;
    h.button = game_ui::CreateButton("btn" + kind, parent,
                                     At(kBottomCenter, {x, kHelperY}, {200, 200}), kHelper);
    eng::Transform* t = h.button->transform();
    eng::GameObject* icon = game_ui::CreateText("icon", t, game_ui::Stretched(), label, 40,
                                                eng::Color{0.25f, 0.15f, 0.05f, 1})
                                ->gameObject();
    eng::GameObject* lock = game_ui::CreateImage("lock", t, game_ui::Stretched(),
                                                 eng::Color{0.1f, 0.1f, 0.1f, 0.7f}, false)
                                ->gameObject();
    game_ui::CreateText("lockLabel", lock->transform(), game_ui::Stretched(), "LOCK", 40);
    auto* lockManager = h.button->gameObject()->AddComponent<ButtonItemLockManager>();
    lockManager->listObj_Opens = {icon};
    lockManager->listObj_Locks = {lock};

    const RectLayout badge = At({1, 1}, {-24, -24}, {76, 76});
    h.bg = game_ui::CreateImage("obj" + kind + "BG", t, badge, kBadge, false)->gameObject();
    h.count = game_ui::CreateText("txt" + kind + "Count", t, badge, "0", 44);
    h.add = game_ui::CreateText("txt" + kind + "Add", t, badge, "+", 52);
    h.add->gameObject()->SetActive(false);
    return h;
}

/// A popup root named by its class: a dimmer that swallows touches, a panel and a title. It
/// starts hidden.
template <class T>
T* CreatePopupRoot(const std::string& className, const std::string& title, eng::Transform* parent) {
    eng::GameObject* root = game_ui::CreateFullScreenLayer(className, parent, kDim);
    eng::Image* panel =
        game_ui::CreateImage("popup", root->transform(), At(kCenter, {0, 0}, {860, 900}), kPanel);
    AddPopView(panel->gameObject());
    game_ui::CreateText("txtTitle", panel->transform(), At(kTopCenter, {0, -90}, {760, 120}), title,
                        64, eng::Color{0.2f, 0.2f, 0.25f, 1});
    T* popup = root->AddComponent<T>();
    root->SetActive(false);
    return popup;
}

/// The level-1 guide's dimmer: a world sprite over the board, under the guided tiles' layers.
eng::GameObject* CreateTut1Overlay() {
    eng::GameObject* go = eng::GameObject::Create("tut1Obj");
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    // Larger than the view (22.08 world units high) so no aspect shows its edge.
    sr->SetSize({40, 40});
    sr->color = kDim;
    sr->SetSortingLayerName(kTut1OverlayLayer);
    sr->sortingOrder = kTut1OverlayOrder;
    go->SetActive(false);
    return go;
}

}  // namespace

void BuildPlay() {
    game_ui::CreateMainCamera(kPlayCameraSize);

    // Where the tray sits in the world: the board moves its tray anchor to this height.
    eng::GameObject* trayMarker = eng::GameObject::Create("slotBGTranform");
    trayMarker->transform()->SetLocalPosition({0, kTrayMarkerY, 0});

    eng::GameObject* tut1 = CreateTut1Overlay();

    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();

    // ---- Top of the screen: level label, star bar, pause, spin and piggy bank ----------------
    eng::Text* txtLevel =
        game_ui::CreateText("txtLevel", root, At(kTopCenter, {0, -90}, {520, 90}), "Level: 1", 56);
    AddPopView(txtLevel->gameObject());

    eng::GameObject* stars =
        game_ui::CreateRect("starGroup", root, At(kTopCenter, {0, -190}, {kStarBarWidth + 40, 90}));
    AddPopView(stars);
    game_ui::CreateImage("progressBG", stars->transform(), At(kCenter, {0, 0}, {kStarBarWidth, 36}),
                         kBarBack, false);
    eng::Image* progress =
        game_ui::CreateImage("imgProgress", stars->transform(),
                             At(kCenter, {0, 0}, {kStarBarWidth, 36}), kBarFill, false);
    progress->type = eng::Image::Type::Filled;
    progress->fillMethod = eng::Image::FillMethod::Horizontal;
    progress->fillOrigin = eng::Image::OriginLeft;
    auto* starGroup = stars->AddComponent<StarGroup>();
    for (int i = 0; i < 3; ++i) {
        starGroup->listStars.push_back(
            game_ui::CreateImage("star" + std::to_string(i + 1), stars->transform(),
                                 At(kCenter, {0, 0}, {76, 76}), kStar, false));
    }
    // No star art yet: a lost star keeps its tint (the dark sprite is null).
    starGroup->spriteStar_Dark = nullptr;
    starGroup->imgProgress = progress;

    TBUIButton* btnPause = game_ui::CreateButton(
        "btnPause", root, At(kTopLeft, {100, -100}, {130, 130}), kHudButton, "II", 56);
    TBUIButton* btnWatchVideo = game_ui::CreateButton(
        "btnWatchVideo", root, At(kTopRight, {-100, -100}, {130, 130}), kHudButton, "SPIN", 34);
    TBUIButton* btnPigBank = game_ui::CreateButton(
        "btnPigBank", root, At(kTopRight, {-100, -250}, {130, 130}), kHudButton, "PIG", 38);

    // ---- Bottom: footer and helper buttons, with the helper tutorials' overlays as later
    // siblings (a button moved to the last index draws above them) ---------------------------
    eng::GameObject* helpers = game_ui::CreateRect("groupHelpers", root, game_ui::Stretched());
    eng::Image* footer = game_ui::CreateImage(
        "bgFooter", helpers->transform(),
        RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kFooterHeight}}, kFooter, false);
    AddPopView(footer->gameObject());
    HelperButton undo = CreateHelperButton("Undo", "UNDO", -kHelperSpacing, helpers->transform());
    HelperButton suggest = CreateHelperButton("Suggest", "HINT", 0, helpers->transform());
    HelperButton shuffle =
        CreateHelperButton("Shuffle", "MIX", kHelperSpacing, helpers->transform());
    std::vector<eng::GameObject*> tuts;
    for (int n = 2; n <= 4; ++n) {
        eng::GameObject* tut = game_ui::CreateFullScreenLayer("tut" + std::to_string(n) + "Obj",
                                                              helpers->transform(), kDim);
        tut->SetActive(false);
        tuts.push_back(tut);
    }

    // ---- The timed video offer ---------------------------------------------------------------
    eng::GameObject* adsObj = game_ui::CreateRect("Ads", root, game_ui::Stretched());
    eng::Image* ad = game_ui::CreateImage("ad", adsObj->transform(),
                                          At(kMiddleLeft, {110, 200}, {170, 170}), kHudButton);
    game_ui::CreateText("label", ad->transform(), game_ui::Stretched(), "+1 ALL", 34);
    eng::Text* adTime = game_ui::CreateText("time", ad->transform(),
                                            At({0.5f, 0}, {0, -40}, {200, 60}), "00:10", 40);
    ad->gameObject()->SetActive(false);
    auto* ads = adsObj->AddComponent<Ads>();
    ads->ad = ad->gameObject();
    ads->time = adTime;

    // ---- The idle gift ------------------------------------------------------------------------
    eng::GameObject* gift = game_ui::CreateFullScreenLayer("gift", root, kDim);
    eng::Image* giftPanel =
        game_ui::CreateImage("popup", gift->transform(), At(kCenter, {0, 0}, {800, 700}), kPanel);
    game_ui::CreateText("txtTitle", giftPanel->transform(), At(kTopCenter, {0, -90}, {700, 110}),
                        "FREE GIFT", 64, eng::Color{0.2f, 0.2f, 0.25f, 1});
    game_ui::CreateText("txtContent", giftPanel->transform(), At(kCenter, {0, 40}, {700, 160}),
                        "Watch a video: +1 undo, +1 hint, +1 shuffle", 40,
                        eng::Color{0.2f, 0.2f, 0.25f, 1});
    TBUIButton* giftAdd =
        game_ui::CreateButton("btnAdd", giftPanel->transform(), At({0.5f, 0}, {0, 130}, {420, 140}),
                              kHelper, "WATCH", 52);
    TBUIButton* giftClose = game_ui::CreateButton(
        "btnClose", giftPanel->transform(), At(kTopRight, {-50, -50}, {90, 90}), kBadge, "X", 48);
    gift->SetActive(false);

    // ---- The controller (its object also carries the pointing hand) --------------------------
    eng::GameObject* controllerObj =
        game_ui::CreateRect("GamePlayManager", root, game_ui::Stretched());
    auto* gpm = controllerObj->AddComponent<GamePlayManager>();
    gpm->isPlayTest = playTest;

    // ---- Popups, then the input lock above everything ------------------------------------------
    gpm->pausePopup = CreatePopupRoot<PausePopup2>("PausePopup2", "PAUSED", root);
    gpm->winPopup = CreatePopupRoot<WinPopup2>("WinPopup2", "LEVEL CLEAR", root);
    gpm->losePopup = CreatePopupRoot<LosePopup2>("LosePopup2", "NO MORE MOVES", root);
    gpm->spinPopup = CreatePopupRoot<SpinPopup>("SpinPopup", "LUCKY SPIN", root);
    gpm->piggyBankPopup = CreatePopupRoot<PiggyBankPopup>("PiggyBankPopup", "PIGGY BANK", root);
    gpm->freeItemPopup = CreatePopupRoot<FreeItemPopup>("FreeItemPopup", "FREE ITEM", root);
    gpm->buyItemPopup = CreatePopupRoot<BuyItemPopup>("BuyItemPopup", "BUY ITEM", root);
    gpm->chestPopup = CreatePopupRoot<ChestPopup>("ChestPopup", "STAR CHEST", root);
    gpm->rewardPopup = CreatePopupRoot<RewardPopup>("RewardPopup", "REWARD", root);
    gpm->ratePopup = CreatePopupRoot<RatePopup>("RatePopup", "RATE US", root);
    gpm->shopPopup = CreatePopupRoot<ShopPopup2>("ShopPopup2", "SHOP", root);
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
