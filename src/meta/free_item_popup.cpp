// FreeItemPopup: opening with its timed entrance, the video, closing.
#include "meta/free_item_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

// Offers one helper in return for a rewarded video. Opening the popup records what is on offer,
// clears the success flag and runs a timed sequence that brings in the panel and then its two
// buttons. A completed video grants the helper and hides the panel, while the close button hides
// it without a grant. Both ways end in the panel's hide callback, which tells the play screen the
// outcome, resumes play and switches the root off.
eng::Ref<FreeItemPopup> FreeItemPopup::instance;

using popup_parts::SetActive;
using popup_parts::ShowButton;
using popup_parts::ViewOf;

FreeItemPopup::FreeItemPopup() {
    // Set here as well as in Awake, because Awake does not run while the root is inactive and the
    // popup must be reachable for its first opening.
    instance = this;
}

void FreeItemPopup::Awake() {
    instance = this;
    // A second Awake would add each handler again, and one press would then ask for two videos.
    if (bound_) return;
    bound_ = true;
    eng::Ref<FreeItemPopup> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (btnWatchAds)
        btnWatchAds->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchWatchAds();
        });
    if (TBUIView* v = ViewOf(popup.get()))
        v->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

void FreeItemPopup::OnDestroy() {
    // Awake keeps no tokens, so each event is cleared as a whole, including handlers added from
    // elsewhere.
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnWatchAds) btnWatchAds->OnPointerClickCallBack_Completed.RemoveAll();
    if (TBUIView* v = ViewOf(popup.get())) v->HideBehavior.onCallback_Completed.RemoveAll();
}

void FreeItemPopup::OpenFreeItemPopup(Config::ITEMHELP_TYPE itemType) {
    // HidePopup_Finished reads this flag, so a success left from an earlier opening would be
    // reported again after a plain close.
    isSuccess = false;
    configItemShop = ConfigItemShopData{};
    configItemShop.shopItemType = Config::ConvertItemHelpTypeToShopItem(itemType);
    configItemShop.countItem = 1;
    if (icon) {
        switch (configItemShop.shopItemType) {
            case Config::SHOPITEM::UNDO:
                icon->sprite = sprite_Undo;
                break;
            case Config::SHOPITEM::SUGGEST:
                icon->sprite = sprite_Suggest;
                break;
            default:
                icon->sprite = sprite_Shuffle;
                break;
        }
    }
    if (txtCount) txtCount->text = std::to_string(configItemShop.countItem);
    gameObject()->SetActive(true);
    ShowViews();
}

void FreeItemPopup::ShowViews() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    SetActive(lockGroup, false);
    SetActive(popup, false);
    if (btnWatchAds) btnWatchAds->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    AdmobManager* ads = AdmobManager::instance.get();
    // Read once per opening, while the button is still hidden; without an ad layer the result is
    // false.
    if (btnWatchAds) btnWatchAds->SetInteractable(ads && ads->isRewardAds_Avaiable());

    eng::Ref<FreeItemPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    // The times count from the start of the sequence, not from the previous step. Each step tests
    // self again because the popup may be gone by then.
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

void FreeItemPopup::TouchWatchAds() {
    SetActive(lockGroup, true);
    AdmobManager* ads = AdmobManager::instance.get();
    if (!ads) return;  // no ad layer: the popup stays locked
    eng::Ref<FreeItemPopup> self = this;
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            if (self) self->OnVideoResult(state);
        },
        "", 0,
        [self] {
            // The ad layer held the video back: the popup takes taps again.
            if (!self) return;
            SetActive(self->lockGroup, false);
            NotificationPopup::Notify("No Video Available!");
        });
}

void FreeItemPopup::OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state) {
    // Unlocking comes before the result is tested, so after a failed video the popup stays open
    // and takes taps again.
    SetActive(lockGroup, false);
    if (state == AdmobManager::ADS_CALLBACK_STATE::FAIL) return;
    if (btnWatchAds) btnWatchAds->SetInteractable(false);
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    // Only noted here; the play screen hears of it once the panel has finished hiding.
    isSuccess = true;
    eng::Debug::Log("WatchAds_FinishedWatchAds_Finished " +
                    std::to_string(configItemShop.countItem) + " " +
                    Config::NameOf(configItemShop.shopItemType));
    Config::BuySucces_ItemShop(configItemShop);
    if (btnWatchAds) btnWatchAds->SetInteractable(true);
    // Locked again for the length of the hide, so that another tap cannot start a second video or
    // close.
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void FreeItemPopup::TouchClose() {
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void FreeItemPopup::HidePopup_Finished() {
    if (PlayScreen* gpm = PlayScreen::Current()) {
        // The free helper is reported before the game is unpaused, so play resumes with the result
        // already known to the play screen.
        if (isSuccess) gpm->SetFreeItem_Success();
        gpm->SetUnPause();
    }
    gameObject()->SetActive(false);
}

void FreeItemPopup::ResetForTests() {
    instance = nullptr;
}
