// UIAnimator on a UI element: show/hide channels on real time, punches, state animations,
// fades and stopping the animations of one kind.
#include "anim_test_util.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

using testing_anim::AnimTest;

UIAnimation ScaleIn() {
    UIAnimation a;
    a.type = UIAnimationType::Show;
    a.scale.enabled = true;
    a.scale.from = Vec3(0, 0, 0);
    a.scale.to = Vec3::One();
    a.scale.delay = 0.25f;
    a.scale.duration = 0.5f;
    a.scale.ease = Ease::OutBack;
    return a;
}

// Compares each axis within a tolerance, for values that come out of easing arithmetic; where a
// value must be restored exactly, the tests use EXPECT_EQ instead.
void ExpectVec(Vec3 got, Vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class UIAnimatorTest : public AnimTest {};

TEST_F(UIAnimatorTest, ShowReachesItsEndOnRealTimeEvenWhenTheGameIsPaused) {
    UIAnimation a = ScaleIn();
    UIAnimator::Scale(rect, a, Vec3::One());
    EXPECT_EQ(rect->localScale(), Vec3(0, 0, 0));  // takes the from value at once

    testing_anim::AnimTest::Frames(15, 0);  // inside the 0.25 s delay
    EXPECT_EQ(rect->localScale(), Vec3(0, 0, 0));
    testing_anim::AnimTest::Frames(32, 0);  // 47 frames: one short of 0.75 s
    // OutBack overshoots its target before settling, so the scale may already be above 1 here; the
    // test asks only that it has started and is not yet at its end.
    EXPECT_GT(rect->localScale().x, 0.0f);
    EXPECT_NE(rect->localScale(), Vec3::One());
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Show), 1);
    testing_anim::AnimTest::Frames(1, 0);  // 0.75 s
    ExpectVec(rect->localScale(), Vec3::One());
    // The count drops to 0 on the same frame that reaches the end value, not one frame later.
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Show), 0);
}

TEST_F(UIAnimatorTest, WithoutIgnoringTimeScaleAPausedGameHoldsTheAnimation) {
    // The switch belongs to UIAnimator and not to the animation, so it is set before Scale is
    // called.
    UIAnimator::ignoreTimeScale = false;
    UIAnimator::Scale(rect, ScaleIn(), Vec3::One());
    // 64 frames are a full second, longer than the 0.75 s the animation needs, yet it stays at its
    // from value.
    testing_anim::AnimTest::Frames(64, 0);
    EXPECT_EQ(rect->localScale(), Vec3(0, 0, 0));
    // The whole 48 frames are still needed, delay included, so the paused second counted for
    // nothing.
    testing_anim::AnimTest::Frames(48, 1);
    ExpectVec(rect->localScale(), Vec3::One());
}

TEST_F(UIAnimatorTest, ChannelValuesAreRelativeToTheStartValues) {
    UIAnimation a;
    a.move.from = Vec3(0, -1200, 0);
    a.move.to = Vec3(10, 0, 0);
    a.rotate.from = 90;
    a.rotate.to = -45;
    a.scale.from = Vec3(0.5f, 2, 1);
    a.fade.from = 0;
    a.fade.to = 2;
    // Move and rotate add to the start value: 50 - 1200 = -1150 and 30 + 90 = 120. Scale
    // multiplies each axis: 2 * 0.5 = 1 and 2 * 2 = 4. Fade takes its own value whatever the start
    // alpha is. No channel is enabled here, so these helpers do not depend on that flag.
    ExpectVec(UIAnimator::MoveFrom(a, Vec3(100, 50, 0)), Vec3(100, -1150, 0));
    ExpectVec(UIAnimator::MoveTo(a, Vec3(100, 50, 0)), Vec3(110, 50, 0));
    EXPECT_FLOAT_EQ(UIAnimator::RotateFrom(a, 30), 120);
    EXPECT_FLOAT_EQ(UIAnimator::RotateTo(a, 30), -15);
    ExpectVec(UIAnimator::ScaleFrom(a, Vec3(2, 2, 1)), Vec3(1, 4, 1));
    EXPECT_FLOAT_EQ(UIAnimator::FadeFrom(a, 0.8f), 0);
    EXPECT_FLOAT_EQ(UIAnimator::FadeTo(a, 0.8f), 1);  // clamped
}

