// SpinPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/spin_popup.h"

#include "engine/core/game_object.h"

eng::Ref<SpinPopup> SpinPopup::instance;

void SpinPopup::Awake() {
    instance = this;
}

void SpinPopup::OpenSpinPopup() {
    ++countOpenSpinPopup;
    gameObject()->SetActive(true);
}
