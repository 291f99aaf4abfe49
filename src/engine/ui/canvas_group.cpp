// CanvasGroup: walks up the hierarchy combining the enabled groups.
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

// Calls fn(group) for each enabled group from `go` upwards; stops after a group that ignores
// its parents, or when fn returns false.
template <class F>
void ForEachGroup(const GameObject* go, F fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled() || g->IsDestroyPending()) continue;
            if (!fn(g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        a *= math::Clamp01(g->alpha);
        return true;
    });
    return a;
}

float CanvasGroup::EffectiveAlpha(const Graphic* graphic) {
    if (!graphic) return 0;
    return graphic->color.a * GroupAlpha(graphic->gameObject());
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        ok = g->interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup* g) {
        ok = g->blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace eng
