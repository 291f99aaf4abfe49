// ConfigLevelGame: the per-level tuning record a level template carries (grace time, star
// thresholds, rewards).
#pragma once

#include <vector>

struct ConfigLevelGame {
    /// Grace period in seconds, at level start and after every triple, before the score drains.
    float timeA = 5;
    /// Points the score loses per second of draining.
    static constexpr float scoreInterval_Decrease = 1.0f;
    /// Points one triple adds.
    static constexpr float scoreInterval_Increase = 3.0f;
    /// Element s (1 … 3) is the lowest score at which s stars are still held; element 0 is 0.
    /// Elements 1 … 3 also place the star icons on the bar.
    std::vector<float> listScrore_Stars{0, 25, 50, 75};
    /// Indexed by the stars held at the win (0 … 3): passed to the win popup.
    std::vector<int> listRewards_CoinValue{2, 1, 2, 3};
    /// Stored with every template; not read by the game.
    std::vector<int> listXReward_Value{2, 3, 4, 5};
    /// Stored with every template; not read by the game.
    std::vector<int> listXReward_Percent{50, 20, 20, 10};
};
