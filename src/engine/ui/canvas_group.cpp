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

void CanvasGroupChain::Learn(const GameObject* go) {
    groups_.clear();
    object_ = go;
    stamp_ = Object::StateStamp();
    int level = 0;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent(), ++level)
        for (const auto& c : t->gameObject()->components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()))
                groups_.push_back({g, level});
}

bool CanvasGroupChain::AllowsInteraction(const GameObject* go) {
    // The pointers hold: no object has been destroyed while the stamp stays the same.
    if (go != object_ || stamp_ != Object::StateStamp()) Learn(go);
    // ForEachGroup's walk over the kept groups.
    bool stop = false;
    int level = 0;
    for (const Entry& e : groups_) {
        if (e.level != level) {
            if (stop) break;
            level = e.level;
        }
        const CanvasGroup* g = e.group;
        if (!g->enabled() || g->IsDestroyPending()) continue;
        if (!g->interactable) return false;
        stop = stop || g->ignoreParentGroups;
    }
    return true;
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
