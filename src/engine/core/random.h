// The engine's random source: one seeded generator; integer ranges exclude the upper bound,
// float ranges include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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
    /// The elements in a random order, taken out one at a time: each step removes the element
    /// at Range(0, remaining) and appends it, so n elements cost exactly n draws and a seed
    /// always deals the same order.
    template <class T>
    static std::vector<T> Shuffled(std::vector<T> items) {
        std::vector<T> out;
        out.reserve(items.size());
        while (!items.empty()) {
            const int pick = Range(0, int(items.size()));
            out.push_back(std::move(items[std::size_t(pick)]));
            items.erase(items.begin() + pick);
        }
        return out;
    }
};

}  // namespace eng
