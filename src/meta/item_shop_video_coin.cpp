// ItemShop_VideoCoin: coins for a rewarded video, with a daily allowance.
#include "meta/item_shop_video_coin.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "meta/item_shop.h"
#include "meta/notification_popup.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "sound/sound_manager.h"
#include "state/config.h"

using popup_parts::SetActive;

// Pays coins for a watched video, limited by a stored daily count. Each time the entry is enabled
// the count is renewed if a new day has begun, then shown, and it decides whether the button can
// be pressed. A press locks the entry and asks for a video; the answer arrives in OnVideoResult,
// which unlocks and, on success, uses up one claim, grants the coins and refreshes the display.
void ItemShop_VideoCoin::Awake() {
    eng::Ref<ItemShop_VideoCoin> self = this;
    if (btnBuy)
        btnBuy->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchBuy();
        });
}

void ItemShop_VideoCoin::OnEnable() {
    Init_ItemShop();
}

void ItemShop_VideoCoin::Start() {
    if (txtCounItem) txtCounItem->text = "x" + std::to_string(itemShopData.countItem);
}

void ItemShop_VideoCoin::Init_ItemShop() {
    // Marking the day together with the refill keeps a later opening on the same day from filling
    // the count again.
    if (Config::CheckDaily_VideoCoin()) {
        Config::SetDaily_VideoCoin();
        Config::SetDaily_VideoCoin_Count(Config::DAILY_VIDEOCOIN_MAX);
    }
    ShowCount();
}

void ItemShop_VideoCoin::ShowCount() {
    const int left = Config::GetDaily_VideoCoin_Count();
    // A count of zero or below shows as "0" with the button off.
    if (left >= 1) {
        if (txtCountVideo) txtCountVideo->text = std::to_string(left);
        if (btnBuy) btnBuy->SetInteractable(true);
    } else {
        if (txtCountVideo) txtCountVideo->text = "0";
        if (btnBuy) btnBuy->SetInteractable(false);
    }
}

void ItemShop_VideoCoin::TouchBuy() {
    // Each outcome has to release this lock: the video's answer, the held-back callback and the
    // branch without a video.
    SetActive(lockGroup, true);
    AdmobManager* ads = AdmobManager::instance.get();
    if (ads && ads->isRewardAds_Avaiable()) {
        eng::Ref<ItemShop_VideoCoin> self = this;
        ads->ShowRewardAd_CallBack(
            [self](AdmobManager::ADS_CALLBACK_STATE state) {
                if (self) self->OnVideoResult(state);
            },
            "", 0,
            [self] {
                // The ad layer held the video back: the entry takes taps again.
                if (!self) return;
                SetActive(self->lockGroup, false);
                NotificationPopup::Notify("No Video Available!");
            });
    } else {
        SetActive(lockGroup, false);
        NotificationPopup::Notify("No Video Available!");
    }
}

void ItemShop_VideoCoin::OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state) {
    SetActive(lockGroup, false);
    // Returning here leaves the count alone, so a failed video costs no claim.
    if (state == AdmobManager::ADS_CALLBACK_STATE::FAIL) {
        NotificationPopup::Notify("Claim Reward Fail!");
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    // Today counts as the free-coin day as well.
    Config::SetDaily_FreeCoin();
    Config::SetDaily_VideoCoin_AddCount();
    item_shop_detail::Grant(itemShopData);
    // Runs after the count has changed: with 1 claim left, a success brings it to 0, and the label
    // and button follow at once.
    ShowCount();
}
