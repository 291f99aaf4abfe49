// The coin shop, the single-helper popups and the toast layer.
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "meta/buy_item_popup.h"
#include "meta/free_item_popup.h"
#include "meta/notification_popup.h"
#include "meta/shop_popup2.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

ShopPopup2* CreateShopPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("ShopPopup2", "ui/icon_shop", "Shop", parent)
        ->AddComponent<ShopPopup2>();
}

FreeItemPopup* CreateFreeItemPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("FreeItemPopup", "ui/gift", "Free item", parent)
        ->AddComponent<FreeItemPopup>();
}

BuyItemPopup* CreateBuyItemPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("BuyItemPopup", "ui/coin", "Buy item", parent)
        ->AddComponent<BuyItemPopup>();
}

eng::GameObject* CreateNotificationLayer(eng::Transform* parent) {
    eng::GameObject* layer = game_ui::CreateRect("NotificationPopup", parent, game_ui::Stretched());
    auto* popup = layer->AddComponent<NotificationPopup>();
    popup->itemNotification = eng::Template([](eng::Transform* p) {
        eng::GameObject* go = game_ui::CreateRect("ItemNotification", p,
                                                  game_ui::At({0.5f, 0.5f}, {0, 0}, {900, 120}));
        auto* item = go->AddComponent<ItemNotification>();
        item->txtContent = game_ui::CreateText("txtContent", go->transform(), game_ui::Stretched(),
                                               "", 52, game_ui::kTextDark);
        return go;
    });
    return layer;
}

}  // namespace game_scenes
