// Tilemap: a grid of cells that hold a tile or not, with integer cell coordinates (negative ones
// too). Levels use one per floor as layout data; nothing draws it.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"

namespace eng {

/// Integer cell coordinates.
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

/// A rectangle of cells: x from xMin up to xMax (exclusive), y from yMin up to yMax (exclusive).
struct BoundsInt {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    constexpr int width() const { return xMax - xMin; }
    constexpr int height() const { return yMax - yMin; }
    constexpr bool Contains(int x, int y) const {
        return x >= xMin && x < xMax && y >= yMin && y < yMax;
    }
    constexpr bool operator==(const BoundsInt&) const = default;
};

/// Which cells hold a tile. The cell bounds are the rectangle given with `SetBounds` (the
/// template's drawn area), grown to take in any tile set outside it; with neither, they are
/// empty. Only layer z = 0 exists: a cell with another z holds nothing.
class Tilemap : public Component {
  public:
    /// Marks a cell as holding a tile (z must be 0; others are logged and ignored).
    void SetTile(int x, int y);
    void SetTile(Vector3Int cell) {
        if (CheckZ(cell)) SetTile(cell.x, cell.y);
    }
    /// Empties a cell; the bounds stay as they are.
    void ClearTile(int x, int y);
    /// Empties every cell and the bounds.
    void ClearAllTiles();
    bool HasTile(int x, int y) const;
    bool HasTile(Vector3Int cell) const { return cell.z == 0 && HasTile(cell.x, cell.y); }
    /// Sets the bounds to exactly this rectangle (a reversed or empty one is logged and made
    /// empty); tiles outside it are dropped.
    void SetBounds(BoundsInt bounds);
    /// The cell bounds (maxima exclusive).
    const BoundsInt& cellBounds() const { return bounds_; }
    /// Number of cells holding a tile.
    int tileCount() const { return int(cells_.size()); }

  private:
    static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    bool CheckZ(Vector3Int cell) const;
    std::unordered_set<uint64_t> cells_;
    BoundsInt bounds_;
    bool hasBounds_ = false;
};

}  // namespace eng
