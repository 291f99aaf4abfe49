// ChestPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/chest_popup.h"

eng::Ref<ChestPopup> ChestPopup::instance;

void ChestPopup::Awake() {
    instance = this;
}
