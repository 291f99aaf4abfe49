// Small numeric helpers shared by the game layers.
#include "tamber/math_utils.h"

namespace tamber {

float MathUtils::Sum(std::span<const float> values) {
    float total = 0;
    for (float v : values) total += v;
    return total;
}

}  // namespace tamber
