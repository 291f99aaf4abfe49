// Shop2: opening, the skin buttons' refresh, the notice, closing.
#include "meta/skin_shop2.h"

#include "engine/core/game_object.h"
#include "meta/popup_parts.h"
#include "meta/skin_btn.h"
#include "meta/skin_get_skin.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

using popup_parts::SetActive;

// Runs the skin shop from activation to deactivation. Enabling it locks input, redraws the skin
// buttons and starts a timed entrance; the panel's show event then lifts the lock. The panel's
// hide event deactivates the object, which drops the listeners, so the next opening adds them
// afresh instead of doubling them. A choice made on a skin button comes back through OnChange, a
// refused one through ShowToast.
void Shop2::OnEnable() {
    SetActive(lockGroup, true);
    RefreshList();
    ShowViews();
}

// RemoveAll empties both events, so a listener added to them by other code is also lost at each
// closing.
void Shop2::OnDisable() {
    if (popup) {
        popup->ShowBehavior.onCallback_Completed.RemoveAll();
        popup->HideBehavior.onCallback_Completed.RemoveAll();
    }
}

void Shop2::RefreshList() {
    eng::Ref<Shop2> self = this;
    for (const eng::Ref<eng::GameObject>& go : skinList) {
        if (!go) continue;
        SkinBtn* skin = go->GetComponent<SkinBtn>();
        if (!skin) continue;
        skin->Init();
        // Assigned, not added: each callback calls the shop once however often this runs.
        skin->listenBtn = [self] {
            if (self) self->OnChange();
        };
        skin->showToast = [self] {
            if (self) self->ShowToast();
        };
    }
}

void Shop2::ShowViews() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_Popup();
    SetActive(lockGroup, true);
    if (popup) {
        eng::Ref<Shop2> self = this;
        popup->ShowBehavior.onCallback_Completed.Add([self] {
            if (self) self->ShowView_Finished();
        });
        popup->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HideView_Finished();
        });
    }
    StartRoutine(ShowViews_Routine());
}

eng::Routine Shop2::ShowViews_Routine() {
    if (popup) popup->gameObject()->SetActive(false);
    SetActive(btnClose, false);
    co_await eng::WaitForSeconds(kShowStepSeconds);
    if (popup) {
        popup->gameObject()->SetActive(true);
        popup->ShowView();
    }
    co_await eng::WaitForSeconds(kShowStepSeconds);
    popup_parts::ShowElement(btnClose);
}

void Shop2::ShowView_Finished() {
    SetActive(lockGroup, false);
}

void Shop2::HideView_Finished() {
    gameObject()->SetActive(false);
}

void Shop2::OnChange() {
    // SkinBtn raises listenBtn after storing the new choice, so this redraw also returns the
    // previously used button to "USE".
    RefreshList();
    if (eng::GameObject* bg = eng::GameObject::Find("bg"))
        if (GetSkin* skin = bg->GetComponent<GetSkin>()) skin->Init();
}

void Shop2::ShowToast() {
    // A press while the notice is up starts no new timer: presses at 0 s and 2 s still hide it at
    // 3 s.
    if (Toast && Toast->activeSelf()) return;
    SetActive(Toast, true);
    eng::Ref<Shop2> self = this;
    Invoke("HideToast", kToastSeconds, [self] {
        if (self) self->HideToast();
    });
}

void Shop2::HideToast() {
    SetActive(Toast, false);
}
