// RewardPopup: the opening with its timed entrance, collecting once or twice, closing.
#include "meta/reward_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "meta/menu_screen.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/reward_item.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/pending_rewards.h"

// Runs a reward opening from entrance to payout. OpenRewardPopup resets the state, and InitViews
// builds the labels and a timed sequence that brings in panel, light, labels and collect button.
// TouchClose pays once and OnVideoResult pays double; both go through GrantTimes and share
// isCollected, so an opening pays at most once. Hiding the panel then leads to HidePopup_Finished,
// which informs the current screen and deactivates the popup.
eng::Ref<RewardPopup> RewardPopup::instance;

using popup_parts::SetActive;
using popup_parts::ShowButton;
using popup_parts::ViewOf;

RewardPopup::RewardPopup() {
    instance = this;
}

void RewardPopup::Awake() {
    instance = this;
    // Without this guard a repeated Awake would add the handlers again, and one press or hide
    // would run them twice.
    if (bound_) return;
    bound_ = true;
    eng::Ref<RewardPopup> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (TBUIView* v = ViewOf(popup.get()))
        v->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

void RewardPopup::OnDestroy() {
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (TBUIView* v = ViewOf(popup.get())) v->HideBehavior.onCallback_Completed.RemoveAll();
}

void RewardPopup::OpenRewardPopup(const std::vector<ConfigItemShopData>& _listDatas,
                                  bool _isShowCollectx2, int _pendingRewardId) {
    listDatas = _listDatas;
    pendingRewardId = _pendingRewardId;
    // Must be reset for each opening, or the flag left by the previous payout would block both
    // TouchClose and OnVideoResult.
    isCollected = false;
    // The first activation runs Awake, so the handlers are bound before InitViews starts the
    // entrance.
    gameObject()->SetActive(true);
    isShowCollectx2 = _isShowCollectx2;
    InitViews();
}

const eng::Template& RewardPopup::TemplateOf(Config::SHOPITEM kind) const {
    switch (kind) {
        case Config::SHOPITEM::UNDO:
            return itemUndo;
        case Config::SHOPITEM::SUGGEST:
            return itemSuggest;
        case Config::SHOPITEM::SHUFFLE:
            return itemShuffle;
        default:
            return itemCoin;
    }
}

void RewardPopup::InitViews() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Reward();
    SetActive(lockGroup, false);
    SetActive(popup, false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    // Drops the sequence of an earlier opening, found through the SetTarget(this) below, so its
    // callbacks cannot fire into this one.
    eng::tween::Kill(this);
    std::vector<eng::Ref<RewardItem>> labels;
    if (eng::Transform* content = contentReward.get()) {
        // Destruction takes effect at the end of the frame, so the old labels are still children
        // when the new ones are added; LayoutRow skips them.
        for (eng::Transform* child : content->children()) eng::Destroy(child->gameObject());
        for (const ConfigItemShopData& entry : listDatas) {
            if (!IsRewardKind(entry.shopItemType)) continue;  // no label for other kinds
            RewardItem* item = TemplateOf(entry.shopItemType).Instantiate<RewardItem>(content);
            if (!item) continue;
            item->InitSpinItem(entry);
            labels.push_back(item);
        }
        RewardItem::LayoutRow(content, labelSpacing);
    }
    if (eng::GameObject* light = objLight.get()) {
        // The turn started at kLabelsAt loops without end and belongs to the light's transform,
        // not to this popup, so it needs its own Kill; otherwise reopening would add a second
        // rotation on top.
        eng::tween::Kill(light->transform());
        light->transform()->SetLocalScale({0, 0, 1});
    }

    eng::Ref<RewardPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(kShowPopupAt, [self] {
        if (!self) return;
        SetActive(self->popup, true);
        if (TBUIView* v = ViewOf(self->popup.get())) v->ShowView();
    });
    if (eng::GameObject* light = objLight.get())
        seq.Insert(kLightInAt, eng::tween::Scale(light->transform(), 1.0f, kLightInSeconds)
                                   .SetEase(eng::Ease::OutBack));
    seq.InsertCallback(kLabelsAt, [self, labels] {
        if (!self) return;
        // A relative turn of -90 degrees in one second, repeated incrementally, carries on from
        // where the last loop stopped: four loops make a full circle.
        if (eng::GameObject* light = self->objLight.get())
            eng::tween::LocalRotateZ(light->transform(), kLightDegreesPerSecond, 1.0f)
                .SetRelative()
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Incremental);
        for (const eng::Ref<RewardItem>& label : labels) {
            if (!label) continue;
            if (SoundManager::instance) SoundManager::instance->PlaySound_WinStarPop();
            label->ShowView();
        }
    });
    seq.InsertCallback(kShowCloseAt, [self] {
        if (self) ShowButton(self->btnClose);
    });
    seq.SetTarget(this);
}

void RewardPopup::TouchClose() {
    // The lock layer and the button's own guard stop a second press; this stops any other
    // way in (a scripted press) from paying twice.
    if (isCollected) return;
    // Set before granting, so a call that re-enters during the payout is turned away.
    isCollected = true;
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    GrantTimes(1);
    SetActive(lockGroup, true);
    if (PlayScreen* gpm = PlayScreen::Current()) gpm->SetUpdate_CountItem();
    StartRoutine(HideAfterCollect_Routine());
}

eng::Routine RewardPopup::HideAfterCollect_Routine() {
    co_await eng::WaitForSeconds(kCollectHideDelay);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void RewardPopup::TouchWatchAds() {
    if (isCollected) return;
    // The lock goes on before the request and is lifted on each way back: no manager, a held-back
    // video, or the answer in OnVideoResult.
    SetActive(lockGroup, true);
    AdmobManager* ads = AdmobManager::instance.get();
    eng::Ref<RewardPopup> self = this;
    if (!ads) {
        SetActive(lockGroup, false);
        NotificationPopup::Notify("No Video Available!");
        return;
    }
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            if (self) self->OnVideoResult(state);
        },
        "", 0,
        [self] {
            // Held back by the layer's rules: no answer will come; the offer stays open.
            if (!self) return;
            SetActive(self->lockGroup, false);
            NotificationPopup::Notify("No Video Available!");
        });
}

// The factor multiplies the amounts: an entry of 5 granted with times 2 adds 10. The two branches
// exclude each other, as paying both the stored record and the list would grant the same reward
// twice.
void RewardPopup::GrantTimes(int times) {
    // A reward paid for before this popup opened is granted through its stored record, once.
    if (pendingRewardId > 0)
        PendingRewards::Collect(pendingRewardId, times);
    else
        Config::GrantAll(listDatas, times);  // copies: the wheel's sectors keep their amounts
}

void RewardPopup::OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state) {
    SetActive(lockGroup, false);
    // The lock has already been lifted, so after FAIL the player can try again or collect once;
    // isCollected turns away an answer that arrives after a payout.
    if (state == AdmobManager::ADS_CALLBACK_STATE::FAIL || isCollected) return;
    isCollected = true;
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    GrantTimes(2);
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
    if (PlayScreen* gpm = PlayScreen::Current()) gpm->SetUpdate_CountItem();
}

void RewardPopup::HidePopup_Finished() {
    // Both screens are asked, and whichever is current is told before this object goes inactive.
    if (MenuScreen* menu = MenuScreen::Current()) menu->SetRewardPpopup_Finished();
    if (PlayScreen* gpm = PlayScreen::Current()) gpm->SetRewardPpopup_Finished();
    gameObject()->SetActive(false);
}

void RewardPopup::ResetForTests() {
    instance = nullptr;
}
