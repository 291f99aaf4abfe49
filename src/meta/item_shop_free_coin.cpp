// ItemShop_FreeCoin: free coins once per local day.
#include "meta/item_shop_free_coin.h"

#include <string>

#include "engine/ui/text.h"
#include "meta/item_shop.h"
#include "meta/tb_ui_button.h"
#include "sound/sound_manager.h"
#include "state/config.h"

void ItemShop_FreeCoin::Awake() {
    eng::Ref<ItemShop_FreeCoin> self = this;
    if (btnBuy)
        btnBuy->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchBuy();
        });
}

void ItemShop_FreeCoin::OnEnable() {
    RefreshButton();
}

void ItemShop_FreeCoin::Start() {
    if (txtCounItem) txtCounItem->text = std::to_string(itemShopData.countItem);
}

void ItemShop_FreeCoin::Update() {
    // Only ever switches the button off: switching it on here would undo the press guard of
    // the button's own animation.
    if (btnBuy && btnBuy->Interactable() && !Config::CheckDaily_FreeCoin())
        btnBuy->SetInteractable(false);
}

void ItemShop_FreeCoin::RefreshButton() {
    if (btnBuy) btnBuy->SetInteractable(Config::CheckDaily_FreeCoin());
}

void ItemShop_FreeCoin::TouchBuy() {
    if (btnBuy) btnBuy->SetInteractable(false);
    // The press was accepted while the coins were unclaimed; a claim since then (a video-coin
    // claim during the press animation) has spent them.
    if (!Config::CheckDaily_FreeCoin()) return;
    Config::SetDaily_FreeCoin();
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    item_shop_detail::Grant(itemShopData);
}
