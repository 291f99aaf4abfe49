// Weighted random draws on the engine's random source.
#include "tamber/random_extension.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tamber/math_utils.h"

namespace tamber {

int RandomExtension::RandomPercentage(std::span<const float> percentages) {
    if (percentages.empty()) {
        eng::Debug::LogWarning("RandomPercentage: no weights");
        return 0;
    }
    if (percentages.size() == 1) {
        float r = eng::Random::Range(0.0f, 100.0f);
        return r > percentages[0] ? 1 : 0;
    }
    // The weights need not add up to 100, because the draw spans their own sum.
    float total = MathUtils::Sum(percentages);
    float r = eng::Random::Range(0.0f, total);
    float s = 0;
    for (size_t i = 0; i < percentages.size(); ++i) {
        // With weights 20, 30, 50, a draw of 35 misses 0 to 20, fits 20 to 50 and returns 2;
        // exactly 20 fits both ranges, and the earlier one wins.
        if (s <= r && r <= s + percentages[i]) return int(i) + 1;
        s += percentages[i];
    }
    return 0;
}

}  // namespace tamber
