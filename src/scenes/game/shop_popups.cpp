// The coin shop, the single-helper popups and the toast layer.
#include "engine/core/game_object.h"
#include "meta/buy_item_popup.h"
#include "meta/free_item_popup.h"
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
    return game_ui::CreateRect("NotificationPopup", parent, game_ui::Stretched());
}

}  // namespace game_scenes
