// The play model's uniform draws: the same numbers for the same seed on every platform (the
// standard distributions leave their algorithm to the library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace solver {

/// A uniform index in [0, n) for n > 0 (the modulo's bias is below 1e-15 for any board).
inline size_t Pick(std::mt19937_64& rng, size_t n) {
    return size_t(rng() % uint64_t(n));
}

}  // namespace solver
