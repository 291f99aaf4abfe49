// WinPopup2: the opening with its rewards, the timed entrance of the views, the multiplier bar,
// the two claims and the action panel.
#include "meta/win_popup2.h"

#include <string>

#include "ads/admob_manager.h"
#include "ads/qvr_global.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"

// Runs a won level's popup as a chain of coroutines and view events. ShowWinPopup works out coins
// and stars and stores the stars, then ShowViews brings the elements in on a timer and sets the
// multiplier bar moving. A claim button pays the coins and hides the reward panel; that panel's
// hide event opens the action panel with its two exits. The claim and isPaid fields decide which
// button may pay and keep one opening from paying twice, while the lock layer is raised during
// transitions and claims.
eng::Ref<WinPopup2> WinPopup2::instance;

using popup_parts::ShowElement;

void WinPopup2::ResetForTests() {
    instance.reset();
}

namespace {

std::string PlusText(int coins) {
    return "+" + std::to_string(coins);
}

}  // namespace

WinPopup2::WinPopup2() {
    instance = this;
}

void WinPopup2::Start() {
    eng::Ref<WinPopup2> self = this;
    BindClick(btnClaim, this, &WinPopup2::TouchClaim);
    BindClick(btnClaimxReward, this, &WinPopup2::TouchClaimxReward);
    BindClick(btnNextLevel, this, &WinPopup2::TouchNextLevel);
    BindClick(btnHome, this, &WinPopup2::TouchHome);
    // The two claim buttons also get a handler at the press itself, ahead of the completed click.
    // It fixes the choice, and for the video button the multiplier, before the button's animation
    // has run.
    if (btnClaimxReward) {
        btnClaimxReward->OnPointerClickCallBack_Start.Add([self] {
            if (self) self->TouchClaimxReward_Start();
        });
    }
    if (btnClaim) {
        btnClaim->OnPointerClickCallBack_Start.Add([self] {
            if (self) self->TouchClaim_Start();
        });
    }
    BindShowHide(popupReward, this, &WinPopup2::PopupReward_ShowView_Finished,
                 &WinPopup2::PopupReward_HideView_Finished);
    BindShowHide(popupAction, this, &WinPopup2::PopupAction_ShowView_Finished,
                 &WinPopup2::PopupAction_HideView_Finished);
}

void WinPopup2::OnDestroy() {
    StopSlider();
    for (const eng::Ref<TBUIButton>* b : {&btnClaim, &btnClaimxReward, &btnNextLevel, &btnHome})
        if (TBUIButton* button = b->get()) button->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnClaimxReward) btnClaimxReward->OnPointerClickCallBack_Start.RemoveAll();
    if (btnClaim) btnClaim->OnPointerClickCallBack_Start.RemoveAll();
    for (const eng::Ref<TBUIView>* v : {&popupReward, &popupAction}) {
        if (TBUIView* view = v->get()) {
            view->ShowBehavior.onCallback_Completed.RemoveAll();
            view->HideBehavior.onCallback_Completed.RemoveAll();
        }
    }
}

// ---- Opening ---------------------------------------------------------------------------------

void WinPopup2::ShowWinPopup(int _level, int _countStar, int /*_coinValue*/) {
    level = _level;
    countStar = _countStar;
    // Any count other than 1, 2 or 3 pays nothing, and the video claim then pays nothing too,
    // since 0 times any multiplier is 0.
    switch (countStar) {
        case 1:
            coinValue = 2;
            break;
        case 2:
            coinValue = 3;
            break;
        case 3:
            coinValue = 5;
            break;
        default:
            coinValue = 0;
            break;
    }
    eng::Debug::Log("coinValue " + std::to_string(coinValue));

    // These must be reset on every opening: an isPaid left over from the previous win would make
    // both claim buttons refuse.
    xReward = 2;
    claim = Claim::None;
    isPaid = false;

    // Measured against the won level's own best: the selected level is not always the won one
    // (after a launch, or a choice in the level list followed by Home).
    addStar = countStar - Config::LevelStar(level);
    Config::SetLevelStar(level, countStar);
    // A replay below the level's best takes stars back; the store keeps 0..CHEST_STAR_MAX.
    Config::SetChestCountStar(Config::SatAdd(Config::GetChestCountStar(), addStar));

    if (txtClaimCoin) txtClaimCoin->text = PlusText(coinValue);
    if (txtClaimxRewardCoin) txtClaimxRewardCoin->text = PlusText(coinValue * xReward);

    ShowViews();
}

