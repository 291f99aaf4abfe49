// ItemShopHelperOffer: the "+" badge a helper button shows once that helper is used up. A press
// offers one more of it: for coins when the balance covers the helper price, otherwise for a
// rewarded video.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config.h"

class TBUIButton;

class ItemShopHelperOffer : public eng::Component {
  public:
    /// The helper offered.
    Config::ITEMHELP_TYPE itemType = Config::ITEMHELP_TYPE::UNDO;
    /// The badge's button.
    eng::Ref<TBUIButton> btnAdd;

    /// Binds btnAdd.
    void Awake() override;
    /// While playing: the buy-helper popup when Config::currCoin covers
    /// Config::COIN_PRICE_ITEM, else the free-helper popup.
    void TouchAdd();
};
