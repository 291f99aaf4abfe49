// ItemShop: a shop entry that sells helpers (or coins) for coins.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config_records.h"

namespace eng {
class Text;
}
class TBUIButton;

class ItemShop : public eng::Component {
  public:
    /// What the entry grants and its coin price.
    ConfigItemShopData itemShopData;
    /// "x{0}" with the amount.
    eng::Ref<eng::Text> txtCounItem;
    /// "{0}" with the price.
    eng::Ref<eng::Text> txtPrice;
    eng::Ref<TBUIButton> btnBuy;

    /// Binds btnBuy (before any press can reach it).
    void Awake() override;
    /// Shows the amount and the price.
    void Start() override;
    /// Buys the entry when the balance covers its price; otherwise says so. Spends nothing
    /// then and, unlike the buy-helper popup, does not open the shop.
    void TouchBuy();
};

namespace item_shop_detail {
/// Grants `data` and, when a play screen is running and the entry is a helper, refreshes its
/// helper counts so the buttons show what the player now has.
void Grant(const ConfigItemShopData& data);
}  // namespace item_shop_detail
