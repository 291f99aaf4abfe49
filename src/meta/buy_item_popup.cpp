// BuyItemPopup: opening with its timed entrance, the purchase, closing.
#include "meta/buy_item_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/item_shop.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

// Offers one helper for coins during play. OpenBuyItemPopup fills configItemShop, activates the
// object and lets ShowViews bring in the panel and the buttons on a timer; TouchBuyItem then pays
// from that same entry. Closing takes two steps: TouchClose starts hiding the panel, and the
// view's hide-completed event, bound in Awake, runs HidePopup_Finished, which resumes play and
// deactivates the object.
eng::Ref<BuyItemPopup> BuyItemPopup::instance;

using popup_parts::SetActive;
using popup_parts::ShowButton;
using popup_parts::ViewOf;

BuyItemPopup::BuyItemPopup() {
    instance = this;
}

void BuyItemPopup::Awake() {
    instance = this;
    // Binding twice would make one press run TouchBuyItem twice and charge the player twice.
    if (bound_) return;
    bound_ = true;
    eng::Ref<BuyItemPopup> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (btnWatchAds)
        btnWatchAds->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchBuyItem();
        });
    if (TBUIView* v = ViewOf(popup.get()))
        v->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

void BuyItemPopup::OnDestroy() {
    // Awake keeps no tokens for its handlers, so they can't be removed one by one; this also drops
    // handlers that other code added to the same events.
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnWatchAds) btnWatchAds->OnPointerClickCallBack_Completed.RemoveAll();
    if (TBUIView* v = ViewOf(popup.get())) v->HideBehavior.onCallback_Completed.RemoveAll();
}

void BuyItemPopup::OpenBuyItemPopup(Config::ITEMHELP_TYPE itemType) {
    configItemShop = ConfigItemShopData{};
    configItemShop.shopItemType = Config::ConvertItemHelpTypeToShopItem(itemType);
    configItemShop.countItem = 1;
    configItemShop.price = Config::COIN_PRICE_ITEM;
    if (icon) {
        switch (configItemShop.shopItemType) {
            case Config::SHOPITEM::UNDO:
                icon->sprite = sprite_Undo;
                break;
            case Config::SHOPITEM::SUGGEST:
                icon->sprite = sprite_Suggest;
                break;
            // Shuffle shares this branch with every kind that has no icon of its own.
            default:
                icon->sprite = sprite_Shuffle;
                break;
        }
    }
    if (txtCount) txtCount->text = std::to_string(configItemShop.countItem);
    gameObject()->SetActive(true);
    ShowViews();
}

void BuyItemPopup::ShowViews() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    // TouchClose leaves the lock layer on, so a reopened popup would stay blocked without this
    // reset.
    SetActive(lockGroup, false);
    SetActive(popup, false);
    if (btnWatchAds) btnWatchAds->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    if (btnWatchAds) btnWatchAds->SetInteractable(true);

    eng::Ref<BuyItemPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    // Each callback tests self first, because the popup may be gone by the time its moment in the
    // sequence comes.
    seq.InsertCallback(kShowPopupAt, [self] {
        if (!self) return;
        SetActive(self->popup, true);
        if (TBUIView* v = ViewOf(self->popup.get())) v->ShowView();
    });
    seq.InsertCallback(kShowWatchAdsAt, [self] {
        if (self) ShowButton(self->btnWatchAds);
    });
    seq.InsertCallback(kShowCloseAt, [self] {
        if (self) ShowButton(self->btnClose);
    });
    seq.SetTarget(this);
}

void BuyItemPopup::TouchBuyItem() {
    PlayScreen* gpm = PlayScreen::Current();
    // Holding exactly the price is enough: at a price of 50, 50 coins buy the helper and leave 0,
    // while 49 lead to the coin shop and nothing is charged.
    if (Config::currCoin < configItemShop.price) {
        NotificationPopup::Notify("Not enough Coin!");
        if (gpm) gpm->OpenShopPopup();
        return;
    }
    Config::SetCoin(Config::currCoin - configItemShop.price);
    Config::BuySucces_ItemShop(configItemShop);
    if (gpm) gpm->SetFreeItem_Success();
    NotificationPopup::Notify("Buy Success!");
}

void BuyItemPopup::TouchClose() {
    // Blocks presses while the panel animates out, so no purchase can start on a closing popup.
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void BuyItemPopup::HidePopup_Finished() {
    // Play resumes only here, after the panel has hidden, and not at the press on the close
    // button.
    if (PlayScreen* gpm = PlayScreen::Current()) gpm->SetUnPause();
    gameObject()->SetActive(false);
}

void BuyItemPopup::ResetForTests() {
    instance = nullptr;
}
