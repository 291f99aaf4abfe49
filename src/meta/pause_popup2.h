// PausePopup2: stand-in for the pause popup of the play screen. Until the popup itself is built, it
// only records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class PausePopup2 : public eng::Component {
  public:
    /// The scene's PausePopup2; set when its root is first active, never cleared.
    static eng::Ref<PausePopup2> instance;

    /// Times OpenPausePopup was called.
    int countOpenPausePopup = 0;
    /// Argument of the last OpenPausePopup: level it was opened for.
    int openLevel = 0;

    void Awake() override;
    /// Opens the popup for the running level.
    void OpenPausePopup(int _level);
};
