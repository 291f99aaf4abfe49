// EditorPopup: the popups' entrance and exit.
#include "editor/editor_popup.h"

#include "engine/core/game_object.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

namespace editor {

void EditorPopup::Start() {
    eng::Ref<EditorPopup> self = this;
    if (popup)
        popup->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->Hidden();
        });
}

void EditorPopup::Open() {
    if (up_) return;
    up_ = true;
    gameObject()->SetActive(true);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_Popup();
    // The buttons take presses as soon as they show: the lock only covers the way out.
    if (lockGroup) lockGroup->SetActive(false);
    Opening();
    if (popup) {
        popup->gameObject()->SetActive(false);
        popup->ShowView();
    }
}

void EditorPopup::Close() {
    if (!up_) return;
    up_ = false;
    Closing();
    if (lockGroup) lockGroup->SetActive(true);
    if (popup)
        popup->HideView();
    else
        Hidden();
}

void EditorPopup::Hidden() {
    if (up_) return;  // opened again while the panel was leaving
    if (lockGroup) lockGroup->SetActive(false);
    gameObject()->SetActive(false);
}

}  // namespace editor
