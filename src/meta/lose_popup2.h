// LosePopup2: stand-in for the lose popup of the play screen. Until the popup itself is built, it
// only records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class LosePopup2 : public eng::Component {
  public:
    /// The scene's LosePopup2; set when its root is first active, never cleared.
    static eng::Ref<LosePopup2> instance;

    /// Times ShowLosePopup was called.
    int countShowLosePopup = 0;
    /// Argument of the last ShowLosePopup: level lost.
    int showLevel = 0;
    /// Argument of the last ShowLosePopup: a revive was already used in this level.
    bool showIsRevive = false;

    void Awake() override;
    /// Opens the popup for a lost level.
    void ShowLosePopup(int _level, bool _isRevive);
};
