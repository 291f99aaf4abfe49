// The difficulty curve: for each level, the band its win rate without helpers should fall in,
// the least win rate with a player's helpers, and the knobs the search starts from.
#pragma once

#include <cstdint>

#include "generate.h"

namespace levelgen {

/// Levels up to this one are hand-made: measured, never rewritten.
inline constexpr int kLastShippedLevel = 30;
inline constexpr int kLevelCount = 1000;

struct Target {
    double aim = 1;            ///< win rate without helpers the search aims at
    double low = 0, high = 1;  ///< the band it must fall in
    double withHelpers = 0.9;  ///< the least win rate with the helpers
};

/// The curve: a gentle fall in win rate, every fifth level harder and the one after it easier.
Target TargetFor(int level);

/// The knobs at difficulty `x` for a level: x = 0 is the curve's starting guess, positive is
/// harder (more kinds, more floors, more cells), negative easier.
Knobs KnobsFor(int level, double x, uint64_t seed);

/// The look of a level: its family (never the same as either of the two levels before it), a
/// variant, the overlap rule and the aspect. Depends only on the level and the seed.
Design DesignFor(int level, uint64_t seed);

/// A seed for a level's own draws.
uint64_t LevelSeed(uint64_t seed, int level, uint64_t salt = 0);

}  // namespace levelgen
