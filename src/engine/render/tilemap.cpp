// Tilemap cells and bounds.
#include "engine/render/tilemap.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng {

// Stores occupied cells as a set of packed 64-bit keys, with a bounding rectangle kept beside it.
// Setting a tile grows the rectangle, clearing one leaves it alone, and SetBounds replaces it and
// drops the tiles outside.
bool Tilemap::CheckZ(Vector3Int cell) const {
    if (cell.z == 0) return true;
    Debug::LogWarning("Tilemap::SetTile: only layer z = 0 exists; cell (" + std::to_string(cell.x) +
                      ", " + std::to_string(cell.y) + ", " + std::to_string(cell.z) +
                      ") was ignored");
    return false;
}

void Tilemap::SetTile(int x, int y) {
    cells_.insert(Key(x, y));
    // The first tile replaces the zero rectangle rather than merging with it, which would pull in
    // the origin: (5, 7) gives 5..6 by 7..8.
    if (!hasBounds_) {
        bounds_ = {x, y, x + 1, y + 1};
        hasBounds_ = true;
        return;
    }
    bounds_.xMin = std::min(bounds_.xMin, x);
    bounds_.yMin = std::min(bounds_.yMin, y);
    bounds_.xMax = std::max(bounds_.xMax, x + 1);
    bounds_.yMax = std::max(bounds_.yMax, y + 1);
}

void Tilemap::ClearTile(int x, int y) {
    cells_.erase(Key(x, y));
}

void Tilemap::ClearAllTiles() {
    cells_.clear();
    bounds_ = {};
    hasBounds_ = false;
}

bool Tilemap::HasTile(int x, int y) const {
    return cells_.count(Key(x, y)) != 0;
}

void Tilemap::SetBounds(BoundsInt b) {
    if (b.xMax < b.xMin || b.yMax < b.yMin) {
        Debug::LogWarning("Tilemap::SetBounds: reversed bounds (" + std::to_string(b.xMin) + ", " +
                          std::to_string(b.yMin) + ") .. (" + std::to_string(b.xMax) + ", " +
                          std::to_string(b.yMax) + ") were made empty");
        b = {};
    }
    bounds_ = b;
    // An empty rectangle counts as no bounds, so the next tile starts afresh.
    hasBounds_ = b.width() > 0 && b.height() > 0;
    std::erase_if(cells_, [&](uint64_t k) {
        // Undoes Key; going through uint32_t restores negative coordinates, so 0xFFFFFFFF becomes
        // -1.
        int x = int(uint32_t(k >> 32));
        int y = int(uint32_t(k & 0xFFFFFFFFu));
        return !b.Contains(x, y);
    });
}

}  // namespace eng
