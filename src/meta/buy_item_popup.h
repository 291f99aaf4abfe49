// BuyItemPopup: stand-in for the buy-helper popup. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "flow/config.h"

class BuyItemPopup : public eng::Component {
  public:
    /// The scene's BuyItemPopup; set when its root is first active, never cleared.
    static eng::Ref<BuyItemPopup> instance;

    /// Times OpenBuyItemPopup was called.
    int countOpenBuyItemPopup = 0;
    /// Argument of the last OpenBuyItemPopup: helper it was opened for.
    Config::ITEMHELP_TYPE openItemType = Config::ITEMHELP_TYPE::UNDO;

    void Awake() override;
    /// Opens the popup for one helper.
    void OpenBuyItemPopup(Config::ITEMHELP_TYPE itemType);
};
