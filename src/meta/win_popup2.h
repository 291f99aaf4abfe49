// WinPopup2: stand-in for the win popup of the play screen. Until the popup itself is built, it
// only records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class WinPopup2 : public eng::Component {
  public:
    /// The scene's WinPopup2; set when its root is first active, never cleared.
    static eng::Ref<WinPopup2> instance;

    /// Times ShowWinPopup was called.
    int countShowWinPopup = 0;
    /// Argument of the last ShowWinPopup: level won.
    int showLevel = 0;
    /// Argument of the last ShowWinPopup: stars earned.
    int showCountStar = 0;
    /// Argument of the last ShowWinPopup: coin value from the level's reward table.
    int showCoinValue = 0;

    void Awake() override;
    /// Opens the popup for a won level.
    void ShowWinPopup(int _level, int _countStar, int _coinValue);
};
