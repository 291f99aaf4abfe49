// The score bar: grace, drain, the three star thresholds, refills by triples and the icons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/star_group.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/ui/image.h"
#include "scenes/game_fixture.h"
#include "state/config.h"

namespace {

// Builds a bare star group by hand, without the play scene. Config is static state, so it is reset
// on the way in and again on the way out to keep one test's game state from reaching the next.
class Stars : public ::testing::Test {
  protected:
    Stars() {
        Config::ResetForTests();
        // The group's clock runs only during play; in another state such as PAUSE the score would
        // never drain.
        Config::gameState = Config::GAME_STATE::PLAYING;
        eng::GameObject* root = eng::GameObject::CreateUI("starGroup");
        bar =
            eng::GameObject::CreateUI("imgProgress", root->transform())->AddComponent<eng::Image>();
        bar->type = eng::Image::Type::Filled;
        stars = root->AddComponent<StarGroup>();
        // The bar and the three icons have to be in place before InitStarGroup, which works with
        // them.
        stars->imgProgress = bar;
        for (int i = 0; i < 3; ++i)
            stars->listStars.emplace_back(
                eng::GameObject::CreateUI("star" + std::to_string(i), root->transform())
                    ->AddComponent<eng::Image>());
        stars->InitStarGroup(ConfigLevelGame{});
    }
    ~Stars() override { Config::ResetForTests(); }

    /// Runs frames until the star count drops below `held`; returns the score then.
    float ScoreWhenStarLost(int held) {
        // The frame limit, 200 seconds at 60 frames a second, ends the loop when a star is never
        // lost, so the test fails instead of hanging.
        for (int f = 0; f < 60 * 200 && stars->currStar >= held; ++f) runner.Frames(1);
        return stars->score;
    }

