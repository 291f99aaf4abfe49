// Masks and the shape families' drawings.
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace levelgen {

namespace {

// Letters on a 5 × 7 grid; the symmetric ones first.
const std::vector<std::vector<std::string>> kLetters = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"#####", "#####", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."},  // V
    {"#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"#...#", ".#.#.", ".#.#.", "..#..", ".#.#.", ".#.#.", "#...#"},  // X
    {"#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", "..#.."},  // Y
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#...#", "##..#", "#.#.#", "#.#.#", "#.#.#", "#..##", "#...#"},  // N
};

// Simple pictures.
const std::vector<std::vector<std::string>> kPictures = {
    // heart
    {".##...##.", "####.####", "#########", "#########", ".#######.", "..#####..", "...###...",
     "....#...."},
    // star
    {"....#....", "...###...", "#########", ".#######.", "..#####..", ".###.###.", ".##...##.",
     "#.......#"},
    // house
    {"....#....", "...###...", "..#####..", ".#######.", "#########", ".##...##.", ".##.#.##.",
     ".##.#.##.", ".#######."},
    // fish
    {"...####....", "..######..#", ".########.#", "##.#########", ".########.#", "..######..#",
     "...####...."},
    // cup
    {"#######..", "#######.#", "#######.#", "#######.#", ".#####.#.", "..###....", "...#.....",
     ".#####..."},
    // tree
    {"....#....", "...###...", "..#####..", "...###...", "..#####..", ".#######.", "#########",
     "....#....", "...###..."},
    // mushroom
    {"..#####..", ".#######.", "###.#.###", "#########", "...###...", "...###...", "..#####.."},
    // cat face
    {"#.......#", "##.....##", "#########", "#.##.##.#", "#########", "###.#.###", ".#######.",
     "..#####.."},
    // umbrella
    {"...###...", ".#######.", "#########", "#.#.#.#.#", "....#....", "....#....", "..#.#....",
     "...#....."},
    // arrow
    {"....#....", "...###...", "..#####..", ".#######.", "#########", "...###...", "...###...",
     "...###..."},
    // butterfly
    {"##.....##", "###...###", "####.####", ".#######.", "...###...", ".#######.", "####.####",
     "##.....##"},
    // crown
    {"#...#...#", "##.###.##", "#########", "#########", "#.#.#.#.#", "#########"},
    // cherries
    {".....##..", "....#.#..", "...#...#.", "..#....#.", ".###..###", "#####.###", "#####.###",
     ".###....."},
    // smiley
    {"..#####..", ".#######.", "##.###.##", "#########", "#.#####.#", "##.....##", ".#######.",
     "..#####.."},
};

/// Rows of the fish and cup drawings have unequal lengths in source; pad them.
Mask PaddedFromRows(const std::vector<std::string>& rows) {
    // FromRows takes its width from the first row, so a later row that is longer would lose its
    // right end. The widest row is found first and sets the width of all.
    size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    std::vector<std::string> padded = rows;
    // Padding goes on the right, so the drawing stays aligned to its left edge.
    for (auto& r : padded) r.resize(w, '.');
    return FromRows(padded);
}

/// A blob mirrored left to right on a 12 × 12 design grid, grown from the centre line by a
/// random walk; `seed` fixes it.
Mask MirrorBlob(int seed) {
    // The unsigned product wraps modulo 2^64, which is well defined. The engine's sequence is
    // fixed by the standard but the distribution's mapping is not, so a seed repeats its blob only
    // with the same standard library.
    std::mt19937_64 rng(uint64_t(seed) * 0x9E3779B97F4A7C15ull + 17);
    const int W = 12, H = 12, half = W / 2;
    Mask m(W, H);
    std::uniform_int_distribution<int> dir(0, 3);
    // Gives 34 to 47 of the 72 cells in the left half. This draw comes before the walk's, so
    // adding or moving a draw changes the blob of every seed.
    const int target = 34 + int(rng() % 14);  // cells on one half
    // The walk starts in column 5, whose mirror image is column 6, so the two halves touch. Single
    // orthogonal steps then keep the whole blob in one piece.
    int c = half - 1, r = H / 2, placed = 0;
    // Steps onto occupied cells add nothing to `placed`, so the step limit guarantees an end; a
    // walk that reaches it yields a smaller blob.
    for (int steps = 0; placed < target && steps < 4000; ++steps) {
        if (!m.At(c, r)) {
            m.Set(c, r);
            ++placed;
        }
        // A move into a wall leaves the walk where it is but still uses a step. The right limit is
        // half - 1, which keeps the walk out of the half filled by mirroring.
        switch (dir(rng)) {
            case 0:
                c = std::max(0, c - 1);
                break;
            case 1:
                c = std::min(half - 1, c + 1);
                break;
            case 2:
                r = std::max(0, r - 1);
                break;
            default:
                r = std::min(H - 1, r + 1);
                break;
        }
    }
    // Column x is copied to 11 - x: 0 to 11, 5 to 6.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < half; ++x)
            if (m.At(x, y)) m.Set(W - 1 - x, y);
    // Symmetry survives trimming because the empty columns on both sides are equal in number. The
    // remaining size gives the blob its own aspect, which VariantAspect reports.
    return m.Trimmed();
}

Mask Rect(int w, int h) {
    Mask m(w, h);
    std::fill(m.on.begin(), m.on.end(), 1);
    return m;
}

/// Inside |dx|/a + |dy|/b <= 1 (p = 1, a diamond) or dx²/a² + dy²/b² <= 1 (p = 2, an ellipse),
/// measured from the grid's centre to the cell's centre.
Mask Superellipse(int w, int h, double p) {
    Mask m(w, h);
    // Half the width and height; both divide below, so w and h must be at least 1, as FamilyShape
    // ensures.
    const double a = w / 2.0, b = h / 2.0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // For w = 5 the columns lie at 0.8, 0.4, 0, 0.4 and 0.8 of the half-width, so a 5 × 5
            // diamond has rows of 1, 3, 5, 3 and 1 cells.
            const double dx = std::abs(c + 0.5 - a) / a, dy = std::abs(r + 0.5 - b) / b;
            // The small tolerance keeps cells that fall on the outline, whatever the rounding: in
            // a 4 × 4 diamond, cell (1, 0) sums to 0.25 + 0.75 = 1 and counts as inside.
            if (std::pow(dx, p) + std::pow(dy, p) <= 1.0 + 1e-9) m.Set(c, r);
        }
    return m;
}

// Keeps the rim by peeling `thickness` layers off a copy and subtracting what is left. A 5 × 5
// rectangle with thickness 1 has a 3 × 3 core and a rim of 16 cells. If the core vanishes the
// shape comes back whole; thickness 0 gives an empty mask.
Mask Hollow(const Mask& m, int thickness) {
    Mask core = m;
    for (int i = 0; i < thickness; ++i) core = Eroded(core);
    Mask out = m;
    for (size_t i = 0; i < out.on.size(); ++i) out.on[i] = m.on[i] && !core.on[i];
    return out;
}

}  // namespace

