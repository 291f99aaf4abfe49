// The cover rule between two tiles, as plain arithmetic: where a tile's checker sits in the
// world for its board cell, whether two checkers overlap the way the trigger pass decides it,
// and which checkers of a whole board cover which. The tile template sizes its checker from
// here; the play model reads the same rule.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/board_rules.h"
#include "engine/physics/physics2d.h"

namespace item_tile_cover {

/// Side of a tile's checker collider (world units before the board's scale).
inline constexpr float CHECKER_SIZE = board_rules::CHECKER_SIZE;

/// A checker's box in world units.
struct CheckerBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

/// The checker box of the tile at cell (x, y) of a floor whose object sits at (floorX, floorY)
/// under a board root of uniform scale `boardScale` at (boardX, boardY). The steps are the
/// physics' fold of the transform chain (root, floor, tile, checker), so the floats come out the
/// same as the colliders'.
inline CheckerBox CheckerBoxAt(float boardScale, float boardX, float boardY, float floorX,
                               float floorY, int x, int y) {
    const float tileX = board_rules::TILE_SIZE * float(x),
                tileY = board_rules::TILE_SIZE * float(y);
    const float cx = boardScale * tileX + (boardScale * floorX + boardX);
    const float cy = boardScale * tileY + (boardScale * floorY + boardY);
    const float h = std::abs(CHECKER_SIZE * boardScale) * 0.5f;
    return {cx - h, cy - h, cx + h, cy + h};
}

/// Whether two checkers overlap: each must reach more than the contact slop into the other on
/// both axes, so boxes that only share an edge (or miss it by rounding) do not.
inline bool Overlaps(const CheckerBox& a, const CheckerBox& b) {
    constexpr float s = eng::Physics2D::kContactSlop;
    const float aMaxX = std::max(a.minX, a.maxX - s), aMaxY = std::max(a.minY, a.maxY - s);
    const float bMaxX = std::max(b.minX, b.maxX - s), bMaxY = std::max(b.minY, b.maxY - s);
    return a.minX < bMaxX && b.minX < aMaxX && a.minY < bMaxY && b.minY < aMaxY;
}

/// For every checker i, the checkers j of a higher floor (floors[j] > floors[i]) that overlap
/// it, in ascending order: the lists testing every pair with Overlaps gives, found through a
/// grid of checker-sized buckets, so a board costs about as much as its tile count.
std::vector<std::vector<int>> CoveredBy(const std::vector<CheckerBox>& boxes,
                                        const std::vector<int>& floors);

}  // namespace item_tile_cover
