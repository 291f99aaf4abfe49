// Small numeric helpers shared by the game layers.
#pragma once

#include <span>

namespace tamber {

class MathUtils {
  public:
    /// The sum of the values (0 for an empty array).
    static float Sum(std::span<const float> values);
};

}  // namespace tamber
