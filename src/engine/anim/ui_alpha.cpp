// Reading and writing the alpha a fade animates.
#include "engine/anim/ui_alpha.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {

Component* UIAlphaTarget(const GameObject* go) {
    if (!go) return nullptr;
    if (auto* group = go->GetComponent<CanvasGroup>()) return group;
    return go->GetComponent<Graphic>();
}

float GetUIAlpha(const GameObject* go) {
    Component* target = UIAlphaTarget(go);
    // A null target fails both casts, so an object with neither component reads as fully opaque.
    if (auto* group = dynamic_cast<CanvasGroup*>(target)) return group->alpha;
    if (auto* graphic = dynamic_cast<Graphic*>(target)) return graphic->color.a;
    return 1;
}

void SetUIAlpha(const GameObject* go, float alpha) {
    // The target may be null here; SetComponentAlpha copes with that.
    SetComponentAlpha(UIAlphaTarget(go), alpha);
}

void SetComponentAlpha(Component* target, float alpha) {
    // Clamped before either write, so 1.3 is stored as 1. Null or another kind of component
    // matches neither cast, and nothing is written.
    alpha = math::Clamp01(alpha);
    if (auto* group = dynamic_cast<CanvasGroup*>(target))
        group->alpha = alpha;
    else if (auto* graphic = dynamic_cast<Graphic*>(target))
        graphic->color.a = alpha;
}

}  // namespace eng