    // As a member it exists before the constructor body creates any object, and it outlives the
    // destructor body.
    eng::HeadlessRunner runner;
    StarGroup* stars = nullptr;
    eng::Image* bar = nullptr;
};

TEST_F(Stars, IconsSitOnTheBarAtTheirThresholds) {
    // The places are those of 25, 50 and 75 on a scale of 100 that is 573 wide and centred on
    // zero: (75 - 50) / 100 * 573 = 143.25.
    EXPECT_FLOAT_EQ(stars->listStars[0]->rectTransform()->anchoredPosition.x, -143.25f);
    EXPECT_FLOAT_EQ(stars->listStars[1]->rectTransform()->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(stars->listStars[2]->rectTransform()->anchoredPosition.x, 143.25f);
}

TEST_F(Stars, FullForFiveSecondsThenStarsGoAt74And49And24AndTheScoreStopsAtZero) {
    runner.Seconds(4.95);
    EXPECT_FLOAT_EQ(stars->score, 100);
    runner.Seconds(1.0);
    EXPECT_LT(stars->score, 100);
    EXPECT_NEAR(bar->fillAmount(), stars->score / 100, 1e-5);

    // The rounds build on each other: each goes on draining from where the last star fell.
    for (auto [held, threshold] : {std::pair{3, 74.0f}, {2, 49.0f}, {1, 24.0f}}) {
        const float at = ScoreWhenStarLost(held);
        EXPECT_LE(at, threshold) << held;
        // At one point a second a frame takes about 0.017, so the score seen is at most one frame
        // below the threshold.
        EXPECT_GT(at, threshold - 0.02f) << held;
        EXPECT_EQ(stars->currStar, held - 1);
    }
    // Five seconds of grace, then 100 - 24 = 76 points at one a second.
    EXPECT_NEAR(eng::Time::timeAsDouble(), 5 + 76, 0.05) << "76 s of draining for the last";

    // About 24 points are left, so 25 seconds would go below zero if the score were not held
    // there.
    runner.Seconds(25);
    EXPECT_FLOAT_EQ(stars->score, 0);
    EXPECT_FALSE(stars->isCountDownTime);
    stars->AddScore();
    EXPECT_FLOAT_EQ(stars->score, 0) << "an exhausted bar takes no more";
    EXPECT_EQ(stars->currStar, 0);
}

TEST_F(Stars, ALostStarTurnsDarkAndSpinsBackToItsPlace) {
    auto dark = std::make_shared<eng::Sprite>();
    dark->width = 80;
    dark->height = 76;
    stars->spriteStar_Dark = dark;
    stars->score = 74.5f;
    // Past the five seconds of grace, so the drain starts at once and reaches 74 after half a
    // second.
    stars->countDownTimeA = 10;
    ScoreWhenStarLost(3);
    eng::Image* icon = stars->listStars[2].get();
    // Long enough for the new sprite to be in place; the further 0.3 seconds let the spin finish.
    runner.Seconds(0.12);
    EXPECT_EQ(icon->sprite, dark);
    EXPECT_EQ(icon->rectTransform()->sizeDelta, eng::Vec2(80, 76)) << "the dark sprite's size";
    runner.Seconds(0.3);
    EXPECT_NEAR(icon->transform()->localScale().x, 1, 1e-4);
    EXPECT_NEAR(icon->transform()->localEulerZ(), 0, 1e-3);
}

struct AddCase {
    const char* name;
    int held;
    float score;
    float expected;
};

class StarsAdd : public Stars, public ::testing::WithParamInterface<AddCase> {};

TEST_P(StarsAdd, ATripleAddsThreeButNeverWinsAStarBack) {
    // Score and star count are set directly, so a case can start anywhere without draining to it.
    stars->currStar = GetParam().held;
    stars->score = GetParam().score;
    stars->countDownTimeA = 12;
    stars->AddScore();
    EXPECT_NEAR(stars->score, GetParam().expected, 1e-4);
    EXPECT_FLOAT_EQ(stars->countDownTimeA, 0);
    // Still within the new grace period, so the score stands still while the bar catches up.
    runner.Seconds(0.25);
    EXPECT_NEAR(bar->fillAmount(), GetParam().expected / 100, 1e-4) << "the bar follows in 0.2 s";
}

// With two stars held, 73.5 + 3 = 76.5 is cut to 74.99, just under the lost star's 75. With all
// three, 99 + 3 is cut to 100. The last two cases meet no cap.
INSTANTIATE_TEST_SUITE_P(Cases, StarsAdd,
                         ::testing::Values(AddCase{"StaysBelowTheLostStar", 2, 73.5f, 74.99f},
                                           AddCase{"CapsAtTheTop", 3, 99, 100},
                                           AddCase{"PlainRefill", 3, 50, 53},
                                           AddCase{"BelowTheNextThreshold", 1, 40, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stars, ATripleStopsTheDrainForAnotherGracePeriod) {
    // Five of these seconds drain the score to about 95, so adding 3 stays clear of the cap at
    // 100.
    runner.Seconds(10);
    const float before = stars->score;
    stars->AddScore();
    runner.Seconds(4.9);
    EXPECT_FLOAT_EQ(stars->score, before + 3);
    runner.Seconds(0.5);
    EXPECT_LT(stars->score, before + 3);
}

TEST_F(Stars, TheClockStandsStillOutsidePlay) {
    Config::gameState = Config::GAME_STATE::PAUSE;
    runner.Seconds(20);
    EXPECT_FLOAT_EQ(stars->score, 100);
    EXPECT_FLOAT_EQ(stars->countDownTimeA, 0);
    stars->Revive_InitStarGroup();
    EXPECT_FLOAT_EQ(stars->score, 100);
}

// The play screen's bar with the shipped art: the dark sprite's native size is the size the
// bar draws its stars at, so a lost star does not grow when it turns dark.
using PlayScreenStars = GameFixture;

TEST_F(PlayScreenStars, ALostStarKeepsTheSizeOfTheHeldOnes) {
    GamePlayManager* gpm = StartPlay();
    ASSERT_NE(gpm, nullptr);
    StarGroup* group = gpm->starGroup.get();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->listStars.size(), 3u);
    auto sizeOf = [](const eng::Rect& r) { return eng::Vec2(r.width, r.height); };
    const eng::Vec2 held = sizeOf(group->listStars[0]->rectTransform()->rect());
    // ChangeStar takes the third star and then the second; the first is never lost here, so it
    // remains the measure for both.
    for (int lost = 2; lost >= 1; --lost) {
        SCOPED_TRACE(lost);
        group->ChangeStar();
        Step(0.5);  // the whole swap: shrink, new sprite, bounce back
        eng::Image* star = group->listStars[size_t(lost)].get();
        ASSERT_EQ(star->sprite, group->spriteStar_Dark);
        EXPECT_EQ(sizeOf(star->rectTransform()->rect()), held);
        EXPECT_EQ(sizeOf(star->DrawRect()), sizeOf(group->listStars[0]->DrawRect()));
        EXPECT_NEAR(star->transform()->localScale().x, 1, 1e-4);
    }
}

}  // namespace
