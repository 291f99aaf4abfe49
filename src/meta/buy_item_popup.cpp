// BuyItemPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/buy_item_popup.h"

#include "engine/core/game_object.h"

eng::Ref<BuyItemPopup> BuyItemPopup::instance;

void BuyItemPopup::Awake() {
    instance = this;
}

void BuyItemPopup::OpenBuyItemPopup(Config::ITEMHELP_TYPE itemType) {
    ++countOpenBuyItemPopup;
    openItemType = itemType;
    gameObject()->SetActive(true);
}
