// MenuScreen: what the popups and the menu's own widgets ask of the menu: the coin shop, the
// rating popup, the star chest, and the end of a reward popup. The menu implements it and
// registers itself (SetCurrent) when it is created; a caller reaches it through Current() and does
// nothing where there is none.
#pragma once

#include "engine/core/interface_ref.h"

class MenuScreen : public eng::Registered<MenuScreen> {
  public:
    virtual ~MenuScreen() = default;

    /// Opens the menu's coin shop.
    virtual void OpenShopCoin() = 0;
    virtual void OpenRatePopup() = 0;
    virtual void OpenChestPopup(bool isFullStar) = 0;
    /// The reward popup has closed.
    virtual void SetRewardPpopup_Finished() = 0;
};
