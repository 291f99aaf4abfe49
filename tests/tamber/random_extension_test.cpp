// Weighted draws and sums of the shared utilities.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tamber/math_utils.h"
#include "tamber/random_extension.h"

using tamber::MathUtils;
using tamber::RandomExtension;

TEST(MathUtils, SumAddsEveryValue) {
    struct Case {
        std::vector<float> values;
        float sum;
    } cases[] = {{{}, 0}, {{2.5f}, 2.5f}, {{10, 20, 30, 40}, 100}, {{1, -1, 0.5f}, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MathUtils::Sum(c.values), c.sum);
}

class RandomPercentageTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Random::InitState(1234); }

    /// How often each result 0..n came out of `draws` draws.
    std::vector<int> Histogram(const std::vector<float>& weights, int draws) {
        std::vector<int> counts(weights.size() + 2, 0);
        for (int i = 0; i < draws; ++i) {
            int r = RandomExtension::RandomPercentage(weights);
            EXPECT_GE(r, 0);
            EXPECT_LE(r, int(weights.size()));
            ++counts[size_t(r)];
        }
        return counts;
    }
};

TEST_F(RandomPercentageTest, OneWeightIsThePercentChanceOfZero) {
    // A draw in [0, 100] never exceeds 100, and always exceeds a negative weight.
    auto sure0 = Histogram({100}, 500);
    EXPECT_EQ(sure0[0], 500);
    auto sure1 = Histogram({-1}, 500);
    EXPECT_EQ(sure1[1], 500);
    auto thirty = Histogram({30}, 20000);
    EXPECT_NEAR(thirty[0] / 20000.0, 0.30, 0.02);
    EXPECT_EQ(thirty[0] + thirty[1], 20000);
}

TEST_F(RandomPercentageTest, SeveralWeightsGiveOneBasedIndicesInProportion) {
    auto counts = Histogram({10, 30, 60}, 30000);
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(counts[1] / 30000.0, 0.10, 0.015);
    EXPECT_NEAR(counts[2] / 30000.0, 0.30, 0.015);
    EXPECT_NEAR(counts[3] / 30000.0, 0.60, 0.015);
}

TEST_F(RandomPercentageTest, AZeroWeightAfterOthersIsNeverDrawn) {
    // The eight-sector wheel with its last sector switched off.
    std::array<float, 8> weights{10, 10, 10, 10, 10, 10, 10, 0};
    int last = 0;
    for (int i = 0; i < 5000; ++i)
        if (RandomExtension::RandomPercentage(weights) == 8) ++last;
    // Only a draw of exactly the total could reach it.
    EXPECT_LE(last, 1);
}

TEST_F(RandomPercentageTest, NoWeightsGiveZeroWithALogLine) {
    eng::Debug::SetCapture(true);
    eng::Debug::SetCaptureWhileDisabled(true);
    EXPECT_EQ(RandomExtension::RandomPercentage({}), 0);
    auto lines = eng::Debug::TakeCaptured();
    eng::Debug::SetCapture(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("RandomPercentage"), std::string::npos);
}

TEST_F(RandomPercentageTest, TheWheelsHeavyLastWeightComesOutInProportion) {
    // Seven sectors of 10 and one of 30: the last weight's result, 8, about 30% of the time,
    // and each of the others about 10%.
    auto counts = Histogram({10, 10, 10, 10, 10, 10, 10, 30}, 40000);
    EXPECT_NEAR(counts[8] / 40000.0, 0.30, 0.01);
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(counts[size_t(i)] / 40000.0, 0.10, 0.01) << i;
    EXPECT_EQ(counts[0], 0);
}
