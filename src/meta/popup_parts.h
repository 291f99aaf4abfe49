// Small steps the popups and the screens share: switching a referenced object, finding an
// object's view, bringing an element or a button in through its view, and the music switch.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/music_manager.h"
#include "state/config.h"

namespace popup_parts {

inline void SetActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
inline void SetActive(const eng::Ref<eng::GameObject>& o, bool active) {
    SetActive(o.get(), active);
}
/// Switches the object a referenced component sits on.
template <class T>
void SetActive(const eng::Ref<T>& c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

inline TBUIView* ViewOf(eng::GameObject* go) {
    return go ? go->GetComponent<TBUIView>() : nullptr;
}

/// Switches the object on, then plays its view's show animation (when it has a view).
inline void ShowElement(eng::GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    if (TBUIView* view = ViewOf(go)) view->ShowView();
}
inline void ShowElement(const eng::Ref<eng::GameObject>& go) {
    ShowElement(go.get());
}
/// ShowElement for the object a referenced component sits on.
template <class T>
void ShowElement(const eng::Ref<T>& c) {
    if (c) ShowElement(c->gameObject());
}

/// A button comes in through its own view: switched off first so the view's entrance plays.
inline void ShowButton(const eng::Ref<TBUIButton>& b) {
    if (!b) return;
    b->gameObject()->SetActive(false);
    if (TBUIView* v = ViewOf(b->gameObject()))
        v->ShowView();
    else
        b->gameObject()->SetActive(true);
}

/// The music switch of the settings and the pause popup: the stored setting flips and the
/// background music starts or stops with it.
inline void ToggleMusic() {
    Config::SetMusic(!Config::isMusic);
    if (MusicManager* music = MusicManager::instance.get()) {
        if (Config::isMusic)
            music->PlayMusicBG();
        else
            music->StopMusicBG();
    }
}

}  // namespace popup_parts
