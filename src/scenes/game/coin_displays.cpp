// The coin pills of the play screen and the menu.
#include "scenes/game/coin_displays.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/coin_group.h"
#include "meta/menu_coin_group.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/popup_kit.h"

namespace game_scenes {

using game_ui::At;

namespace {

/// The pill's light face, a little see-through like the play screen's footer.
const eng::Color kPillTint{1, 1, 1, 0.9f};

struct Pill {
    eng::GameObject* root = nullptr;
    eng::Text* txtCoin = nullptr;
};

/// The pill: face, a coin overlapping its left end, the balance centred in what is left.
/// `rightReserve` canvas units at the right end are kept free (for the "+").
Pill CreatePill(eng::Transform* parent, const game_ui::RectLayout& layout, float rightReserve) {
    Pill p;
    const eng::Vec2 size = layout.size;
    p.root = game_ui::CreateRect("coinGroup", parent, layout);
    game_ui::CreateSprite("bg", p.root->transform(), game_ui::Stretched(), "ui/panel_inner",
                          kPillTint);
    const float coin = size.y * 1.15f;
    eng::Image* icon = game_ui::CreateSprite(
        "iconCoin", p.root->transform(), At({0, 0.5f}, {coin * 0.3f, 0}, {coin, coin}), "ui/coin");
    icon->preserveAspect = true;
    const float left = coin * 0.8f;
    game_ui::RectLayout text = At({0, 0.5f}, {0, 2}, {size.x - left - rightReserve, size.y});
    text.pivot = {0, 0.5f};
    text.position.x = left;
    p.txtCoin = game_ui::CreateText("txtCoin", p.root->transform(), text, "0", int(size.y * 0.62f),
                                    game_ui::kTextDark);
    return p;
}

}  // namespace

CoinGroup* CreateCoinGroup(eng::Transform* parent, const game_ui::RectLayout& layout) {
    Pill p = CreatePill(parent, layout, 16);
    auto* group = p.root->AddComponent<CoinGroup>();
    group->txtCoin = p.txtCoin;
    return group;
}

Menu_CoinGroup* CreateMenuCoinGroup(eng::Transform* parent, const game_ui::RectLayout& layout) {
    const float plus = layout.size.y * 0.95f;
    Pill p = CreatePill(parent, layout, plus * 0.8f);
    game_ui::AddPopView(p.root);
    auto* group = p.root->AddComponent<Menu_CoinGroup>();
    group->txtCoin = p.txtCoin;
    group->btnAddCoin = game_ui::CreateIconButton("btnAddCoin", p.root->transform(),
                                                  At({1, 0.5f}, {-plus * 0.3f, 0}, {plus, plus}),
                                                  "ui/btn_round_green", "ui/icon_plus", 0.6f);
    return group;
}

}  // namespace game_scenes
