// Floor shapes for the level generator: a Mask is one floor's occupied cells on a w × h grid,
// and the shape families (pyramids, diamonds, rings, towers, bridges, letters, pictures, mirrored
// blobs) draw masks of a requested size so the generator can aim at a cell count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

/// One floor's cells. Row 0 is the bottom row (y grows upwards, as on the board).
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> on;

    Mask() = default;
    Mask(int width, int height) : w(width), h(height), on(size_t(width * height), 0) {}

    bool At(int c, int r) const {
        return c >= 0 && r >= 0 && c < w && r < h && on[size_t(r * w + c)];
    }
    void Set(int c, int r, bool v = true) {
        if (c >= 0 && r >= 0 && c < w && r < h) on[size_t(r * w + c)] = v;
    }
    int Count() const;
    /// Drops empty outer rows and columns.
    Mask Trimmed() const;
    /// Whether the mask reads the same mirrored left to right.
    bool MirrorSymmetric() const;
};

/// A mask from text rows drawn top row first ('#' occupied).
Mask FromRows(const std::vector<std::string>& rows);
/// Nearest-neighbour scaling of a picture to w × h.
Mask Scaled(const Mask& m, int w, int h);
/// Cells of `m` whose four neighbours are all occupied too.
Mask Eroded(const Mask& m);

/// The shape families a player recognises.
enum class Family {
    Pyramid,  ///< rectangles shrinking floor by floor
    Diamond,  ///< rhombus outline stacks
    Ring,     ///< hollow rectangles and ellipses, alternating with their cores
    Tower,    ///< narrow tall columns stacked high
    Bridge,   ///< two piers and a deck
    Stagger,  ///< one shape repeated with half-cell offsets
    Mirror,   ///< a random blob mirrored left to right
    Letter,   ///< a letter of the alphabet
    Picture,  ///< a simple picture (heart, star, house, fish, …)
    Cross,    ///< plus signs and crosses
    Count
};
const char* FamilyName(Family f);

/// One floor of a family's shape at base size w × h; `floor` counts from the bottom and
/// `variant` picks among a family's drawings (letter, picture, blob, hollow or filled).
Mask FamilyShape(Family f, int w, int h, int floor, int variant);

/// Letters and pictures available to the Letter and Picture families.
int LetterCount();
int PictureCount();
/// The drawing's own aspect (width ÷ height), for choosing a base size.
double VariantAspect(Family f, int variant);

}  // namespace levelgen
