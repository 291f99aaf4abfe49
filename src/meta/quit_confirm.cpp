// QuitConfirm: opening and closing over the current screen, the held clock, and the way out.
#include "meta/quit_confirm.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/device/application.h"
#include "engine/prefs/prefs.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

eng::Ref<QuitConfirm> QuitConfirm::instance;

void QuitConfirm::ResetForTests() {
    instance.reset();
}

QuitConfirm::QuitConfirm() {
    instance = this;
}

void QuitConfirm::Start() {
    eng::Ref<QuitConfirm> self = this;
    BindClick(btnQuit, this, &QuitConfirm::TouchQuit);
    BindClick(btnStay, this, &QuitConfirm::TouchStay);
    if (popup) {
        popup->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HideView_Finished();
        });
    }
}

void QuitConfirm::OnDestroy() {
    ResumeClock();
}

void QuitConfirm::Toggle() {
    if (up_)
        Close();
    else
        Open();
}

void QuitConfirm::Open() {
    if (up_) return;
    up_ = true;
    gameObject()->SetActive(true);
    if (!clockHeld_) {
        // Nothing behind the question may move on: the star bar, the idle hints, tiles in
        // flight all wait for the answer.
        savedTimeScale_ = eng::Time::timeScale();
        clockHeld_ = true;
        eng::Time::SetTimeScale(0);
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_Popup();
    // The buttons take presses as soon as they show: the lock only covers the way out.
    SetLock(false);
    if (popup) {
        popup->gameObject()->SetActive(false);
        popup->ShowView();
    }
}

void QuitConfirm::Close() {
    if (!up_) return;
    up_ = false;
    SetLock(true);
    if (popup)
        popup->HideView();
    else
        HideView_Finished();
}

void QuitConfirm::HideView_Finished() {
    if (up_) return;  // opened again while the panel was leaving
    SetLock(false);
    gameObject()->SetActive(false);
    ResumeClock();
}

void QuitConfirm::TouchQuit() {
    if (!up_) return;
    SetLock(true);
    // Every setter has saved already; a save still waiting on a lock gets its try now, and
    // the session's own close tries again.
    eng::Prefs::Save();
    eng::Application::Quit();
}

void QuitConfirm::TouchStay() {
    Close();
}

void QuitConfirm::SetLock(bool on) {
    if (lockGroup) lockGroup->SetActive(on);
}

void QuitConfirm::ResumeClock() {
    if (!clockHeld_) return;
    clockHeld_ = false;
    // A clock someone else set meanwhile (a pausing ad's resume) stays as they set it.
    if (eng::Time::timeScale() == 0) eng::Time::SetTimeScale(savedTimeScale_);
}
