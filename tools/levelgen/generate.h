// One level from its design and its difficulty knobs: the floors of a family's shape stacked by
// an overlap rule, the cell count brought to a multiple of three, the board scaled and placed in
// the screen's board area, and the kinds drawn. Also the level file's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/level_file.h"
#include "shapes.h"

namespace levelgen {

/// How the floors sit on each other.
enum class Overlap {
    Stagger,  ///< one footprint, every other floor a cell narrower: half-cell offsets
    Pyramid,  ///< each floor a cell narrower and lower than the one below (half-cell steps)
    Column,   ///< one footprint, every other floor half a cell higher
    Count
};
const char* OverlapName(Overlap o);

/// What a level looks like; fixed for the level, whatever the difficulty search does.
struct Design {
    Family family = Family::Pyramid;
    int variant = 0;
    Overlap overlap = Overlap::Pyramid;
    /// Width ÷ height of the bottom floor for families without a drawing of their own.
    double aspect = 1.0;
    uint64_t seed = 0;  ///< for the kinds and anything else drawn at random
};

/// The difficulty knobs the search turns.
struct Knobs {
    int floors = 3;
    int cells = 30;  ///< aimed at; the result is the nearest the shape allows
    int kinds = 4;
    /// Triples taken off the top floors of the chosen shape: the finest step (fewer tiles of
    /// each kind, a little harder).
    int trimTriples = 0;
};

/// Builds the level, or nullopt with `why` when no size of the shape fits the knobs and the
/// screen (too few cells, nothing fits).
std::optional<LevelFile> Build(const Design& design, const Knobs& knobs,
                               std::string* why = nullptr);

/// Every tile inside the board area (board_area.h) at the file's scale and position; else
/// false with the first faulty tile in `why`.
bool FitsScreen(const LevelFile& file, std::string* why = nullptr);

/// The level file's text, laid out like the hand-made levels (rows under each other).
std::string LevelJson(const LevelFile& file);

}  // namespace levelgen
