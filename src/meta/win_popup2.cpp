// WinPopup2 stand-in: records the play screen's calls and shows the popup's root.
#include "meta/win_popup2.h"

#include "engine/core/game_object.h"

eng::Ref<WinPopup2> WinPopup2::instance;

void WinPopup2::Awake() {
    instance = this;
}

void WinPopup2::ShowWinPopup(int _level, int _countStar, int _coinValue) {
    ++countShowWinPopup;
    showLevel = _level;
    showCountStar = _countStar;
    showCoinValue = _coinValue;
    gameObject()->SetActive(true);
}
