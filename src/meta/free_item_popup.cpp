// FreeItemPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/free_item_popup.h"

#include "engine/core/game_object.h"

eng::Ref<FreeItemPopup> FreeItemPopup::instance;

void FreeItemPopup::Awake() {
    instance = this;
}

void FreeItemPopup::OpenFreeItemPopup(Config::ITEMHELP_TYPE itemType) {
    ++countOpenFreeItemPopup;
    openItemType = itemType;
    gameObject()->SetActive(true);
}