int Mask::Count() const {
    // Only the value 1 is counted, so code that writes `on` directly must store 1 for occupied,
    // not just any nonzero value.
    return int(std::count(on.begin(), on.end(), uint8_t(1)));
}

Mask Mask::Trimmed() const {
    // The bounds start inside out, so the first occupied cell sets all four.
    int c0 = w, c1 = -1, r0 = h, r1 = -1;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (At(c, r)) {
                c0 = std::min(c0, c), c1 = std::max(c1, c);
                r0 = std::min(r0, r), r1 = std::max(r1, r);
            }
    // No occupied cell was found. Without this return the sizes below would come out negative.
    if (c1 < 0) return Mask();
    Mask out(c1 - c0 + 1, r1 - r0 + 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) out.Set(c - c0, r - r0, At(c, r));
    return out;
}

bool Mask::MirrorSymmetric() const {
    // Half the width is enough, and an odd middle column is its own mirror image: w = 5 compares 0
    // with 4 and 1 with 3. An empty mask counts as symmetric.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w / 2; ++c)
            if (At(c, r) != At(w - 1 - c, r)) return false;
    return true;
}

Mask FromRows(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = rows.empty() ? 0 : int(rows.front().size());
    Mask m(w, h);
    // Text runs from the top down and the mask from the bottom up, so row t lands in h - 1 - t: a
    // letter's first line goes to row 6. Rows shorter than the first leave their missing cells
    // empty.
    for (int t = 0; t < h; ++t)
        for (int c = 0; c < w && c < int(rows[size_t(t)].size()); ++c)
            m.Set(c, h - 1 - t, rows[size_t(t)][size_t(c)] == '#');
    return m;
}

