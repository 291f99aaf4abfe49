// RenderList: filter the live sprite renderers and sort them into draw order.
#include "engine/render/render_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

void RenderList::Build() {
    items_.clear();
    for (SpriteRenderer* r : SpriteRenderer::all()) {
        if (!r->gameObject() || !r->isActiveAndEnabled() || r->IsDestroyPending()) continue;
        if (!r->sprite && !r->hasSize()) continue;
        items_.push_back({r, r->sortingLayerIndex(), r->sortingOrder, r->creationIndex()});
    }
    // Creation numbers are unique, so the order is total and the sort needs no stability.
    std::sort(items_.begin(), items_.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.creation < b.creation;
    });
}

std::vector<SpriteRenderer*> RenderList::Collect() {
    RenderList list;
    list.Build();
    std::vector<SpriteRenderer*> out;
    out.reserve(list.items().size());
    for (const RenderItem& i : list.items()) out.push_back(i.renderer);
    return out;
}

}  // namespace eng
