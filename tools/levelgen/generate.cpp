// Building a level from a design and knobs, the screen check and the file's text.
#include "generate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "board_area.h"
#include "core/level_code.h"

namespace levelgen {

namespace {

constexpr float kCell = 1.2f;  // world units per cell (the tiles' size)
constexpr float kHalfCell = 0.6f;
/// Smallest board scale the generator uses: tiles stay large enough to tap.
constexpr float kMinScale = 0.72f;
/// Where the generator likes the board's centre (world y), as the hand-made levels sit.
constexpr float kPreferredCentreY = 1.3f;

/// One floor before it becomes a tilemap: its mask, centred on the board's axis, moved by
/// whole half cells.
struct Floor {
    Mask mask;
    int shiftX2 = 0, shiftY2 = 0;  ///< half cells
};

/// Centre of mask cell (c, r) in half cells from the board's centre.
int HalfX(const Floor& f, int c) {
    return 2 * c - (f.mask.w - 1) + f.shiftX2;
}
int HalfY(const Floor& f, int r) {
    return 2 * r - (f.mask.h - 1) + f.shiftY2;
}

int FloorDiv2(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

std::vector<Floor> StackFloors(const Design& d, int w, int h, int floors) {
    std::vector<Floor> out;
    for (int i = 0; i < floors; ++i) {
        int fw = w, fh = h, sy = 0;
        switch (d.overlap) {
            case Overlap::Stagger:
                fw = w - i % 2, fh = h - i % 2;
                break;
            case Overlap::Pyramid:
                fw = w - i, fh = h - i;
                break;
            case Overlap::Column:
                sy = i % 2;
                break;
            case Overlap::Count:
                break;
        }
        if (fw < 1 || fh < 1) break;
        Floor f;
        f.mask = FamilyShape(d.family, fw, fh, i, d.variant);
        f.shiftY2 = sy;
        if (f.mask.Count() == 0) break;
        out.push_back(std::move(f));
    }
    return out;
}

int CountCells(const std::vector<Floor>& floors) {
    int n = 0;
    for (const auto& f : floors) n += f.mask.Count();
    return n;
}

/// Cell removals that keep a floor's mirror symmetry where they can: a mirrored pair from the
/// top row down, outermost first; a cell on the axis; any cell.
bool RemovePair(Mask& m) {
    for (int row = m.h - 1; row >= 0; --row)
        for (int c = 0; c < m.w / 2; ++c)
            if (m.At(c, row) && m.At(m.w - 1 - c, row)) {
                m.Set(c, row, false), m.Set(m.w - 1 - c, row, false);
                return true;
            }
    return false;
}
bool RemoveAxis(Mask& m) {
    if (m.w % 2 == 0) return false;
    for (int row = m.h - 1; row >= 0; --row)
        if (m.At(m.w / 2, row)) {
            m.Set(m.w / 2, row, false);
            return true;
        }
    return false;
}
bool RemoveAny(Mask& m) {
    for (int row = m.h - 1; row >= 0; --row)
        for (int c = 0; c < m.w; ++c)
            if (m.At(c, row)) {
                m.Set(c, row, false);
                return true;
            }
    return false;
}

void DropEmptyTop(std::vector<Floor>& floors) {
    while (!floors.empty() && floors.back().mask.Count() == 0) floors.pop_back();
}

/// Removes 1 or 2 cells (or 4, for one) from the highest floors, in mirrored pairs and on the
/// axis where a floor is symmetric, so the count becomes a multiple of three.
void TrimToTriples(std::vector<Floor>& floors) {
    int r = CountCells(floors) % 3;
    for (int fi = int(floors.size()) - 1; fi >= 0 && r; --fi) {
        Mask& m = floors[size_t(fi)].mask;
        if (m.Count() <= 4) continue;
        if (m.MirrorSymmetric()) {
            if (r == 2) {
                RemovePair(m);
            } else if (!RemoveAxis(m) && m.Count() > 6) {
                // Two pairs are four cells: one more than a multiple of three.
                if (RemovePair(m)) RemovePair(m);
            }
            r = CountCells(floors) % 3;
            continue;  // still short: a lower floor may have an axis cell
        }
        while (r && RemoveAny(m)) --r;
    }
    // Every floor tried: give up the symmetry on the top floor.
    while (r && !floors.empty()) {
        if (RemoveAny(floors.back().mask)) --r;
        DropEmptyTop(floors);
    }
    DropEmptyTop(floors);
}

/// Takes `triples` × 3 more cells off the top floors (a pair and an axis cell, or three pairs
/// for two triples), leaving each floor at least a few cells.
void RemoveTriples(std::vector<Floor>& floors, int triples) {
    int cells = 3 * triples;
    for (int fi = int(floors.size()) - 1; fi >= 1 && cells > 0; --fi) {
        Mask& m = floors[size_t(fi)].mask;
        while (cells > 0 && m.Count() > 6) {
            if (cells >= 2 && RemovePair(m))
                cells -= 2;
            else if (RemoveAxis(m) || RemoveAny(m))
                cells -= 1;
            else
                break;
        }
    }
}

/// The board's extent at scale 1 (tile edges, world units) around its centre.
struct Extent {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

Extent Measure(const std::vector<Floor>& floors) {
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& f : floors)
        for (int r = 0; r < f.mask.h; ++r)
            for (int c = 0; c < f.mask.w; ++c)
                if (f.mask.At(c, r)) {
                    const float x = kHalfCell * float(HalfX(f, c)),
                                y = kHalfCell * float(HalfY(f, r));
                    e.minX = std::min(e.minX, x - kHalfCell),
                    e.maxX = std::max(e.maxX, x + kHalfCell);
                    e.minY = std::min(e.minY, y - kHalfCell),
                    e.maxY = std::max(e.maxY, y + kHalfCell);
                }
    return e;
}

/// The largest scale (at most 1) at which the extent fits the board area.
float FitScale(const Extent& e) {
    const float w = e.maxX - e.minX, h = e.maxY - e.minY;
    float s = std::min(1.0f, 2 * kBoardHalfWidth / w);
    // s·h <= top − (trayY + halfHeight·s + gap)
    s = std::min(s, (kBoardTop - kTrayY - kTrayGap) / (h + kTrayHalfHeight));
    return std::floor(s * 100) / 100;
}

float Round2(float v) {
    return std::round(v * 100) / 100;
}

LevelFile ToFile(const std::vector<Floor>& floors, float scale, float bx, float by) {
    LevelFile file;
    file.boardScale = scale;
    file.boardX = bx;
    file.boardY = by;
    for (const auto& f : floors) {
        LevelFloorLayout fl;
        const int x2 = HalfX(f, 0), y2 = HalfY(f, 0);
        fl.originX = FloorDiv2(x2), fl.originY = FloorDiv2(y2);
        fl.offsetX = (x2 - 2 * fl.originX) ? kHalfCell : 0;
        fl.offsetY = (y2 - 2 * fl.originY) ? kHalfCell : 0;
        for (int r = f.mask.h - 1; r >= 0; --r) {
            std::string row;
            for (int c = 0; c < f.mask.w; ++c) row += f.mask.At(c, r) ? '#' : '.';
            fl.rows.push_back(std::move(row));
        }
        file.floors.push_back(std::move(fl));
    }
    return file;
}

}  // namespace

const char* OverlapName(Overlap o) {
    switch (o) {
        case Overlap::Stagger:
            return "stagger";
        case Overlap::Pyramid:
            return "pyramid";
        case Overlap::Column:
            return "column";
        case Overlap::Count:
            break;
    }
    return "?";
}

std::optional<LevelFile> Build(const Design& design, const Knobs& knobs, std::string* why) {
    const double drawn = VariantAspect(design.family, design.variant);
    const double aspect = drawn > 0 ? drawn : design.aspect;
    // The base size whose stack comes nearest the aimed cell count and still fits.
    std::vector<Floor> best;
    int bestGap = 1 << 30;
    for (int w = 2; w <= 16; ++w) {
        const int h = std::clamp(int(std::lround(w / aspect)), 2, 16);
        std::vector<Floor> floors = StackFloors(design, w, h, knobs.floors);
        if (int(floors.size()) < std::min(2, knobs.floors)) continue;
        TrimToTriples(floors);
        const int n = CountCells(floors);
        if (n < 18 || n > 300 || floors.size() < 2) continue;
        if (FitScale(Measure(floors)) < kMinScale) continue;
        const int gap = std::abs(n - knobs.cells);
        if (gap < bestGap) bestGap = gap, best = std::move(floors);
    }
    if (best.empty()) {
        if (why) *why = "no size of the shape gives 18 to 300 cells on 2 or more floors that fit";
        return std::nullopt;
    }

    if (knobs.trimTriples > 0) {
        RemoveTriples(best, knobs.trimTriples);
        if (CountCells(best) % 3) TrimToTriples(best);
    }
    const Extent e = Measure(best);
    for (float s = FitScale(e); s >= kMinScale - 1e-4f; s -= 0.01f) {
        const float bottom = BoardBottom(s);
        const float midX = (e.minX + e.maxX) / 2, midY = (e.minY + e.maxY) / 2;
        float by = kPreferredCentreY - s * midY;
        by = std::min(by, kBoardTop - s * e.maxY);  // not into the top bar
        by = std::max(by, bottom - s * e.minY);     // not onto the tray
        LevelFile file = ToFile(best, Round2(s), Round2(-s * midX), Round2(by));
        if (!FitsScreen(file)) continue;
        std::vector<int> pool(20);
        std::iota(pool.begin(), pool.end(), 1);
        std::mt19937_64 rng(design.seed);
        std::shuffle(pool.begin(), pool.end(), rng);
        pool.resize(size_t(std::clamp(knobs.kinds, 1, 20)));
        file.kinds = pool;
        return file;
    }
    if (why) *why = "the board does not fit the screen";
    return std::nullopt;
}

bool FitsScreen(const LevelFile& file, std::string* why) {
    const float s = file.boardScale, bottom = BoardBottom(s), h = kHalfCell * s;
    for (size_t f = 0; f < file.floors.size(); ++f) {
        const LevelFloorLayout& fl = file.floors[f];
        for (int y = fl.originY; y < fl.originY + fl.height(); ++y)
            for (int x = fl.originX; x < fl.originX + fl.width(); ++x) {
                if (!fl.HasTile(x, y)) continue;
                const float cx = file.boardX + s * (fl.offsetX + kCell * float(x));
                const float cy = file.boardY + s * (fl.offsetY + kCell * float(y));
                if (cx - h < -kBoardHalfWidth - 1e-4f || cx + h > kBoardHalfWidth + 1e-4f ||
                    cy + h > kBoardTop + 1e-4f || cy - h < bottom - 1e-4f) {
                    if (why) {
                        char buf[160];
                        std::snprintf(
                            buf, sizeof buf,
                            "floor %zu cell (%d, %d) at (%.2f, %.2f) is off the board area", f, x,
                            y, double(cx), double(cy));
                        *why = buf;
                    }
                    return false;
                }
            }
    }
    return true;
}

std::string LevelJson(const LevelFile& file) {
    return level_code::ToJsonText(file);
}

}  // namespace levelgen
