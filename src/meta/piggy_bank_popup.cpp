// PiggyBankPopup: opening with its timed entrance, breaking the bank, closing; and the bank's
// coin label.
#include "meta/piggy_bank_popup.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"
#include "state/config_records.h"
#include "state/pending_rewards.h"

// Shows how full the coin bank is and pays it out as a reward. Opening resets the panel, fills the
// labels and bar from Config, and runs one sequence that brings in the parts at fixed times.
// Breaking the bank stores the reward, hands it to the play screen and empties the bank, then
// closes at once; the close button instead waits for the panel's hide event. A separate label
// component follows the bank's change event on its own.
eng::Ref<PiggyBankPopup> PiggyBankPopup::instance;

using popup_parts::SetActive;
using popup_parts::ShowButton;
using popup_parts::ViewOf;

PiggyBankPopup::PiggyBankPopup() {
    instance = this;
}

void PiggyBankPopup::Awake() {
    instance = this;
    // Handlers are added, not replaced, so a second pass through here would make each press run
    // its action twice.
    if (bound_) return;
    bound_ = true;
    eng::Ref<PiggyBankPopup> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (btnBuy)
        btnBuy->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchBuy();
        });
    if (TBUIView* v = ViewOf(popup.get()))
        v->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

void PiggyBankPopup::OnDestroy() {
    // RemoveAll empties the whole event, so handlers that other code put on these buttons or on
    // the panel's hide event go too.
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnBuy) btnBuy->OnPointerClickCallBack_Completed.RemoveAll();
    if (TBUIView* v = ViewOf(popup.get())) v->HideBehavior.onCallback_Completed.RemoveAll();
}

void PiggyBankPopup::OpenPiggyBank() {
    gameObject()->SetActive(true);
    InitViews();
}

void PiggyBankPopup::InitViews() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    // Both ways of closing leave the lock on, so each opening has to clear it.
    SetActive(lockGroup, false);
    SetActive(popup, false);
    if (btnBuy) btnBuy->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);

    // Decided once per opening; a bank holding exactly PIGGYBANK_COIN_MIN coins already qualifies.
    if (btnBuy) btnBuy->SetInteractable(Config::currPiggyBankCoin >= Config::PIGGYBANK_COIN_MIN);

    if (txtMaxBankCoin) txtMaxBankCoin->text = std::to_string(Config::PIGGYBANK_COIN_MAX);
    if (txtMinBankCoin) txtMinBankCoin->text = std::to_string(Config::PIGGYBANK_COIN_MIN);
    if (txtCurrBankCoin) txtCurrBankCoin->text = std::to_string(Config::currPiggyBankCoin);

    if (eng::Image* bar = imgBankCoinProgress.get()) {
        // Ends a fill still running from an earlier opening, so two tweens never drive the same
        // bar, and the new fill starts from empty.
        eng::tween::Kill(bar);
        bar->SetFillAmount(0);
        // The casts keep the fraction: a bank at half its limit fills the bar to 0.5, over 0.2
        // seconds.
        eng::tween::FillAmount(
            bar, float(Config::currPiggyBankCoin) / float(Config::PIGGYBANK_COIN_MAX), kFillSeconds)
            .SetEase(eng::Ease::OutQuad);
    }

    eng::Ref<PiggyBankPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    // The times are absolute positions in the sequence, not gaps: panel at 0.01, break button at
    // 0.4, close button at 1.2 seconds. Each callback tests the Ref again because it runs after
    // this method has returned.
    seq.InsertCallback(kShowPopupAt, [self] {
        if (!self) return;
        SetActive(self->popup, true);
        if (TBUIView* v = ViewOf(self->popup.get())) v->ShowView();
    });
    seq.InsertCallback(kShowBuyAt, [self] {
        if (self) ShowButton(self->btnBuy);
    });
    seq.InsertCallback(kShowCloseAt, [self] {
        if (self) ShowButton(self->btnClose);
    });
    seq.SetTarget(this);
}

void PiggyBankPopup::TouchBuy() {
    BuyPiggyBankCoin_Success();
}

void PiggyBankPopup::BuyPiggyBankCoin_Success() {
    SetActive(lockGroup, true);
    ConfigItemShopData entry;
    entry.shopItemType = Config::SHOPITEM::COIN;
    // Reads the bank before SetPiggyBank(0) below; with the order reversed the reward would be
    // zero coins.
    entry.countItem = Config::SatMul(Config::PIGGYBANK_COIN_xVALUE, Config::currPiggyBankCoin);
    entry.price = 0;
    const std::vector<ConfigItemShopData> list{entry};
    {
        // The bank's coins are stored as a waiting reward in the save that empties the bank:
        // a program that ends before they are collected grants them at the next launch.
        Config::SaveScope save;
        // The record is added even when no play screen is registered; its id goes along with the
        // list so the reward popup can be matched to the stored record.
        const int pending = PendingRewards::Add("piggyBank", list);
        if (PlayScreen* gpm = PlayScreen::Current()) gpm->OpenRewardPopup(list, false, pending);
        Config::SetPiggyBank(0);
    }
    // Closes without HideView, so HidePopup_Finished is not triggered from here and
    // CloseShopSucces is left to the close button's path.
    gameObject()->SetActive(false);
}

void PiggyBankPopup::TouchClose() {
    // Blocks further presses while the panel hides; the root stays active until HidePopup_Finished
    // switches it off.
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void PiggyBankPopup::HidePopup_Finished() {
    if (PlayScreen* gpm = PlayScreen::Current()) gpm->CloseShopSucces();
    gameObject()->SetActive(false);
}

void PiggyBankPopup::ResetForTests() {
    instance = nullptr;
}

// ---- The bank's coin label ---------------------------------------------------------------------

void PiggyBank_CoinGroup::Start() {
    eng::Ref<PiggyBank_CoinGroup> self = this;
    // The event carries no amount, so ShowCoin reads the current value from Config each time.
    token_ = Config::OnChange_PiggyBank_Coin.Add([self] {
        if (self) self->ShowCoin();
    });
    subscribed_ = true;
    ShowCoin();
}

void PiggyBank_CoinGroup::OnDestroy() {
    // The token means something only after Start has subscribed, so a label destroyed before that
    // removes nothing.
    if (subscribed_) Config::OnChange_PiggyBank_Coin.Remove(token_);
    subscribed_ = false;
}

void PiggyBank_CoinGroup::ShowCoin() {
    if (txtCoin) txtCoin->text = std::to_string(Config::currPiggyBankCoin);
}
