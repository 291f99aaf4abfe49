// ShopPopup2 stand-in: records the play screen's calls and shows the popup's root.
#include "meta/shop_popup2.h"

#include "engine/core/game_object.h"

eng::Ref<ShopPopup2> ShopPopup2::instance;

void ShopPopup2::Awake() {
    instance = this;
}

void ShopPopup2::OpenPopup() {
    ++countOpenPopup;
    gameObject()->SetActive(true);
}
