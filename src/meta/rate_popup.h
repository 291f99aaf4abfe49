// RatePopup: stand-in for the rating popup. Until the popup itself is built, it only
// records the calls the play screen makes on it; it shows nothing and grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class RatePopup : public eng::Component {
  public:
    /// The scene's RatePopup; set when its root is first active, never cleared.
    static eng::Ref<RatePopup> instance;

    /// Times OpenRatePopup was called.
    int countOpenRatePopup = 0;

    void Awake() override;
    /// The rating popup's opening; like the finished popup it leaves the popup hidden.
    void OpenRatePopup();
};
