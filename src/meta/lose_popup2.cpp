// LosePopup2: the opening, the revive offer with its two payments, the decline and the action
// panel with restart and home.
#include "meta/lose_popup2.h"

#include <string>

#include "ads/admob_manager.h"
#include "ads/qvr_global.h"
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"

// Runs the lost-level popup as two panels, each shown by a routine that reveals its buttons with
// delays. ShowLosePopup picks the first panel: the revive offer, or the action panel once the
// revive is spent. Both payments end in Revive, the decline in TouchNoThank; each of these sets
// rewardAction and hides the revive panel, and PopupReward_HideView_Finished reads it to close the
// popup or go on to the action panel. The lock layer is on during these changes and lifted when a
// panel's first choices are ready.
eng::Ref<LosePopup2> LosePopup2::instance;

using popup_parts::ShowElement;

void LosePopup2::ResetForTests() {
    instance.reset();
}

LosePopup2::LosePopup2() {
    instance = this;
}

void LosePopup2::Start() {
    BindShowHide(popupReward, this, &LosePopup2::PopupReward_ShowView_Finished,
                 &LosePopup2::PopupReward_HideView_Finished);
    BindShowHide(popupAction, this, &LosePopup2::PopupAction_ShowView_Finished,
                 &LosePopup2::PopupAction_HideView_Finished);
    BindClick(btnContinue_Video, this, &LosePopup2::TouchContinue_Video);
    BindClick(btnContinue_Coin, this, &LosePopup2::TouchContinue_Coin);
    BindClick(btnNoThanks, this, &LosePopup2::TouchNoThank);
    BindClick(btnRestart, this, &LosePopup2::TouchRestart);
    BindClick(btnHome, this, &LosePopup2::TouchHome);
}

// ---- Opening ---------------------------------------------------------------------------------

void LosePopup2::ShowLosePopup(int _level, bool _isRevive) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_GameOver();

    level = _level;
    isRevive = _isRevive;
    gameObject()->SetActive(true);
    SetLock(true);
    // Clears what an earlier opening left visible, so the routines can reveal each part again in
    // its turn. Unset references become null here and are skipped.
    for (eng::GameObject* go : {popupReward ? popupReward->gameObject() : nullptr,
                                btnContinue_Video ? btnContinue_Video->gameObject() : nullptr,
                                btnContinue_Coin ? btnContinue_Coin->gameObject() : nullptr,
                                btnNoThanks ? btnNoThanks->gameObject() : nullptr,
                                popupAction ? popupAction->gameObject() : nullptr,
                                btnRestart ? btnRestart->gameObject() : nullptr,
                                btnHome ? btnHome->gameObject() : nullptr})
        if (go) go->SetActive(false);

    // One revive per level: after it, a loss offers only restart and home.
    if (isRevive)
        StartRoutine(ShowPopupAction_Routine());
    else
        StartRoutine(ShowPopupReward_Routine());
}

eng::Routine LosePopup2::ShowPopupReward_Routine() {
    co_await eng::WaitForSeconds(0.1);
    ShowElement(popupReward);

    if (Config::CheckDaily_FreeRevive()) {
        co_await eng::WaitForSeconds(0.1);
        ShowElement(btnContinue_Video);
    }

    co_await eng::WaitForSeconds(0.1);
    ShowElement(btnContinue_Coin);
    SetLock(false);

    // The decline comes 2.5 s after the revive buttons, which can be pressed meanwhile.
    co_await eng::WaitForSeconds(2.5);
    ShowElement(btnNoThanks);
}

// ---- Revive ----------------------------------------------------------------------------------

void LosePopup2::TouchContinue_Video() {
    SetLock(true);
    AdmobManager* ads = AdmobManager::instance.get();
    if (!ads) eng::Debug::LogWarning("LosePopup2: no AdmobManager; no video can be shown");
    if (!ads || !ads->isRewardAds_Avaiable()) {
        SetLock(false);
        NotificationPopup::Notify("No Video Available!");
        return;
    }
    eng::Ref<LosePopup2> self = this;
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            LosePopup2* popup = self.get();
            if (!popup) return;  // the scene was left while the video ran
            if (state == AdmobManager::ADS_CALLBACK_STATE::FAIL) {
                popup->SetLock(false);
                NotificationPopup::Notify("Revive Fail!");
                return;
            }
            popup->Revive();
            Config::SetDaily_FreeRevive();
        },
        "", 0,
        [self] {
            // The ad layer held the video back: nothing else will answer this request.
            LosePopup2* popup = self.get();
            if (!popup) return;
            popup->SetLock(false);
            NotificationPopup::Notify("No Video Available!");
        });
}

void LosePopup2::TouchContinue_Coin() {
    // Locked like the video revive, so that a second tap while the panel hides can neither
    // charge again nor revive again.
    SetLock(true);
    if (Config::currCoin >= Config::PRICE_COIN_REVIVE) {
        Config::SetCoin(Config::currCoin - Config::PRICE_COIN_REVIVE);
        Revive();
        return;
    }
    // Too few coins: the shop opens over the popup, which stays as it is; the player can buy
    // and press again.
    SetLock(false);
    if (PlayScreen* play = PlayScreen::Current()) play->OpenShopPopup();
}

void LosePopup2::Revive() {
    rewardAction = REWARD_ACTION::REVIVE;
    if (popupReward) popupReward->HideView();
    if (GameLevelManager* board = GameLevelManager::instance.get()) board->Revive();
    if (PlayScreen* play = PlayScreen::Current()) play->SetRevive_Success();
}

// Only hides the revive panel; the action panel is started from the hide handler, so the two do
// not overlap.
void LosePopup2::TouchNoThank() {
    SetLock(true);
    rewardAction = REWARD_ACTION::CLOSE;
    if (popupReward) popupReward->HideView();
}

// The popup's root is switched off only now, after the panel has hidden, so that the hide can run
// to its end.
void LosePopup2::PopupReward_HideView_Finished() {
    if (rewardAction == REWARD_ACTION::REVIVE)
        gameObject()->SetActive(false);  // play resumes
    else
        StartRoutine(ShowPopupAction_Routine());
}

// ---- Action panel ----------------------------------------------------------------------------

eng::Routine LosePopup2::ShowPopupAction_Routine() {
    SetLock(true);
    ShowElement(popupAction);

    co_await eng::WaitForSeconds(0.1);
    ShowElement(btnRestart);
    SetLock(false);

    // Home comes 2 s after restart.
    co_await eng::WaitForSeconds(2);
    ShowElement(btnHome);
}

void LosePopup2::TouchRestart() {
    QVRGlobal::StartAds().CallAds("ins");
    SetLock(true);
    if (PlayScreen* play = PlayScreen::Current()) play->SetReplayGame();
}

void LosePopup2::TouchHome() {
    SetLock(true);
    eng::SceneManager::LoadScene("Menu");
}

// ---- Helpers ---------------------------------------------------------------------------------

void LosePopup2::SetLock(bool on) {
    if (lockGroup) lockGroup->SetActive(on);
}
