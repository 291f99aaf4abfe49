// ShopPopup2: stand-in for the coin shop. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ShopPopup2 : public eng::Component {
  public:
    /// The scene's ShopPopup2; set when its root is first active, never cleared.
    static eng::Ref<ShopPopup2> instance;

    /// Times OpenPopup was called.
    int countOpenPopup = 0;

    void Awake() override;
    /// Opens the shop.
    void OpenPopup();
};
