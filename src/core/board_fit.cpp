// The board's growth at load: the extent of the floors' tilemaps, the largest growth the area
// allows, and the shift that keeps the grown board in it.
#include "core/board_fit.h"

#include <algorithm>
#include <cmath>

#include "core/item_tile.h"

namespace board_fit {

namespace {

/// The tilemaps' cells' edges in the board root's units (every cell of a floor's rectangle,
/// so the first level's guided triple, laid on free cells, is inside too).
struct Extent {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

bool Measure(const LevelFile& level, Extent& e) {
    constexpr float cell = ItemTile::TILE_SIZE, half = cell / 2;
    bool any = false;
    for (const LevelFloorLayout& f : level.floors) {
        if (f.width() == 0 || f.height() == 0) continue;
        const float x0 = f.offsetX + cell * float(f.originX) - half,
                    x1 = f.offsetX + cell * float(f.originX + f.width() - 1) + half,
                    y0 = f.offsetY + cell * float(f.originY) - half,
                    y1 = f.offsetY + cell * float(f.originY + f.height() - 1) + half;
        if (!any) e = {x0, x1, y0, y1};
        e.minX = std::min(e.minX, x0), e.maxX = std::max(e.maxX, x1);
        e.minY = std::min(e.minY, y0), e.maxY = std::max(e.maxY, y1);
        any = true;
    }
    return any;
}

}  // namespace

Growth GrowthFor(const LevelFile& level) {
    Extent e;
    const float s = level.boardScale;
    if (!Measure(level, e) || !(s > 0)) return {};
    const float cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
    // Never lower than the file has it: the file's board was laid to clear the tray on every
    // screen shape, and a screen wider than 9:16 has the tray higher in the view.
    const float fileBottom = level.boardY + s * e.minY;
    const float bottom = std::max(BoardBottom(s), fileBottom);
    // World edges of the board grown by g about its middle: mid ± g · half extent.
    const float midX = level.boardX + s * cx, halfW = s * (e.maxX - e.minX) / 2;
    const float height = s * (e.maxY - e.minY);
    if (!(halfW > 0) || !(height > 0)) return {};
    float g = kMaxGrowth;
    g = std::min(g, (kHalfWidth - midX) / halfW);
    g = std::min(g, (kHalfWidth + midX) / halfW);
    g = std::min(g, (kTop - bottom) / height);
    // Steps of kGrowthStep; the small tolerance keeps 1.5 from flooring to 1.45.
    g = std::floor(g / kGrowthStep + 1e-3f) * kGrowthStep;
    if (!(g > 1)) return {};

    Growth out;
    out.factor = g;
    // About the middle: a point at p goes to c + g (p − c), that is g p + (1 − g) c.
    out.x = (1 - g) * cx;
    out.y = (1 - g) * cy;
    // Then up or down into the area (the grown height fits it, so at most one applies).
    const float top = level.boardY + s * (out.y + g * e.maxY);
    const float low = level.boardY + s * (out.y + g * e.minY);
    if (top > kTop)
        out.y -= (top - kTop) / s;
    else if (low < bottom)
        out.y += (bottom - low) / s;
    return out;
}

LevelFile Grown(const LevelFile& level, const Growth& growth) {
    LevelFile out = level;
    out.boardScale = level.boardScale * growth.factor;
    out.boardX = level.boardX + level.boardScale * growth.x;
    out.boardY = level.boardY + level.boardScale * growth.y;
    return out;
}

}  // namespace board_fit
