// ItemShopHelperOffer: the used-up helper's "+" badge opens the buy or free helper popup.
#include "meta/item_shop_helper_offer.h"

#include "meta/play_screen.h"
#include "meta/tb_ui_button.h"

void ItemShopHelperOffer::Awake() {
    eng::Ref<ItemShopHelperOffer> self = this;
    if (btnAdd)
        btnAdd->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchAdd();
        });
}

void ItemShopHelperOffer::TouchAdd() {
    PlayScreen* gpm = PlayScreen::Current();
    // Like the play screen's other buttons: nothing while the level starts, ends or a popup is up.
    if (!gpm || Config::gameState != Config::GAME_STATE::PLAYING) return;
    if (Config::currCoin >= Config::COIN_PRICE_ITEM)
        gpm->OpenBuyItemPopup(itemType);
    else
        gpm->OpenFreeItemPopup(itemType);
}
