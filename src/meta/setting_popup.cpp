// SettingPopup: opening sequence, switches, and closing toward the rating entry.
#include "meta/setting_popup.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "meta/menu_screen.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"

// Shows the settings panel, flips the sound and music settings, and closes either plainly or
// toward the rating entry. OpenSettingPopup resets the views and starts a two-step sequence.
// TouchClose and TouchRate record their choice in stateClosePopup and start the same hide;
// PopupHideView_Finished reads that choice once the panel has gone.
eng::Ref<SettingPopup> SettingPopup::instance;

using popup_parts::SetActive;
using popup_parts::ViewOf;

namespace {

void ShowIcon(eng::Image* icon, const SettingPopup::Sprite& sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    // The on and off sprites may differ in size, so the size is taken again after each swap.
    icon->SetNativeSize();
}

}  // namespace

SettingPopup::SettingPopup() {
    instance = this;
}

void SettingPopup::Awake() {
    instance = this;
}

void SettingPopup::Start() {
    eng::Ref<SettingPopup> self = this;
    BindClick(btnClose, this, &SettingPopup::TouchClose);
    BindClick(btnSound, this, &SettingPopup::TouchSound);
    BindClick(btnMusic, this, &SettingPopup::TouchMusic);
    BindClick(btnRate, this, &SettingPopup::TouchRate);
    if (TBUIView* view = ViewOf(popup.get())) {
        view->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->PopupHideView_Finished();
        });
    }
}

void SettingPopup::OpenSettingPopup() {
    gameObject()->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    // The lock layer is still on from the last closing, which does not switch it off, so it has to
    // be cleared here.
    SetActive(lockGroup.get(), false);
    SetActive(popup.get(), false);
    SetActive(btnClose, false);
    SetActive(btnSound, true);
    SetActive(btnMusic, true);
    UpdateSoundIcon();
    UpdateMusicIcon();

    eng::Ref<SettingPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(kShowPopupAt, [self] {
        if (!self || !self->popup) return;
        self->popup->SetActive(true);
        if (TBUIView* view = ViewOf(self->popup.get())) view->ShowView();
    });
    seq.InsertCallback(kShowCloseAt, [self] {
        if (!self || !self->btnClose) return;
        eng::GameObject* close = self->btnClose->gameObject();
        close->SetActive(true);
        if (TBUIView* view = ViewOf(close)) view->ShowView();
    });
    seq.SetTarget(this);
}

void SettingPopup::UpdateSoundIcon() {
    ShowIcon(icon_Sound.get(), Config::isSound ? sprite_SoundOn : sprite_SoundOff);
}

void SettingPopup::UpdateMusicIcon() {
    ShowIcon(icon_Music.get(), Config::isMusic ? sprite_MusicOn : sprite_MusicOff);
}

void SettingPopup::TouchSound() {
    Config::SetSound(!Config::isSound);
    // Reads Config::isSound again, so it must follow SetSound for the icon to show the new state.
    UpdateSoundIcon();
}

void SettingPopup::TouchMusic() {
    popup_parts::ToggleMusic();
    UpdateMusicIcon();
}

void SettingPopup::TouchClose() {
    // Written even though CLOSE is the default: after an earlier closing through TouchRate the
    // field still holds RATE and would lead to the rating entry again.
    stateClosePopup = STATE_CLOSEPOPUP::CLOSE;
    SetActive(lockGroup.get(), true);
    if (TBUIView* view = ViewOf(popup.get())) view->HideView();
}

void SettingPopup::TouchRate() {
    stateClosePopup = STATE_CLOSEPOPUP::RATE;
    SetActive(lockGroup.get(), true);
    if (TBUIView* view = ViewOf(popup.get())) view->HideView();
}

void SettingPopup::PopupHideView_Finished() {
    // The menu is called before this object is switched off; with no current menu the rating step
    // is skipped and the popup still goes inactive.
    if (stateClosePopup == STATE_CLOSEPOPUP::RATE)
        if (MenuScreen* menu = MenuScreen::Current()) menu->OpenRatePopup();
    gameObject()->SetActive(false);
}
