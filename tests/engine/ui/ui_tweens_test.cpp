// UI tween shortcuts: values, clamped fill ends, targets for kill-by-target.
#include "engine/ui/ui_tweens.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Runs the tween shortcuts on UI components and reads the animated fields back. Tests start
// tweens, move the tween clock with Step, then compare at the midpoint or past the end. The base
// SetUp must run first, because it resets the world and the tweens before the canvas and image are
// built.
class UiTweensTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeRect("img", canvas, {0, 0, 100, 100})->GetComponent<Image>();
    }
    static void Step(float seconds) { tween::Update(seconds, seconds); }
    GameObject* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(UiTweensTest, FadeChangesOnlyAlpha) {
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // Linear easing makes the midpoint predictable: from 1 to 0 over one second, alpha is 0.5
    // after half of it.
    tween::Fade(image, 0, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    Step(0.5f);
    EXPECT_NEAR(image->color.a, 0, 1e-5f);

    auto* group = canvas->AddComponent<CanvasGroup>();
    tween::Fade(group, 0.25f, 0.2f);
    Step(0.3f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-5f);
}

TEST_F(UiTweensTest, FillAmountEndIsClamped) {
    image->SetFillAmount(0.5f);
    tween::FillAmount(image, 1.5f, 1).SetEase(Ease::Linear);
    // Halfway from 0.5 to the clamped end 1 is 0.75; an unclamped end of 1.5 would already give 1.
    Step(0.5f);
    EXPECT_NEAR(image->fillAmount(), 0.75f, 1e-5f);  // toward 1, not 1.5
    Step(0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

TEST_F(UiTweensTest, RectAndSliderTweensReachTheirEnds) {
    RectTransform* rt = image->rectTransform();
    tween::AnchorPos(rt, {100, 50}, 0.5f);
    tween::SizeDelta(rt, {300, 20}, 0.5f);
    auto* slider = image->gameObject()->AddComponent<Slider>();
    slider->SetMaxValue(10);
    tween::SliderValue(slider, 20, 0.5f);  // the slider clamps to its maximum
    // One step longer than the 0.5 s duration must land on the ends without overshooting.
    Step(0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(100, 50));
    EXPECT_EQ(rt->sizeDelta, Vec2(300, 20));
    EXPECT_FLOAT_EQ(slider->value(), 10);

    tween::AnchorPosY(rt, -40, 0.5f);
    // Both axes animate together, so each tween may write only its own coordinate or it would undo
    // the other.
    tween::AnchorPosX(rt, 7, 0.5f);
    Step(0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(7, -40));
}

TEST_F(UiTweensTest, KillByTargetReachesTheAnimatedComponent) {
    tween::Color(image, Color::Black(), 1);
    tween::AnchorPosX(image->rectTransform(), 100, 1);
    // The image and its RectTransform are separate targets although they share an object, so each
    // call stops one tween.
    EXPECT_EQ(tween::Kill(image), 1);
    EXPECT_EQ(tween::Kill(image->rectTransform()), 1);
    Step(1);
    EXPECT_EQ(image->color, Color::White());

    // A tween whose element is destroyed stops quietly.
    tween::Fade(image, 0, 1);
    DestroyImmediate(image->gameObject());
    Step(1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace eng::testing
