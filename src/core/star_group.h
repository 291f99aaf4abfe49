// StarGroup: the play screen's score bar and level timer. The score starts full, waits out a
// grace period, drains one point per second, and is refilled by triples; three star icons
// turn dark one by one as it falls below their thresholds.
#pragma once

#include <memory>
#include <vector>

#include "core/config_level_game.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
struct Sprite;
}  // namespace eng

class StarGroup : public eng::Component {
  public:
    /// The highest score.
    static constexpr float SCORE_MAX = 100;
    /// Width of the bar in canvas units; the star icons sit on it by threshold.
    static constexpr float BAR_WIDTH = 573;

    /// The three star icons, lowest star first (scene values).
    std::vector<eng::Ref<eng::Image>> listStars;
    /// Picture of a lost star (scene value).
    std::shared_ptr<const eng::Sprite> spriteStar_Dark;
    /// The bar; its fill (0 … 1) is score / SCORE_MAX.
    eng::Ref<eng::Image> imgProgress;
    /// Stars held.
    int currStar = 3;
    /// The score is still draining or may drain again.
    bool isCountDownTime = false;
    /// The running level's record.
    ConfigLevelGame configLevelGame;
    /// Seconds (scaled) since the level started or since the last triple.
    float countDownTimeA = 0;
    /// The score, 0 … 100.
    float score = 100;

    /// Takes the level's record, fills the score and places the star icons on the bar.
    void InitStarGroup(const ConfigLevelGame& _configLevelGame);
    /// A triple was cleared: three points and a new grace period.
    void AddScore();
    /// Does nothing: a revive keeps the score, the stars and the timer.
    void Revive_InitStarGroup();
    int GetCurrStar() const { return currStar; }

    /// The timer step (only while playing and no tutorial is due).
    void Update() override;
    void OnDestroy() override;

    void UpdateScore();
    void UpdateStar();
    void ChangeStar();
};
