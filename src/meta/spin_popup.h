// SpinPopup: stand-in for the lucky spin popup. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class SpinPopup : public eng::Component {
  public:
    /// The scene's SpinPopup; set when its root is first active, never cleared.
    static eng::Ref<SpinPopup> instance;

    /// Times OpenSpinPopup was called.
    int countOpenSpinPopup = 0;

    void Awake() override;
    /// Opens the popup.
    void OpenSpinPopup();
};