TEST_F(UIAnimatorTest, MoveAndRotateRunFromTheirFromToTheirToValues) {
    UIAnimation a;
    a.type = UIAnimationType::Hide;
    a.move.enabled = true;
    a.move.to = Vec3(0, -800, 0);
    a.move.duration = 0.25f;
    a.move.ease = Ease::Linear;
    a.rotate.enabled = true;
    a.rotate.from = 0;
    a.rotate.to = 360;  // a full turn, not the short way
    a.rotate.duration = 0.5f;
    a.rotate.ease = Ease::Linear;
    UIAnimator::Move(rect, a, Vec3(20, 40, 0));
    UIAnimator::Rotate(rect, a, 0.0f);
    testing_anim::AnimTest::Frames(8);  // 0.125 s
    // Half of the 0.25 s move is done, so y has gone half of -800 from its start at 40; the
    // rotation is a quarter through its 0.5 s, 360 / 4 = 90.
    EXPECT_NEAR(rect->anchoredPosition.y, 40 - 400, 1e-3);
    EXPECT_NEAR(rect->localEulerZ(), 90, 1e-3);
    // 32 frames in all are 0.5 s. The move ended at frame 16 and must hold 40 - 800 = -760 while
    // the rotation goes on.
    testing_anim::AnimTest::Frames(24);
    EXPECT_NEAR(rect->anchoredPosition.x, 20, 1e-4);
    EXPECT_NEAR(rect->anchoredPosition.y, -760, 1e-3);
    // The angle reads 360 and not 0, so the element keeps the angle it was given without wrapping
    // it.
    EXPECT_NEAR(rect->localEulerZ(), 360, 1e-3);
}

TEST_F(UIAnimatorTest, DisabledChannelOrNullRectStartsNothing) {
    UIAnimation a = ScaleIn();
    a.scale.enabled = false;
    EXPECT_FALSE(UIAnimator::Scale(rect, a, Vec3::One()).IsActive());
    // A disabled channel must not apply its from value either, or the element would vanish at
    // scale 0.
    EXPECT_EQ(rect->localScale(), Vec3::One());
    EXPECT_FALSE(UIAnimator::Scale(nullptr, ScaleIn(), Vec3::One()).IsActive());
    EXPECT_FALSE(UIAnimator::ScalePunch(nullptr, ScaleIn(), Vec3::One()).IsActive());
    // Counts tweens over all elements, so it also catches one started for the null rect.
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(UIAnimatorTest, PunchSwingsAndReturnsExactlyToTheStart) {
    UIAnimation a;
    a.type = UIAnimationType::Punch;
    a.scale.enabled = true;
    a.scale.punch = Vec3(0.2f, 0.2f, 0.2f);
    a.scale.duration = 0.3f;
    rect->SetLocalScale(Vec3(3, 3, 3));  // left elsewhere by an earlier animation
    // The punch swings around the start value passed in, not around the current scale, so the
    // element jumps from 3 to 1 at once.
    UIAnimator::ScalePunch(rect, a, Vec3::One());
    EXPECT_EQ(rect->localScale(), Vec3::One());

    // Waypoints +0.2, −0.1333, 0 over 0.05, 0.10, 0.15 s: the first peak is near 0.05 s.
    bool overshot = false, undershot = false;
    // 24 frames are 0.375 s, past the 0.3 s punch. The peaks at 1.2 and about 0.867 can fall
    // between two frames, so the limits of 1.15 and 0.9 lie a little inside them.
    for (int i = 0; i < 24; ++i) {
        testing_anim::AnimTest::Frames(1);
        overshot = overshot || rect->localScale().x > 1.15f;
        undershot = undershot || rect->localScale().x < 0.9f;
    }
    EXPECT_TRUE(overshot);
    EXPECT_TRUE(undershot);
    // Exact on purpose: a remainder left by each punch would add up for callers that pass the
    // current scale as the next start.
    EXPECT_EQ(rect->localScale(), Vec3::One());
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Punch), 0);
}

TEST_F(UIAnimatorTest, MoveAndRotatePunchesEndOnTheStart) {
    UIAnimation a;
    a.type = UIAnimationType::Punch;
    a.move.enabled = true;
    a.move.punch = Vec3(0, 30, 0);
    a.move.duration = 0.4f;
    a.rotate.enabled = true;
    a.rotate.punch = 15;
    a.rotate.duration = 0.2f;
    a.rotate.delay = 0.1f;
    UIAnimator::MovePunch(rect, a, Vec3(5, 10, 0));
    UIAnimator::RotatePunch(rect, a, 45.0f);
    // Each channel counts as an animation of its own, even though both come from one UIAnimation.
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Punch), 2);
    testing_anim::AnimTest::Frames(4);
    EXPECT_GT(rect->anchoredPosition.y, 10);
    // The 34 frames so far are about 0.53 s, past the move's end at 0.4 s and the delayed
    // rotation's end at 0.1 + 0.2 = 0.3 s.
    testing_anim::AnimTest::Frames(30);
    EXPECT_EQ(rect->anchoredPosition, Vec2(5, 10));
    EXPECT_FLOAT_EQ(rect->localEulerZ(), 45);
}

TEST_F(UIAnimatorTest, StateGoesToTheToValueAndBack) {
    UIAnimation a;
    a.type = UIAnimationType::State;
    a.scale.enabled = true;
    a.scale.to = Vec3(0.8f, 0.8f, 1);
    a.scale.duration = 0.5f;
    a.scale.ease = Ease::Linear;
    UIAnimator::ScaleState(rect, a, Vec3::One());
    // The duration covers the way there and back, so 0.5 s gives each leg 0.25 s.
    testing_anim::AnimTest::Frames(16);  // 0.25 s: the middle
    ExpectVec(rect->localScale(), Vec3(0.8f, 0.8f, 1));
    // At 0.375 s the way back is half done: midway between 0.8 and 1 is 0.9.
    testing_anim::AnimTest::Frames(8);
    ExpectVec(rect->localScale(), Vec3(0.9f, 0.9f, 1));
    testing_anim::AnimTest::Frames(8);
    ExpectVec(rect->localScale(), Vec3::One());
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::State), 0);
}

