// SpriteRenderer: a sprite (or a plain coloured rectangle) drawn in the world, sorted by layer
// and order in layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Sprite;

/// Draws `sprite` centred on the transform, tinted by `color`. A renderer without a sprite still
/// draws (as a tinted rectangle) when it has an explicit size.
class SpriteRenderer : public Component {
  public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    /// Order within the sorting layer; higher draws on top.
    int sortingOrder = 0;
    /// Mirror the picture horizontally / vertically.
    bool flipX = false;
    bool flipY = false;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    /// The layer's index in `SortingLayers` (unknown names count as "Default").
    int sortingLayerIndex() const;

    /// Local size in world units: the explicit size if set, else the sprite's pixels divided by
    /// its pixels per unit, else zero.
    Vec2 Size() const;
    /// Draws at this size (world units) whatever the sprite, e.g. a tile without art.
    void SetSize(Vec2 worldUnits);
    void ClearSize() { hasSize_ = false; }
    bool hasSize() const { return hasSize_; }

    /// The axis-aligned world rectangle (world units) covering the drawn quad, with the
    /// transform's position, rotation and scale.
    Rect WorldBounds() const;

    /// Creation order among sprite renderers, the last tie-break of the draw order.
    uint64_t creationIndex() const { return creationIndex_; }

    /// Every live renderer, in no particular order.
    static const std::vector<SpriteRenderer*>& all();

  private:
    std::string sortingLayerName_ = "Default";
    mutable int layerIndex_ = 0;
    mutable uint64_t layerVersion_ = 0;  // SortingLayers version the cached index belongs to
    Vec2 size_;
    bool hasSize_ = false;
    uint64_t creationIndex_ = 0;
    size_t registryIndex_ = 0;
};

}  // namespace eng
