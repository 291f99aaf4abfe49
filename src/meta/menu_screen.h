// MenuScreen: what the popups and the menu's own widgets ask of the menu: the coin shop, the
// rating popup, the star chest, and the end of a reward popup. The menu implements it and
// registers itself when it is created; a caller reaches it through Current() and does nothing
// where there is none.
#pragma once

#include "engine/core/interface_ref.h"

class MenuScreen {
  public:
    virtual ~MenuScreen() = default;

    /// The registered menu while its object lives; null before one registered, after it was
    /// destroyed and after Reset.
    static MenuScreen* Current() { return current_.get(); }
    /// Makes `menu` the one the popups call.
    static void SetCurrent(eng::InterfaceRef<MenuScreen> menu) { current_ = menu; }
    /// Forgets the registered menu (every test starts a fresh engine).
    static void Reset() { current_.reset(); }

    /// Opens the menu's coin shop.
    virtual void OpenShopCoin() = 0;
    virtual void OpenRatePopup() = 0;
    virtual void OpenChestPopup(bool isFullStar) = 0;
    /// The reward popup has closed.
    virtual void SetRewardPpopup_Finished() = 0;

  private:
    static inline eng::InterfaceRef<MenuScreen> current_;
};