void WinPopup2::ShowViews() {
    gameObject()->SetActive(true);
    // The lock stays up until ShowViews_Routine has shown the stars and the video button.
    SetLock(true);
    for (eng::GameObject* go : {popupReward ? popupReward->gameObject() : nullptr,
                                btnClaim ? btnClaim->gameObject() : nullptr,
                                btnClaimxReward ? btnClaimxReward->gameObject() : nullptr,
                                popupAction ? popupAction->gameObject() : nullptr,
                                btnNextLevel ? btnNextLevel->gameObject() : nullptr,
                                btnHome ? btnHome->gameObject() : nullptr})
        if (go) go->SetActive(false);
    for (const auto& star : listStars)
        if (star) star->SetActive(false);
    StopSlider();
    // The pointer goes back to 0 because the tween runs from the slider's current value to 1;
    // starting elsewhere would sweep only part of the bar.
    if (sliderReward) sliderReward->SetValue(0);
    StartRoutine(ShowViews_Routine());
}

eng::Routine WinPopup2::ShowViews_Routine() {
    co_await eng::WaitForSeconds(0.1);
    ShowElement(popupReward);

    co_await eng::WaitForSeconds(0.4);
    // Caps the stars shown at three. The waits add up to 0.6 s before the video button for zero
    // stars or one, and to 0.8 s for three.
    const int stars = countStar < 3 ? countStar : 3;
    if (stars <= 0) {
        co_await eng::WaitForSeconds(0.1);
    } else {
        for (int i = 0; i < stars && i < int(listStars.size()); ++i) {
            if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_WinStarPop();
            ShowElement(listStars[size_t(i)]);
            co_await eng::WaitForSeconds(0.1);
        }
    }

    // The video button and the moving bar first; the plain claim 0.3 s later.
    ShowElement(btnClaimxReward);
    InitSlider_Reward();
    // Input opens before the plain claim is visible. If the video button is pressed in the next
    // 0.3 s, the plain one still appears, but the lock and the claim field keep it from paying.
    SetLock(false);

    co_await eng::WaitForSeconds(0.3);
    ShowElement(btnClaim);
}

// ---- Multiplier bar --------------------------------------------------------------------------

int WinPopup2::XRewardAt(float v) {
    if (v < 0.114f) return 2;
    if (v < 0.24f) return 3;
    if (v < 0.4f) return 4;
    if (v < 0.6f) return 5;
    if (v < 0.76f) return 4;
    if (v < 0.886f) return 3;
    return 2;
}

void WinPopup2::InitSlider_Reward() {
    eng::Slider* slider = sliderReward.get();
    if (!slider) {
        eng::Debug::LogWarning("WinPopup2: no sliderReward; the multiplier stays x2");
        return;
    }
    // Ends a tween still running, so that two never drive the same slider.
    StopSlider();
    eng::Ref<WinPopup2> self = this;
    sliderTween_ = eng::tween::SliderValue(slider, 1, 1)
                       .SetEase(eng::Ease::Linear)
                       .SetLoops(-1, eng::LoopType::Yoyo)
                       .OnUpdate([self] {
                           if (self) self->Slider_UpdateValue();
                       });
}

void WinPopup2::Slider_UpdateValue() {
    if (!sliderReward) return;
    // xReward is the amount the video claim later pays, so it is stored together with the label
    // and the two always agree.
    xReward = XRewardAt(sliderReward->value());
    if (txtClaimxRewardCoin) txtClaimxRewardCoin->text = PlusText(coinValue * xReward);
}

void WinPopup2::StopSlider() {
    if (sliderTween_.IsActive()) sliderTween_.Kill(false);
    sliderTween_ = {};
}

// ---- Claims ----------------------------------------------------------------------------------

void WinPopup2::TouchClaim_Start() {
    if (claim != Claim::None) return;
    claim = Claim::Plain;
    SetLock(true);
}

