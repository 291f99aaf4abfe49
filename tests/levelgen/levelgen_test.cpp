// The level generator's build of a design: whatever cell count it aims at and however many
// triples it trims, a level has a multiple of three cells, and a design drawn symmetric left to
// right stays symmetric (the trim takes cells in mirrored pairs and off the axis).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generate.h"
#include "shapes.h"

namespace {

using levelgen::Family;
using levelgen::Overlap;

/// Tile centres of one floor's row, in world units of the file's layout (before the scale).
std::vector<float> RowCentres(const LevelFloorLayout& floor, int row) {
    std::vector<float> out;
    const std::string& text = floor.rows[size_t(row)];
    for (size_t c = 0; c < text.size(); ++c)
        if (text[c] == '#') out.push_back(floor.offsetX + 1.2f * float(floor.originX + int(c)));
    return out;
}

/// Where the board mirrors onto itself: halfway between its leftmost and rightmost tiles.
float Axis(const LevelFile& file) {
    float lo = 1e9f, hi = -1e9f;
    for (const LevelFloorLayout& floor : file.floors)
        for (int r = 0; r < floor.height(); ++r)
            for (float x : RowCentres(floor, r)) lo = std::min(lo, x), hi = std::max(hi, x);
    return (lo + hi) / 2;
}

/// Empty when every tile has its mirror image on the same floor and row; else the first one
/// that has none.
std::string MirrorFault(const LevelFile& file) {
    const float axis = Axis(file);
    for (size_t f = 0; f < file.floors.size(); ++f)
        for (int r = 0; r < file.floors[f].height(); ++r) {
            const std::vector<float> row = RowCentres(file.floors[f], r);
            for (float x : row) {
                const float mirrored = 2 * axis - x;
                if (std::none_of(row.begin(), row.end(),
                                 [&](float y) { return std::abs(y - mirrored) < 1e-3f; }))
                    return "floor " + std::to_string(f) + " row " + std::to_string(r) +
                           " tile at x " + std::to_string(x) + " has no mirror image";
            }
        }
    return "";
}

std::string Describe(const levelgen::Design& d, const levelgen::Knobs& k) {
    return std::string(levelgen::FamilyName(d.family)) + " variant " + std::to_string(d.variant) +
           " " + levelgen::OverlapName(d.overlap) + ", " + std::to_string(k.floors) + " floors, " +
           std::to_string(k.cells) + " cells aimed, " + std::to_string(k.trimTriples) +
           " triples trimmed";
}

/// Builds every overlap, floor count and aimed cell count of a family's variant with
/// `trimTriples`, and hands each level that fits to `check`; returns how many were built.
template <class Check>
int BuildEach(Family family, int variant, int trimTriples, Check check) {
    int built = 0;
    for (int o = 0; o < int(Overlap::Count); ++o)
        for (int floors : {2, 3, 4, 5})
            for (int cells : {24, 31, 47, 62, 85, 130}) {
                levelgen::Design d;
                d.family = family;
                d.variant = variant;
                d.overlap = Overlap(o);
                d.aspect = 0.9;
                d.seed = 11;
                levelgen::Knobs k;
                k.floors = floors;
                k.cells = cells;
                k.kinds = 6;
                k.trimTriples = trimTriples;
                const std::optional<LevelFile> file = levelgen::Build(d, k);
                if (!file) continue;  // no size of the shape fits: nothing to judge
                ++built;
                SCOPED_TRACE(Describe(d, k));
                check(*file);
            }
    return built;
}

TEST(LevelgenBuild, EveryDesignHasAMultipleOfThreeCellsWhateverTheTrim) {
    int built = 0;
    for (int f = 0; f < int(Family::Count); ++f)
        for (int variant = 0; variant < 4; ++variant)
            for (int trim : {0, 1, 2, 5})
                built += BuildEach(Family(f), variant, trim, [](const LevelFile& file) {
                    EXPECT_EQ(file.CellCount() % 3, 0);
                });
    EXPECT_GT(built, 2000) << "the sweep builds levels";
}

// Shapes drawn symmetric left to right at every size (the cross's even variants only: the odd
// ones turn upper floors into a diagonal cross). The cells that bring the count to a multiple of
// three go in mirrored pairs and off the axis, so the level is still symmetric.
TEST(LevelgenBuild, TheTrimToTriplesKeepsASymmetricDesignSymmetric) {
    const std::vector<std::pair<Family, std::vector<int>>> designs = {
        {Family::Pyramid, {0, 1}},  {Family::Diamond, {0, 1}}, {Family::Ring, {0, 1}},
        {Family::Tower, {0, 1, 2}}, {Family::Bridge, {0}},     {Family::Stagger, {0, 1}},
        {Family::Cross, {0, 2}},
    };
    int built = 0, trimmed = 0;
    for (const auto& [family, variants] : designs)
        for (int variant : variants)
            built += BuildEach(family, variant, 0, [&](const LevelFile& file) {
                EXPECT_EQ(file.CellCount() % 3, 0);
                EXPECT_EQ(MirrorFault(file), "");
                // The plain pyramid's floors are whole rectangles: a gap is the trim's.
                if (family == Family::Pyramid && variant == 0)
                    for (const LevelFloorLayout& floor : file.floors)
                        for (const std::string& row : floor.rows)
                            if (row.find('.') != std::string::npos) {
                                ++trimmed;
                                return;
                            }
            });
    EXPECT_GT(built, 300) << "the sweep builds levels";
    EXPECT_GT(trimmed, 10) << "the sweep has stacks to trim";
}

}  // namespace