Mask Scaled(const Mask& m, int w, int h) {
    Mask out(w, h);
    if (m.w == 0 || m.h == 0) return out;
    // Samples the source at the centre of each target cell, which treats left and right alike.
    // Shrinking 5 columns to 3 reads columns 0, 2 and 4, so thin strokes in columns 1 and 3
    // disappear.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out.Set(c, r, m.At(int((c + 0.5) * m.w / w), int((r + 0.5) * m.h / h)));
    return out;
}

// At() is false outside the grid, so cells on the border are always cleared. Results go to a
// separate mask because each test needs its neighbours' old values.
Mask Eroded(const Mask& m) {
    Mask out(m.w, m.h);
    for (int r = 0; r < m.h; ++r)
        for (int c = 0; c < m.w; ++c)
            out.Set(
                c, r,
                m.At(c, r) && m.At(c - 1, r) && m.At(c + 1, r) && m.At(c, r - 1) && m.At(c, r + 1));
    return out;
}

const char* FamilyName(Family f) {
    switch (f) {
        case Family::Pyramid:
            return "pyramid";
        case Family::Diamond:
            return "diamond";
        case Family::Ring:
            return "ring";
        case Family::Tower:
            return "tower";
        case Family::Bridge:
            return "bridge";
        case Family::Stagger:
            return "stagger";
        case Family::Mirror:
            return "mirror";
        case Family::Letter:
            return "letter";
        case Family::Picture:
            return "picture";
        case Family::Cross:
            return "cross";
        case Family::Count:
            break;
    }
    return "?";
}

int LetterCount() {
    return int(kLetters.size());
}
int PictureCount() {
    return int(kPictures.size());
}

// Must pick the same drawing as FamilyShape for a given variant, or the base size would be chosen
// for another picture. Variants wrap around the drawing count and must not be negative, since they
// become an index.
double VariantAspect(Family f, int variant) {
    if (f == Family::Letter) return 5.0 / 7.0;
    if (f == Family::Picture) {
        const Mask m = PaddedFromRows(kPictures[size_t(variant % PictureCount())]);
        return double(m.w) / m.h;
    }
    if (f == Family::Tower) return 1.0;
    if (f == Family::Mirror) {
        const Mask m = MirrorBlob(variant);
        return double(m.w) / m.h;
    }
    return 0;  // free
}

