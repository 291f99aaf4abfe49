// The engine's random source: one seeded generator; integer ranges exclude the upper bound,
// float ranges include it.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    static void InitState(uint64_t seed);
    /// Seeds from the clock; returns the seed used.
    static uint64_t InitFromClock();
    static uint64_t seed();
    /// min ≤ r < max; returns min when max ≤ min.
    static int Range(int min, int max);
    /// min ≤ r ≤ max.
    static float Range(float min, float max);
    /// 0 ≤ r ≤ 1.
    static float value();
};

}  // namespace eng
