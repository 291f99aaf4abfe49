// Item_LookVideo_GetCoins: a shop item that grants its entry for a watched rewarded video.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config_records.h"

namespace eng {
class Button;
}

class Item_LookVideo_GetCoins : public eng::Component {
  public:
    /// What the item grants.
    ConfigItemShopData itemShopData;
    /// The item's button.
    eng::Ref<eng::Button> btnBuy;

    /// Binds btnBuy's click to TouchBuy.
    void Start() override;
    /// A rewarded video ("v"); when watched: the cash sound and the entry granted.
    void TouchBuy();
};
