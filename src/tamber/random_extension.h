// Weighted random draws on the engine's random source.
#pragma once

#include <span>

namespace tamber {

class RandomExtension {
  public:
    /// Weighted draw with a 1-based result.
    /// - One weight p: p is the percentage chance of 0; returns 1 when a draw r in [0, 100]
    ///   exceeds p, else 0.
    /// - Several weights: r is drawn in [0, sum]; returns i + 1 for the first weight i whose
    ///   range [s, s + w_i] (s the sum of the weights before it) holds r, 0 when none does.
    /// - No weights: 0, with a log line.
    static int RandomPercentage(std::span<const float> percentages);
};

}  // namespace tamber
