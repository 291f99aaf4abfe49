// Slider and ScrollRect: clamping, visuals, normalised positions, dragging and inertia.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Checks Slider and ScrollRect by setting values directly and by feeding press, hold and release
// frames to EventSystem::Process, then reading back the value, the fill anchors or the content
// position. The fixtures build a small hierarchy on a canvas and log each onValueChanged call in a
// vector, so tests can check which changes were announced as well as the final state. Pointer
// positions share the coordinates of the rects passed to MakeRect. Scroll motion after a release
// needs explicit ticks, and a drag has to be interleaved with ticks for a speed to be measured.
struct ClampCase {
    float min, max;
    bool whole;
    float input, expected;
};

class SliderClamp : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

// The whole-number rows cover rounding both ways (3.4 to 3, 3.6 to 4) and rounding combined with
// clamping: 12.7 ends at 10 whichever is done first.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderClamp,
    ::testing::Values(ClampCase{0, 1, false, 0.25f, 0.25f}, ClampCase{0, 1, false, 1.5f, 1},
                      ClampCase{0, 1, false, -3, 0}, ClampCase{10, 20, false, 5, 10},
                      ClampCase{10, 20, false, 25, 20}, ClampCase{0, 10, true, 3.4f, 3},
                      ClampCase{0, 10, true, 3.6f, 4}, ClampCase{0, 10, true, 12.7f, 10}));

TEST_P(SliderClamp, ValueIsClampedToTheRange) {
    const ClampCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    auto* s = MakeRect("slider", canvas, {0, 0, 400, 40})->AddComponent<Slider>();
    // In the 10..20 rows the minimum is set while the maximum is still the default 1, so the
    // setters must cope with that step. SetValue comes last, so the finished range decides the
    // result.
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    s->SetValue(c.input);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
}

class SliderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* go = MakeRect("slider", canvas, {100, 100, 400, 40});
        GameObject* area = GameObject::CreateUI("Fill Area", go->transform());
        // Area and fill are both stretched, so the fill's anchorMax.x equals the filled fraction
        // of the slider's width.
        area->rectTransform()->Stretch();
        GameObject* fill = MakeRect("Fill", area, {0, 0, 0, 0});
        fill->rectTransform()->Stretch();
        slider = go->AddComponent<Slider>();
        slider->fillRect = fill->rectTransform();
        // The callback writes into this fixture, so it relies on the fixture outliving the
        // slider's notifications.
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueChangesNotifyOnceAndMoveTheFill) {
    slider->SetValue(0.4f);
    slider->SetValue(0.4f);  // unchanged: no event
    slider->SetValue(7);     // clamped to 1
    // This moves the fill to 0.5 but must add no entry, which is why the list below ends at 1.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1}));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0);

    // Narrowing the range re-clamps the value and says so.
    slider->SetMaxValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(changes.back(), 0.3f);
    // Value and maximum are both 0.3 now, so (0.3 - 0) / (0.3 - 0) gives 1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

    // Emptying the log first makes the count below cover the NaN call alone. NaN compares false
    // with both bounds, so it needs its own check; the old value stays.
    Debug::TakeCaptured();
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(Debug::TakeCaptured().size(), 1u);
}

TEST_F(SliderTest, FilledImageFillFollowsTheValue) {
    auto* img = slider->fillRect->gameObject()->GetComponent<Image>();
    // For a Filled image the slider drives fillAmount and leaves the anchors alone. Doing both
    // would shrink the visible part twice, to 0.25 of 0.25.
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);  // the rect stays full
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    slider->SetMaxValue(100);
    // The fill area spans x 100..500 on screen.
    EventSystem::Process(Down({200, 120}));
    // (200 - 100) / 400 is 0.25 of the range, and 400 gives 0.75 in the same way.
    EXPECT_NEAR(slider->value(), 25, 0.01f);
    EventSystem::Process(Held({200, 120}, {400, 120}));
    EXPECT_NEAR(slider->value(), 75, 0.01f);
    // 900 lies beyond the slider's right end at 500. The held press still steers it, and the
    // fraction is clamped to 1.
    EventSystem::Process(Held({400, 120}, {900, 120}));
    EXPECT_NEAR(slider->value(), 100, 0.01f);
    EventSystem::Process(Up({900, 120}));

    slider->SetInteractable(false);
    // An accepted press here would set 25, so a value still at 100 shows that it was ignored.
    EventSystem::Process(Down({200, 120}));
    EventSystem::Process(Up({200, 120}));
    EXPECT_NEAR(slider->value(), 100, 0.01f);
}

