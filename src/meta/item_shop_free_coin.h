// ItemShop_FreeCoin: the shop entry that gives free coins once per local day.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config_records.h"

namespace eng {
class Text;
}
class TBUIButton;

class ItemShop_FreeCoin : public eng::Component {
  public:
    /// The coins given.
    ConfigItemShopData itemShopData;
    /// "{0}" with the amount.
    eng::Ref<eng::Text> txtCounItem;
    eng::Ref<TBUIButton> btnBuy;

    /// Binds btnBuy.
    void Awake() override;
    /// Each time the entry shows: btnBuy can be pressed exactly when today's coins are unclaimed.
    void OnEnable() override;
    /// Shows the amount.
    void Start() override;
    /// Switches btnBuy off as soon as today's coins are spent while the entry is on screen (a
    /// video-coin claim spends them too).
    void Update() override;
    /// Claims today's coins.
    void TouchBuy();

  private:
    void RefreshButton();
};
