// RenderList: the world sprites the backend draws this frame, in draw order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/sprite_renderer.h"

namespace eng {

/// One sprite to draw, with the keys it was sorted by.
struct RenderItem {
    SpriteRenderer* renderer = nullptr;
    int layer = 0;  // index in SortingLayers
    int order = 0;  // sortingOrder
    uint64_t creation = 0;
};

/// Collects the visible sprite renderers (enabled, on an object active in the hierarchy, with a
/// sprite or an explicit size) bottom first: by sorting layer index, then order in layer, then
/// creation order.
class RenderList {
  public:
    /// Rebuilds the list from every live renderer.
    void Build();
    const std::vector<RenderItem>& items() const { return items_; }
    /// Builds a list and returns its renderers in draw order.
    static std::vector<SpriteRenderer*> Collect();

  private:
    std::vector<RenderItem> items_;
};

}  // namespace eng
