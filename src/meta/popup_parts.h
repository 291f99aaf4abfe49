// Small steps the popups share: switching a referenced object, finding an object's view, and
// bringing a button in through its view.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"

namespace popup_parts {

inline void SetActive(const eng::Ref<eng::GameObject>& o, bool active) {
    if (eng::GameObject* go = o.get()) go->SetActive(active);
}

inline TBUIView* ViewOf(eng::GameObject* go) {
    return go ? go->GetComponent<TBUIView>() : nullptr;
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

}  // namespace popup_parts