// Runs on the completed click. The isPaid test turns a second click into a no-op, and the coins
// are added before the panel starts to close.
void WinPopup2::TouchClaim() {
    // The video claim was taken first (its press came during this button's animation).
    if (claim == Claim::Video || isPaid) return;
    claim = Claim::Plain;
    SetLock(true);
    isPaid = true;
    Config::SetCoin(Config::SatAdd(Config::currCoin, coinValue));
    StopSlider();
    StartRoutine(ClosePopupReward_Routine());
}

void WinPopup2::TouchClaimxReward_Start() {
    // A claim already set to Video passes, because this button's own press handler set it; only a
    // plain claim or a finished payment refuses.
    if (claim == Claim::Plain || isPaid) return;
    claim = Claim::Video;
    SetLock(true);
    StopSlider();
}

void WinPopup2::TouchClaimxReward() {
    if (claim == Claim::Plain || isPaid) return;
    claim = Claim::Video;
    SetLock(true);
    StopSlider();
    AdmobManager* ads = AdmobManager::instance.get();
    if (!ads) eng::Debug::LogWarning("WinPopup2: no AdmobManager; no video can be shown");
    if (!ads || !ads->isRewardAds_Avaiable()) {
        VideoClaimFailed("No Video Available!");
        return;
    }
    eng::Ref<WinPopup2> self = this;
    // The popup may be gone or already paid when either callback arrives, so both check first. Any
    // state other than FAIL pays.
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            WinPopup2* popup = self.get();
            if (!popup || popup->isPaid) return;  // the scene was left while the video ran
            if (state == AdmobManager::ADS_CALLBACK_STATE::FAIL) {
                popup->VideoClaimFailed("Claim Reward Fail!");
                return;
            }
            popup->isPaid = true;
            // With three stars and the pointer in the middle zone this adds 5 × 5 = 25 coins; both
            // operations saturate instead of overflowing.
            Config::SetCoin(
                Config::SatAdd(Config::currCoin, Config::SatMul(popup->coinValue, popup->xReward)));
            popup->StartRoutine(popup->ClosePopupReward_Routine());
        },
        "", 0,
        [self] {
            if (WinPopup2* popup = self.get(); popup && !popup->isPaid)
                popup->VideoClaimFailed("No Video Available!");
        });
}

// The bar is not restarted here, so another try at the video pays the multiplier at which the
// pointer stopped.
void WinPopup2::VideoClaimFailed(const char* notice) {
    claim = Claim::None;
    SetLock(false);
    NotificationPopup::Notify(notice);
}

eng::Routine WinPopup2::ClosePopupReward_Routine() {
    co_await eng::WaitForSeconds(0.2);
    // Hiding the panel is what leads on: its completed event calls PopupReward_HideView_Finished,
    // which opens the action panel.
    if (popupReward) popupReward->HideView();
}

// ---- Action panel ----------------------------------------------------------------------------

void WinPopup2::PopupReward_HideView_Finished() {
    StartRoutine(ShowPopupAction_Routine());
}

eng::Routine WinPopup2::ShowPopupAction_Routine() {
    SetLock(true);
    ShowElement(popupAction);

    co_await eng::WaitForSeconds(0.1);
    ShowElement(btnNextLevel);
    // The lock lifts as soon as the next-level button is shown, so the player need not wait for
    // the home button.
    SetLock(false);

    // Home comes 2 s after the next level.
    co_await eng::WaitForSeconds(2);
    ShowElement(btnHome);
}

void WinPopup2::TouchNextLevel() {
    // Nothing in this handler lifts the lock again, so a second tap cannot ask for another ad or
    // skip a level.
    SetLock(true);
    QVRGlobal::StartAds().CallAds("ins");
    if (PlayScreen* play = PlayScreen::Current()) play->SetNextGame();
}

void WinPopup2::TouchHome() {
    SetLock(true);
    eng::SceneManager::LoadScene("Menu");
}

// ---- Helpers ---------------------------------------------------------------------------------

void WinPopup2::SetLock(bool on) {
    if (lockGroup) lockGroup->SetActive(on);
}