Mask FamilyShape(Family f, int w, int h, int floor, int variant) {
    // Sizes below 1 become 1, so the cases below can divide by w and h.
    w = std::max(w, 1), h = std::max(h, 1);
    switch (f) {
        case Family::Pyramid:
            // Every other level of a pyramid may cut its corners.
            if (variant % 2 && w >= 4 && h >= 4) {
                // The choice depends on the variant, not on the floor. A 4 × 4 level keeps 12
                // cells.
                Mask m = Rect(w, h);
                m.Set(0, 0, false), m.Set(w - 1, 0, false);
                m.Set(0, h - 1, false), m.Set(w - 1, h - 1, false);
                return m;
            }
            return Rect(w, h);
        case Family::Diamond: {
            // Odd variants are hollow on even floors, floor 0 included, and filled on odd ones.
            // The 5 × 5 diamond goes from 13 cells to 8.
            Mask m = Superellipse(w, h, 1.0);
            // Upper floors of the hollow variant keep only the rim.
            if (variant % 2 && floor % 2 == 0 && w >= 5 && h >= 5) return Hollow(m, 1);
            return m;
        }
        case Family::Ring: {
            Mask outer = variant % 2 ? Superellipse(w, h, 2.0) : Rect(w, h);
            // Odd floors get a one-cell rim, even floors a quarter of the shorter side: 2 for 12 ×
            // 8. The hole therefore never closes in a rectangle of at least 4 × 4.
            const int t = floor % 2 ? 1 : std::max(1, std::min(w, h) / 4);
            if (w < 4 || h < 4) return outer;
            return Hollow(outer, t);
        }
        case Family::Tower: {
            // Columns two wide with one-cell gaps; odd variants one wide, on alternate floors
            // filled across so the towers are tied together.
            const int tw = variant % 2 ? 1 : 2;
            Mask m(w, h);
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    // With two-wide columns, w = 8 gives ##.##.##. Where the two sides meet, the
                    // middle can be wider: w = 10 gives ##.####.##.
                    const int k = std::min(c, w - 1 - c);  // mirrored from both edges
                    // Variants 2, 5, 8 and so on also fill the top row, on every floor.
                    m.Set(c, r, k % (tw + 1) < tw || (variant % 3 == 2 && r == h - 1));
                }
            return m;
        }
        case Family::Bridge: {
            // For 12 × 9 the piers are columns 0 to 2 and 9 to 11, and the deck is rows 6 to 8. On
            // even floors the arch adds one cell beside each pier in the row under the deck, here
            // columns 3 and 8 of row 5.
            const int pier = std::max(1, w / 4), deck = std::max(1, h / 3);
            Mask m(w, h);
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) m.Set(c, r, r >= h - deck || c < pier || c >= w - pier);
            // An arch under the deck on even floors.
            if (floor % 2 == 0 && h - deck - 1 >= 0 && w - 2 * pier >= 3)
                for (int c = pier; c < w - pier; ++c)
                    if (std::min(c - pier, w - pier - 1 - c) == 0) m.Set(c, h - deck - 1);
            return m;
        }
        // The floor is not used, so equal sizes and variants give identical masks; no offset is
        // applied here. Exponent 1.5 lies between the diamond and the ellipse.
        case Family::Stagger:
            // Rounded outlines: a plain rectangle stack is the pyramid's look.
            return Superellipse(w, h, variant % 2 ? 2.0 : 1.5);
        case Family::Mirror:
            // Stretches to the requested size whatever the blob's proportions; a base size that
            // follows VariantAspect avoids distortion.
            return Scaled(MirrorBlob(variant), w, h);
        case Family::Letter:
            return Scaled(FromRows(kLetters[size_t(variant % LetterCount())]), w, h);
        case Family::Picture:
            return Scaled(PaddedFromRows(kPictures[size_t(variant % PictureCount())]), w, h);
        case Family::Cross: {
            Mask m(w, h);
            const int armW = std::max(1, (w + 1) / 3), armH = std::max(1, (h + 1) / 3);
            const bool diagonal = variant % 2 && floor % 2;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    if (diagonal) {
                        // Cell centres are scaled to 0..1, so the bands run corner to corner in
                        // any rectangle. On 9 × 9 each diagonal is three cells wide, as 1/9 is
                        // under 0.22 and 2/9 is over.
                        const double u = (c + 0.5) / w, v = (r + 0.5) / h;
                        m.Set(c, r, std::abs(u - v) < 0.22 || std::abs(u + v - 1) < 0.22);
                    } else {
                        // Distances from the centre are doubled to stay in integers. For w = 9,
                        // armW is 3 and columns 3 to 5 pass; for w = 7, armW is 2 but three
                        // columns pass, because a centred arm must be odd when the width is.
                        m.Set(c, r,
                              std::abs(2 * c + 1 - w) < armW + 1 ||
                                  std::abs(2 * r + 1 - h) < armH + 1);
                    }
                }
            return m;
        }
        case Family::Count:
            break;
    }
    // Reached only for Count or a value outside the enum.
    return Rect(w, h);
}

}  // namespace levelgen
