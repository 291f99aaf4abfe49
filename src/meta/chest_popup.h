// ChestPopup: stand-in for the star chest popup. Until the popup itself is built, it records
// the menu's opening calls; it shows nothing and grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ChestPopup : public eng::Component {
  public:
    /// The scene's ChestPopup; set when the component is made (its root is built inactive, and
    /// Awake waits for the first activation), never cleared.
    static eng::Ref<ChestPopup> instance;

    /// Times OpenChestPopup was called, and its last argument.
    int countOpenChestPopup = 0;
    bool openIsFullStar = false;

    ChestPopup();
    void Awake() override;
    /// Records the call.
    void OpenChestPopup(bool isFullStar);
};
