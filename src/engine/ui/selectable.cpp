// Selectable: pointer state and colour transitions.
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace eng {

// Turns pointer events and the interactable flag into one tint on a graphic. Handlers only record
// whether the pointer is down or inside; currentState derives the state from these and
// ApplyTransition writes the colour. LateUpdate repeats this each frame, so a change in a group
// above shows without an event.
void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && groups_.AllowsInteraction(gameObject());
}

// The order is the priority: disabled beats pressed, and pressed beats highlighted. A pressed
// control dragged off stays pressed, as OnPointerExit leaves the down flag alone.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyTransition();
}

// Not gated by IsInteractable, so a press is still released if the control was disabled meanwhile.
void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Cleared so that the control does not come back pressed or highlighted when enabled again.
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyTransition();
}

void Selectable::LateUpdate() {
    ApplyTransition();
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTransition() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = target();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: at 2, the default disabled alpha of 0.5 becomes 1.
    float m = colors.colorMultiplier;
    g->tint = {math::Clamp01(c.r * m), math::Clamp01(c.g * m), math::Clamp01(c.b * m),
               math::Clamp01(c.a * m)};
}

}  // namespace eng
