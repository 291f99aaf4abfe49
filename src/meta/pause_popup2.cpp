// PausePopup2: the opening, the switches, and the three ways out (resume after the panel has
// hidden, restart and home at once).
#include "meta/pause_popup2.h"

#include "ads/qvr_global.h"
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"

// Runs a pause panel from its delayed entrance to one of three ways out. Opening locks input,
// marks the board paused and starts a routine that brings in the panel; the view's show callback
// then lifts the lock. Resuming hides the panel first and ends in HideView_Finished, which acts on
// stateClosePopup, while restart and home load a scene straight away. The time scale and the
// board's flag are shared with the rest of the game, so resuming has to restore both.
eng::Ref<PausePopup2> PausePopup2::instance;

void PausePopup2::ResetForTests() {
    instance.reset();
}

PausePopup2::PausePopup2() {
    instance = this;
}

void PausePopup2::Start() {
    BindShowHide(popup, this, &PausePopup2::ShowView_Finished, &PausePopup2::HideView_Finished);
    BindClick(btnHome, this, &PausePopup2::TouchHome);
    BindClick(btnRestart, this, &PausePopup2::TouchRestart);
    BindClick(btnClose, this, &PausePopup2::TouchClose);
    BindClick(btnSound, this, &PausePopup2::TouchSound);
    BindClick(btnMusic, this, &PausePopup2::TouchMusic);
    BindClick(btnRate, this, &PausePopup2::TouchRate);
    UpdateIcons();
}

// ---- Opening ---------------------------------------------------------------------------------

void PausePopup2::OpenPausePopup(int _level) {
    level = _level;
    // The root is built inactive, so it is switched on before the routine is started on it.
    gameObject()->SetActive(true);

    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_Popup();
    // Stays on through the entrance, so the popup's buttons wait until ShowView_Finished releases
    // them.
    SetLock(true);
    SetBoardPaused(true);

    StartRoutine(OpenPausePopup_Routine());
}

eng::Routine PausePopup2::OpenPausePopup_Routine() {
    // Both parts start hidden, so nothing of the panel shows during the first wait.
    if (popup) popup->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);

    co_await eng::WaitForSeconds(0.1);
    if (popup) {
        popup->gameObject()->SetActive(true);
        popup->ShowView();
    }

    // Counted from the panel's appearance: the close button comes in about 0.3 seconds after the
    // opening (0.1 + 0.2).
    co_await eng::WaitForSeconds(0.2);
    popup_parts::ShowElement(btnClose);
}

void PausePopup2::ShowView_Finished() {
    SetLock(false);
}

// ---- Ways out --------------------------------------------------------------------------------

void PausePopup2::TouchClose() {
    // Set before HideView, because HideView_Finished picks its branch from this value.
    stateClosePopup = STATE_CLOSEPOPUP::CONTINNUE;
    SetLock(true);
    if (popup) popup->HideView();
}

void PausePopup2::TouchRestart() {
    stateClosePopup = STATE_CLOSEPOPUP::RESTART;
    SetLock(true);
    // This way out does not wait for the panel to hide, so the running time scale is put back
    // here, before the next scene loads.
    eng::Time::SetTimeScale(1);
    if (!Config::isPlaytest) QVRGlobal::StartAds().CallAds("ins");
    eng::SceneManager::LoadScene("Play");
}

void PausePopup2::TouchHome() {
    stateClosePopup = STATE_CLOSEPOPUP::HOME;
    SetLock(true);
    eng::Time::SetTimeScale(1);
    eng::SceneManager::LoadScene(Config::homeScene);
}

void PausePopup2::HideView_Finished() {
    switch (stateClosePopup) {
        case STATE_CLOSEPOPUP::CONTINNUE:
            eng::Time::SetTimeScale(1);
            // The popup is closing: the board may offer its idle gift again.
            SetBoardPaused(false);
            if (PlayScreen* play = PlayScreen::Current()) play->SetUnPause();
            break;
        case STATE_CLOSEPOPUP::RESTART:
            eng::SceneManager::LoadScene("Play");
            break;
        case STATE_CLOSEPOPUP::HOME:
            eng::SceneManager::LoadScene(Config::homeScene);
            break;
        case STATE_CLOSEPOPUP::LEVELSELECT:
            break;
    }
    // Reached from every branch: the root goes inactive and the time scale ends at 1 whichever
    // state was set.
    gameObject()->SetActive(false);
    eng::Time::SetTimeScale(1);
}

// ---- Switches --------------------------------------------------------------------------------

void PausePopup2::TouchSound() {
    Config::SetSound(!Config::isSound);
    // Redrawn after the setting has flipped, since the icons are chosen from the Config values and
    // not from the press.
    UpdateIcons();
}

void PausePopup2::TouchMusic() {
    popup_parts::ToggleMusic();
    UpdateIcons();
}

void PausePopup2::TouchRate() {
    if (PlayScreen* play = PlayScreen::Current()) play->OpenRatePopup();
}

void PausePopup2::UpdateIcons() {
    if (iconSound) iconSound->sprite = Config::isSound ? soundOn : soundOff;
    if (iconMusic) iconMusic->sprite = Config::isMusic ? musicOn : musicOff;
}

// ---- Helpers ---------------------------------------------------------------------------------

void PausePopup2::SetLock(bool on) {
    if (lockGroup) lockGroup->SetActive(on);
}

void PausePopup2::SetBoardPaused(bool paused) {
    // The flag lives on the board, so opening must set it and resuming must clear it; with no
    // board the call does nothing.
    if (GameLevelManager* board = GameLevelManager::instance.get()) board->isPause = paused;
}
