// Menu_CoinGroup: coin label and the way to the menu's coin shop.
#include "meta/menu_coin_group.h"

#include "engine/ui/text.h"
#include "meta/coin_group.h"
#include "meta/menu_screen.h"
#include "meta/tb_ui_button.h"
#include "state/config.h"

// Keeps a coin label in step with the balance and turns a button press into a call to the menu's
// coin shop. Start subscribes and then draws once, and OnDestroy removes the token only if Start
// had run. The handlers test their Ref before using the component.
void Menu_CoinGroup::Start() {
    eng::Ref<Menu_CoinGroup> self = this;
    if (btnAddCoin) {
        btnAddCoin->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchAddCoin();
        });
    }
    coinToken_ = Config::OnChangeCoin.Add([self](int) {
        if (self) self->ShowCoin();
    });
    subscribed_ = true;
    ShowCoin();
}

void Menu_CoinGroup::OnDestroy() {
    if (subscribed_) Config::OnChangeCoin.Remove(coinToken_);
    subscribed_ = false;
}

void Menu_CoinGroup::ShowCoin() {
    coin_display::ShowCoin(txtCoin.get());
}

void Menu_CoinGroup::TouchAddCoin() {
    if (MenuScreen* menu = MenuScreen::Current()) menu->OpenShopCoin();
}
