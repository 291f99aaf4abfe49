// SpriteRenderer: size, bounds, the cached layer index and the registry the render list reads.
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sorting_layers.h"
#include "engine/resources/assets.h"

namespace eng {
namespace {
// Tracks live sprite renderers and works out their size, world bounds and sorting layer index.
// Each renderer remembers its own slot in the shared list, so removal needs no search but reorders
// the list; the creation number is what preserves age for sorting. The layer index is cached
// against the version of the SortingLayers table.
struct Registry {
    std::vector<SpriteRenderer*> all;
    uint64_t nextCreation = 1;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

SpriteRenderer::SpriteRenderer() {
    Registry& r = R();
    creationIndex_ = r.nextCreation++;
    registryIndex_ = r.all.size();
    r.all.push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    Registry& r = R();
    if (registryIndex_ < r.all.size() && r.all[registryIndex_] == this) {
        // The last renderer moves into the freed slot and must learn its new index, or its own
        // removal would fail the check above. When this is the last one, the move changes nothing.
        r.all[registryIndex_] = r.all.back();
        r.all[registryIndex_]->registryIndex_ = registryIndex_;
        r.all.pop_back();
    }
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    return R().all;
}

void SpriteRenderer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    // The table version starts at 1 and only rises, so 0 forces a fresh lookup on the next read.
    layerVersion_ = 0;
}

int SpriteRenderer::sortingLayerIndex() const {
    uint64_t v = SortingLayers::Version();
    if (layerVersion_ != v) {
        layerIndex_ = SortingLayers::Index(sortingLayerName_);
        layerVersion_ = v;
    }
    return layerIndex_;
}

void SpriteRenderer::SetSize(Vec2 worldUnits) {
    if (!std::isfinite(worldUnits.x) || !std::isfinite(worldUnits.y)) {
        Debug::LogWarning("SpriteRenderer::SetSize: size is not finite; ignored");
        return;
    }
    size_ = {std::fabs(worldUnits.x), std::fabs(worldUnits.y)};
    hasSize_ = true;
}

Vec2 SpriteRenderer::Size() const {
    if (hasSize_) return size_;
    // Written as a negation so that zero, negative and NaN pixelsPerUnit all give a zero size
    // instead of a bad division.
    if (!sprite || !(sprite->pixelsPerUnit > 0)) return {};
    return {float(sprite->width) / sprite->pixelsPerUnit,
            float(sprite->height) / sprite->pixelsPerUnit};
}

Rect SpriteRenderer::WorldBounds() const {
    Vec2 s = Size();
    Transform* t = transform();
    if (!t) return {0, 0, s.x, s.y};
    Pose2D p = t->WorldPose();
    // Half extents of the transformed quad, projected on the world axes.
    float hx = 0.5f * (std::fabs(p.m00) * s.x + std::fabs(p.m01) * s.y);
    // Absolute values make the box cover every corner under rotation or mirroring: an unscaled 1x1
    // sprite turned 45 degrees gets half extents of about 0.707.
    float hy = 0.5f * (std::fabs(p.m10) * s.x + std::fabs(p.m11) * s.y);
    return {p.origin.x - hx, p.origin.y - hy, 2 * hx, 2 * hy};
}

}  // namespace eng
