// ChestPopup stand-in: records the menu's calls.
#include "meta/chest_popup.h"

eng::Ref<ChestPopup> ChestPopup::instance;

ChestPopup::ChestPopup() {
    instance = this;
}

void ChestPopup::Awake() {
    instance = this;
}

void ChestPopup::OpenChestPopup(bool isFullStar) {
    ++countOpenChestPopup;
    openIsFullStar = isFullStar;
}
