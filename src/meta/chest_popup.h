// ChestPopup: stand-in for the star chest popup. The play screen only keeps a reference to it
// (it calls nothing on it); the popup itself is built later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ChestPopup : public eng::Component {
  public:
    /// The scene's ChestPopup; set when its root is first active, never cleared.
    static eng::Ref<ChestPopup> instance;

    void Awake() override;
};
