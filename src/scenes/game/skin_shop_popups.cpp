// The skin shop "Shop2": under the ribbon a line on how skins unlock and the coin balance, then
// a card per skin in two columns (the skin's preview, its name, and USE, IN USE or its price),
// and the notice for a skin the player cannot afford. Also the menu's button that opens the
// shop, and the world backgrounds that show the skin in use. Layout in canvas units of the
// 1080×1920 reference.
#include <string>

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/skin_btn.h"
#include "meta/skin_get_skin.h"
#include "meta/skin_shop2.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/coin_displays.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"
#include "state/user_skin.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::At;

namespace {

constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kTopCenter{0.5f, 1};
constexpr eng::Vec2 kPanelSize{1000, 1600};
constexpr eng::Vec2 kPanelOffset{0, -40};
/// Under the ribbon: the line on unlocking, then the coin balance (from the panel's top).
constexpr float kInfoY = -168;
constexpr float kCoinsY = -262;
/// The cards: two columns, three rows, centred below the coin balance (from the panel's
/// centre).
constexpr eng::Vec2 kCardSize{430, 400};
constexpr float kColumnX = 228;
constexpr float kFirstRowY = 268;
constexpr float kRowStep = 418;
/// On a card: the preview (the art is 360×250) and the name above the state line.
constexpr eng::Vec2 kPreviewSize{360, 250};
constexpr float kPreviewY = 52;
constexpr float kNameY = -102;
constexpr float kStateY = -150;
/// The notice darkens the light inset box.
const eng::Color kToastTint{0.30f, 0.18f, 0.12f, 1};

/// The skins the game ships, by id: their names on the cards.
constexpr const char* kSkinNames[] = {"Cream", "Mint", "Sky", "Candy", "Lavender", "Midnight"};
constexpr int kSkinCount = int(std::size(kSkinNames));

/// The button sprites for the three states: owned, in use, locked.
constexpr const char* kStateSprites[] = {"ui/btn_wide_blue", "ui/btn_wide_green",
                                         "ui/btn_wide_orange"};

/// One skin's card "SkinBtn_{id}" with its SkinBtn; the card's picture is the button.
eng::GameObject* CreateSkinCard(int id, eng::Transform* parent, eng::Vec2 at) {
    eng::Image* card =
        game_ui::CreateSprite("SkinBtn_" + std::to_string(id), parent, At(kCenter, at, kCardSize),
                              kStateSprites[2], eng::Color::White(), true);
    eng::Transform* c = card->transform();
    auto* skin = card->gameObject()->AddComponent<SkinBtn>();
    skin->Id = id;
    skin->btn = card;
    for (int i = 0; i < 3; ++i) skin->btnType[i] = eng::Resources::LoadSprite(kStateSprites[i]);

    const std::string dir = "Skin/" + std::to_string(id) + "/";
    game_ui::CreateSprite("preview", c, At(kCenter, {0, kPreviewY}, kPreviewSize), dir + "preview");
    game_ui::CreateShadowedText("txtName", c, At(kCenter, {0, kNameY}, {400, 56}), kSkinNames[id],
                                40, eng::Color::White(), {0, -3});

    skin->use = game_ui::CreateText("use", c, At(kCenter, {0, kStateY}, {400, 60}), "USE", 44);
    // The price with a coin; its lock sits on the preview's corner and goes with it.
    eng::Text* price =
        game_ui::CreateText("price", c, At(kCenter, {30, kStateY}, {300, 60}), "0", 46);
    AddIcon("coin", price->transform(), "ui/coin", 58, {-100, -2});
    AddIcon("lock", price->transform(), "ui/lock", 96,
            {kPreviewSize.x / 2 - 70, kPreviewY - kStateY + kPreviewSize.y / 2 - 52});
    skin->price = price;
    return card->gameObject();
}

}  // namespace

Shop2* CreateSkinShop(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("Shop2", parent, kPanelSize, "Skins", kPanelOffset);
    eng::Transform* p = s.panel->transform();
    auto* shop = s.root->AddComponent<Shop2>();
    shop->popup = s.panelView;

    game_ui::CreateText("txtInfo", p, At(kTopCenter, {0, kInfoY}, {860, 110}),
                        "Hold a skin's price in coins to unlock it.\nYou keep your coins!", 38,
                        game_ui::kTextDark);
    CreateCoinGroup(p, At(kTopCenter, {0, kCoinsY}, {280, 72}));

    for (int id = 0; id < kSkinCount; ++id) {
        const eng::Vec2 at{(id % 2 == 0 ? -1 : 1) * kColumnX,
                           kFirstRowY - float(id / 2) * kRowStep};
        shop->skinList.push_back(CreateSkinCard(id, p, at));
    }

    // The notice: a dark box over the line on unlocking and the balance, which it is about.
    eng::Image* toast =
        game_ui::CreateSprite("Toast", p, At(kTopCenter, {0, (kInfoY + kCoinsY) / 2}, {800, 200}),
                              "ui/panel_inner", kToastTint);
    game_ui::CreateText("txtToast", toast->transform(), game_ui::Stretched(),
                        "Not enough coins\nfor this skin!", 48);
    toast->gameObject()->SetActive(false);
    shop->Toast = toast->gameObject();

    // The close button hides the panel; the shop closes once it has hidden.
    TBUIButton* close = game_ui::CreateCloseButton(p);
    shop->btnClose = close->gameObject();
    eng::Ref<TBUIView> panel = s.panelView;
    close->OnPointerClickCallBack_Completed.Add([panel] {
        if (panel) panel->HideView();
    });

    shop->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    s.root->SetActive(false);
    return shop;
}

TBUIButton* CreateSkinShopButton(eng::Transform* hud, Shop2* shop) {
    TBUIButton* b = game_ui::CreateIconButton("btnSkin", hud, At({1, 0}, {-190, 330}, {190, 190}),
                                              "ui/btn_round_purple", "ui/icon_skins", 0.62f);
    game_ui::CreateShadowedText("txtSkin", b->transform(), At({0.5f, 0}, {0, -24}, {240, 60}),
                                "Skins", 44, eng::Color::White(), {0, -4});
    eng::Ref<Shop2> target = shop;
    b->OnPointerClickCallBack_Completed.Add([target] {
        if (target) target->gameObject()->SetActive(true);
    });
    return b;
}

void CreateSkinnedBackground(eng::GameObject* background, SkinType type) {
    if (!background) return;
    background->SetName("bg");
    background->AddComponent<GetSkin>()->type = type;
}

}  // namespace game_scenes
