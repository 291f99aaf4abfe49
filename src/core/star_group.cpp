// StarGroup: the grace timer, the drain, the star losses and the refills.
#include "core/star_group.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/resources/assets.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "state/config.h"

namespace {
// A threshold that the record does not list counts as 0. UpdateStar never takes a star at 0, since
// the score does not drain below it.
float Threshold(const ConfigLevelGame& c, int index) {
    return index >= 0 && size_t(index) < c.listScrore_Stars.size()
               ? c.listScrore_Stars[size_t(index)]
               : 0.0f;
}
}  // namespace

void StarGroup::InitStarGroup(const ConfigLevelGame& _configLevelGame) {
    configLevelGame = _configLevelGame;
    score = SCORE_MAX;
    isCountDownTime = true;
    for (size_t i = 0; i < listStars.size(); ++i) {
        eng::Image* star = listStars[i].get();
        eng::RectTransform* rt = star ? star->rectTransform() : nullptr;
        if (!rt) continue;
        // Entry i + 1 belongs to icon i. The bar is centred on 0: a threshold of 50 gives 286.5 -
        // 286.5 = 0, and 80 gives 458.4 - 286.5 = 171.9.
        const float x = Threshold(configLevelGame, int(i) + 1) / 100.0f * BAR_WIDTH - BAR_WIDTH / 2;
        rt->anchoredPosition = {x, 0};
    }
}

void StarGroup::Revive_InitStarGroup() {}

void StarGroup::Update() {
    if (Config::gameState != Config::GAME_STATE::PLAYING || Config::CheckTutorial_1() ||
        Config::CheckTutorial_2() || Config::CheckTutorial_3() || Config::CheckTutorial_4())
        return;
    const float dt = eng::Time::deltaTime();
    countDownTimeA += dt;
    if (isCountDownTime && countDownTimeA > configLevelGame.timeA) {
        score -= dt * ConfigLevelGame::scoreInterval_Decrease;
        // An empty bar is final: with the flag off the drain stops and AddScore returns at once.
        if (score <= 0) {
            score = 0;
            isCountDownTime = false;
        }
        UpdateScore();
        UpdateStar();
    }
}

void StarGroup::UpdateScore() {
    if (eng::Image* bar = imgProgress.get()) bar->SetFillAmount(score / SCORE_MAX);
}

void StarGroup::UpdateStar() {
    if (currStar < 0) return;
    // The score is rounded up, so a star with threshold 50 survives 49.5 (50 > 50 is false) and
    // goes at 49. At most one star goes per call.
    if (Threshold(configLevelGame, currStar) > std::ceil(score)) ChangeStar();
}

// The count drops first and then serves as the index: going from 3 to 2 darkens listStars[2].
void StarGroup::ChangeStar() {
    currStar -= 1;
    if (currStar < 0 || size_t(currStar) >= listStars.size()) return;
    eng::Image* star = listStars[size_t(currStar)].get();
    if (!star) return;
    eng::Transform* t = star->transform();
    eng::Ref<eng::Image> ref(star);
    eng::Sequence s = eng::tween::NewSequence();
    s.Insert(0, eng::tween::Scale(t, 0.0f, 0.1f).SetEase(eng::Ease::OutQuad));
    s.Insert(0, eng::tween::LocalRotateZ(t, eng::Random::Range(90.0f, 180.0f), 0.1f)
                    .SetEase(eng::Ease::OutQuad));
    // The picture changes at 0.1 s, when the star has shrunk to nothing; it grows back from 0.15
    // s. The callback asks the reference again and does nothing if it comes back null.
    s.InsertCallback(0.1f, [ref, dark = spriteStar_Dark] {
        if (eng::Image* img = ref.get()) {
            img->sprite = dark;
            if (dark) img->SetNativeSize();
        }
    });
    s.Insert(0.15f, eng::tween::LocalRotateZ(t, 0.0f, 0.2f).SetEase(eng::Ease::OutBounce));
    s.Insert(0.15f, eng::tween::Scale(t, 1.0f, 0.2f).SetEase(eng::Ease::OutBounce));
}

void StarGroup::AddScore() {
    if (!isCountDownTime) return;
    score += ConfigLevelGame::scoreInterval_Increase;
    countDownTimeA = 0;
    // The test for currStar <= 2 matters: with three stars the next index is 4, and an unlisted
    // threshold of 0 would set the score to -0.01.
    if (score >= SCORE_MAX) {
        score = SCORE_MAX;
    } else if (currStar <= 2 && score >= Threshold(configLevelGame, currStar + 1)) {
        // Just below the next star: a lost star never comes back.
        score = Threshold(configLevelGame, currStar + 1) - 0.01f;
    }
    if (eng::Image* bar = imgProgress.get()) {
        // Ends a fill still running from the triple before, so two tweens never drive the bar at
        // once.
        eng::tween::Kill(bar);
        eng::tween::FillAmount(bar, score / SCORE_MAX, 0.2f).SetEase(eng::Ease::Linear);
    }
}

void StarGroup::OnDestroy() {
    if (eng::Image* bar = imgProgress.get()) eng::tween::Kill(bar);
}