// A 1000×1000 viewport at the bottom-left of the screen with 3000 units of content.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* view = MakeRect("view", canvas, {0, 0, 1000, 1000});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* c = GameObject::CreateUI("content", view->transform());
        content = c->rectTransform();
        // Anchors and pivot sit on the top edge, so anchoredPosition.y is 0 at the top and grows
        // as the content moves up, to 3000 - 1000 = 2000 at the bottom.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 3000};
        scroll->content = content;
        scroll->onValueChanged.Add([this](Vec2 v) { positions.push_back(v.y); });
    }
    // Frames of 1/60 s of the scroll view's own update.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scroll->Tick(1.0f / 60);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollTest, VerticalNormalizedPositionOneIsTheTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 2000, 0.01f);  // the bottom edges meet
    EXPECT_NEAR(scroll->ContentBounds().y, scroll->ViewBounds().y, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // The position counts from the bottom: (1 - 0.25) * 2000 = 1500.
    EXPECT_NEAR(content->anchoredPosition.y, 1500, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(1.7f);  // clamped
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    // One entry for each of the three sets; reading the position adds none.
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_NEAR(positions[1], 0.25f, 1e-5f);
}

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesOnThenStops) {
    EventSystem::Process(Down({500, 300}));
    Vec2 p{500, 300};
    for (int i = 0; i < 10; ++i) {  // 30 units per frame upwards
        Vec2 next = p + Vec2(0, 30);
        EventSystem::Process(Held(p, next));
        // The tick after each move lets the scroll view measure its speed: 30 units in 1/60 s is
        // 1800 per second.
        Frames(1);
        p = next;
    }
    // Ten moves of 30 make 300, so the distance spent reaching the drag threshold is not lost.
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f);
    EXPECT_TRUE(scroll->isDragging());
    EventSystem::Process(Up(p));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_GT(scroll->velocity().y, 500);  // about 1800 units per second

    Frames(1);
    float afterOne = content->anchoredPosition.y;
    EXPECT_GT(afterOne, 300);
    // Ten seconds, long enough for the speed to decay to exactly 0; the ten frames after that
    // prove the content really rests.
    Frames(600);
    float rest = content->anchoredPosition.y;
    EXPECT_GT(rest, afterOne);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, rest);
    EXPECT_LE(rest, 2000.01f);
}

TEST_F(ScrollTest, PressStopsInertia) {
    scroll->SetVelocity({0, 1000});
    EventSystem::Process(Down({500, 500}));
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollTest, ElasticEdgeGivesLessThanThePullAndSpringsBack) {
    EventSystem::Process(Down({500, 500}));
    EventSystem::Process(Held({500, 500}, {500, 300}));  // pull the top down by 200
    float pulled = content->anchoredPosition.y;
    // Negative y means the content's top edge is below the view's top. The value must lie strictly
    // between -200 and 0, since the edge gives way but resists.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    EventSystem::Process(Up({500, 300}));
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(ScrollTest, ClampedMovementNeverLeavesTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    EventSystem::Process(Down({500, 500}));
    EventSystem::Process(Held({500, 500}, {500, 300}));
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    EventSystem::Process(Up({500, 300}));
    // About 833 units per frame crosses the whole 2000 range within three frames, so this checks
    // that a large step stops at the edge.
    scroll->SetVelocity({0, 50000});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 2000, 0.01f);
}

}  // namespace
}  // namespace eng::testing
