// LosePopup2 stand-in: records the play screen's calls and shows the popup's root.
#include "meta/lose_popup2.h"

#include "engine/core/game_object.h"

eng::Ref<LosePopup2> LosePopup2::instance;

void LosePopup2::Awake() {
    instance = this;
}

void LosePopup2::ShowLosePopup(int _level, bool _isRevive) {
    ++countShowLosePopup;
    showLevel = _level;
    showIsRevive = _isRevive;
    gameObject()->SetActive(true);
}
