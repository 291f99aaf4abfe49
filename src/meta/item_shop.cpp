// ItemShop: helpers for coins. Also the small grant and toast helpers the shop entries share.
#include "meta/item_shop.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/tb_ui_button.h"
#include "sound/sound_manager.h"
#include "state/config.h"

namespace item_shop_detail {

void Grant(const ConfigItemShopData& data) {
    Config::BuySucces_ItemShop(data);
    // The play screen shows helper counts that nothing else would redraw until the next use.
    if (data.shopItemType != Config::SHOPITEM::COIN)
        if (PlayScreen* play = PlayScreen::Current()) play->SetUpdate_CountItem();
}

}  // namespace item_shop_detail

void ItemShop::Awake() {
    eng::Ref<ItemShop> self = this;
    if (btnBuy)
        btnBuy->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchBuy();
        });
}

void ItemShop::Start() {
    if (txtCounItem) txtCounItem->text = "x" + std::to_string(itemShopData.countItem);
    if (txtPrice) txtPrice->text = std::to_string(itemShopData.price);
}

void ItemShop::TouchBuy() {
    if (Config::currCoin < itemShopData.price) {
        eng::Debug::LogError("Not enough Coin!");
        NotificationPopup::Notify("Not enough Coin!");
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    Config::SetCoin(Config::currCoin - itemShopData.price);
    item_shop_detail::Grant(itemShopData);
    NotificationPopup::Notify("Buy Success!");
}