TEST_F(UIAnimatorTest, StopAnimationsCompletesOnlyTheGivenKind) {
    UIAnimation show = ScaleIn();
    show.move.enabled = true;
    show.move.from = Vec3(0, -500, 0);
    UIAnimation punch;
    punch.type = UIAnimationType::Punch;
    punch.rotate.enabled = true;
    punch.rotate.punch = 20;
    UIAnimator::Scale(rect, show, Vec3::One());
    UIAnimator::Move(rect, show, Vec3(0, 0, 0));
    UIAnimator::RotatePunch(rect, punch, 0.0f);
    testing_anim::AnimTest::Frames(20);

    // Returns how many animations it ended, here scale and move. Completing puts both at their end
    // values, while the rotation punch on the same element runs on.
    EXPECT_EQ(UIAnimator::StopAnimations(rect, UIAnimationType::Show, true), 2);
    ExpectVec(rect->localScale(), Vec3::One());
    EXPECT_EQ(rect->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Punch), 1);
    // Animations that were stopped are no longer found, so a second call is harmless and returns
    // 0.
    EXPECT_EQ(UIAnimator::StopAnimations(rect, UIAnimationType::Show, true), 0);
}

TEST_F(UIAnimatorTest, StopWithoutCompletingLeavesTheElementWhereItIs) {
    UIAnimator::Scale(rect, ScaleIn(), Vec3::One());
    // About 0.47 s: the delay is over and the scale is in motion, so mid is neither end.
    testing_anim::AnimTest::Frames(30);
    Vec3 mid = rect->localScale();
    EXPECT_EQ(UIAnimator::StopAnimations(rect, UIAnimationType::Show, false), 1);
    // Another 30 frames would have carried the animation past its end, so an unchanged scale shows
    // that it is gone.
    testing_anim::AnimTest::Frames(30);
    EXPECT_EQ(rect->localScale(), mid);
}

TEST_F(UIAnimatorTest, StopReachesOnlyTheGivenElement) {
    GameObject* other = GameObject::CreateUI("Other");
    UIAnimator::Scale(rect, ScaleIn(), Vec3::One());
    UIAnimator::Scale(other->rectTransform(), ScaleIn(), Vec3::One());
    // Both elements run the same kind, so only the element tells them apart.
    EXPECT_EQ(UIAnimator::StopAnimations(other->rectTransform(), UIAnimationType::Show), 1);
    EXPECT_EQ(UIAnimator::RunningCount(rect, UIAnimationType::Show), 1);
}

TEST_F(UIAnimatorTest, FadePrefersTheCanvasGroupOverTheGraphic) {
    auto* graphic = go->AddComponent<Graphic>();
    auto* group = go->AddComponent<CanvasGroup>();
    UIAnimation a;
    a.fade.enabled = true;
    a.fade.from = 0;
    a.fade.to = 1;
    a.fade.duration = 0.25f;
    a.fade.ease = Ease::Linear;
    UIAnimator::Fade(rect, a, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    testing_anim::AnimTest::Frames(8);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    // With both components present, the graphic keeps its own alpha and is not faded as well.
    EXPECT_FLOAT_EQ(graphic->color.a, 1);
    testing_anim::AnimTest::Frames(8);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(UIAnimatorTest, FadeStateOnAGraphicAndFadeWithNothingToFade) {
    UIAnimation a;
    a.type = UIAnimationType::State;
    a.fade.enabled = true;
    a.fade.to = 0.5f;
    a.fade.duration = 0.25f;
    a.fade.ease = Ease::Linear;
    // Must come before the Graphic is added: with nothing to fade, the call starts no tween and
    // logs why.
    EXPECT_FALSE(UIAnimator::FadeState(rect, a, 1.0f).IsActive());
    EXPECT_TRUE(Logged("neither a CanvasGroup nor a Graphic"));

    auto* graphic = go->AddComponent<Graphic>();
    UIAnimator::FadeState(rect, a, 1.0f);
    // 0.125 s is the turning point of the 0.25 s state animation, so the alpha is at its to value
    // of 0.5 before it returns to 1.
    testing_anim::AnimTest::Frames(8);
    EXPECT_NEAR(graphic->color.a, 0.5f, 1e-4);
    testing_anim::AnimTest::Frames(8);
    EXPECT_FLOAT_EQ(graphic->color.a, 1);
}

TEST_F(UIAnimatorTest, DestroyingTheElementEndsItsAnimationsQuietly) {
    UIAnimator::Scale(rect, ScaleIn(), Vec3::One());
    DestroyImmediate(go);
    // Runs past the animation's normal end at frame 48, so a tween still aimed at the destroyed
    // element would have had its chance to write to it. The test does not touch rect after the
    // destruction.
    testing_anim::AnimTest::Frames(60);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace eng
