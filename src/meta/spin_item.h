// SpinItem: the label of one sector of the lucky wheel: the entry it stands for and its amount.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config_records.h"

namespace eng {
class Text;
}

class SpinItem : public eng::Component {
  public:
    /// The amount label ("+{0}").
    eng::Ref<eng::Text> txtCountItem;
    /// The entry shown.
    ConfigItemShopData configItemShopData;

    /// Stores the entry and shows "+{countItem}".
    void InitSpinItem(const ConfigItemShopData& entry);
};
