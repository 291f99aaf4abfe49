// PausePopup2 stand-in: records the play screen's calls and shows the popup's root.
#include "meta/pause_popup2.h"

#include "engine/core/game_object.h"

eng::Ref<PausePopup2> PausePopup2::instance;

void PausePopup2::Awake() {
    instance = this;
}

void PausePopup2::OpenPausePopup(int _level) {
    ++countOpenPausePopup;
    openLevel = _level;
    gameObject()->SetActive(true);
}
