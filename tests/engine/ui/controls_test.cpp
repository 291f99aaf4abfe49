// Slider and ScrollRect: clamping, visuals, normalised positions, dragging, the wheel and inertia.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Drives Slider and ScrollRect on real canvases without a running game loop. Pointer input goes in
// as hand-made frames through EventSystem::Process, and time passes for the scroll view just when
// a test calls Frames, which ticks it directly. Results are read back from the rects' anchors and
// positions, the widgets' getters and the values their onValueChanged callbacks append to a
// fixture vector. Each fixture calls UiTest::SetUp before it builds anything, since that call
// resets the world.
struct ClampCase {
    float min, max;
    bool whole;
    float input, expected;
};

class SliderClamp : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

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
    // The range goes in before the value because SetValue clamps against the range it finds. In
    // the 10..20 cases the minimum is set to 10 while the maximum is still the default 1, so the
    // setters have to cope with a range that is briefly inverted.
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
        // The fill sits in an area stretched over the slider and is itself stretched over that
        // area, so its anchors read directly as fractions of the slider's width. MakeRect also
        // gives the fill the Image that the filled-image test fetches.
        GameObject* area = GameObject::CreateUI("Fill Area", go->transform());
        area->rectTransform()->Stretch();
        GameObject* fill = MakeRect("Fill", area, {0, 0, 0, 0});
        fill->rectTransform()->Stretch();
        slider = go->AddComponent<Slider>();
        slider->fillRect = fill->rectTransform();
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueChangesNotifyOnceAndMoveTheFill) {
    slider->SetValue(0.4f);
    slider->SetValue(0.4f);  // unchanged: no event
    slider->SetValue(7);     // clamped to 1
    // Moves the value and the fill to 0.5 but must leave `changes` at two entries.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1}));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0);

    // Narrowing the range re-clamps the value and says so.
    slider->SetMaxValue(0.3f);
    // The value was 0.5, so a maximum of 0.3 pulls it down to 0.3; with the minimum at 0 that is
    // 0.3 / 0.3 = 1 normalised.
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(changes.back(), 0.3f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

    // Empties the log first, so that the single message counted below can come from the NaN alone.
    // NaN is refused and the old value kept.
    Debug::TakeCaptured();
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(Debug::TakeCaptured().size(), 1u);
}

TEST_F(SliderTest, FilledImageFillFollowsTheValue) {
    auto* img = slider->fillRect->gameObject()->GetComponent<Image>();
    // With a Filled image the slider drives fillAmount instead of the anchors; moving both would
    // shrink the fill twice. The type is set before SetValue because the value change is what
    // updates the visuals.
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);  // the rect stays full
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    // A maximum of 100 makes the value a percentage of the width: x 200 gives (200 - 100) / 400 =
    // 25 and x 400 gives 75.
    slider->SetMaxValue(100);
    // The fill area spans x 100..500 on screen.
    EventSystem::Process(Down({200, 120}));
    EXPECT_NEAR(slider->value(), 25, 0.01f);
    EventSystem::Process(Held({200, 120}, {400, 120}));
    EXPECT_NEAR(slider->value(), 75, 0.01f);
    // The pointer is now 400 pixels beyond the right end; the held drag still belongs to the
    // slider and pins it at the maximum.
    EventSystem::Process(Held({400, 120}, {900, 120}));
    EXPECT_NEAR(slider->value(), 100, 0.01f);
    EventSystem::Process(Up({900, 120}));

    // A press at x 200 would give 25 if it were accepted, so a value still at 100 shows it was
    // ignored.
    slider->SetInteractable(false);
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
        // Anchoring and pivoting on the top edge makes anchoredPosition.y the distance scrolled
        // down: 0 at the top, 3000 - 1000 = 2000 at the bottom. The tests below rely on both
        // numbers.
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
    // A row of `height` units every `pitch` down the content from `top` units under its top
    // (`cells` side by side), under `parent` (the content when null).
    void AddRows(int rows, float pitch, float height, int cells = 1,
                 RectTransform* parent = nullptr, float top = 0) {
        if (!parent) parent = content;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cells; ++c) {
                RectTransform* rt =
                    GameObject::CreateUI("row", parent->transform())->rectTransform();
                // Anchors and pivot at the parent's top left, so going down the content means a
                // negative y. Cells are 100 wide and 110 apart.
                rt->anchorMin = rt->anchorMax = {0, 1};
                rt->pivot = {0, 1};
                rt->sizeDelta = {100, height};
                rt->anchoredPosition = {float(c) * 110, -top - float(r) * pitch};
            }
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
    // A quarter up from the bottom leaves (1 - 0.25) × 2000 = 1500 scrolled.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition.y, 1500, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(1.7f);  // clamped
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    // One event per set and none for the reads.
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_NEAR(positions[1], 0.25f, 1e-5f);
}

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesOnThenStops) {
    EventSystem::Process(Down({500, 300}));
    Vec2 p{500, 300};
    for (int i = 0; i < 10; ++i) {  // 30 units per frame upwards
        Vec2 next = p + Vec2(0, 30);
        EventSystem::Process(Held(p, next));
        // One tick per pointer frame gives the drag a time base: 30 units in 1/60 s is the speed
        // that inertia takes over on release.
        Frames(1);
        p = next;
    }
    // Ten moves of 30 arrive in full, so no travel is lost where the drag begins.
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f);
    EXPECT_TRUE(scroll->isDragging());
    EventSystem::Process(Up(p));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_GT(scroll->velocity().y, 500);  // about 1800 units per second

    Frames(1);
    float afterOne = content->anchoredPosition.y;
    EXPECT_GT(afterOne, 300);
    Frames(600);
    float rest = content->anchoredPosition.y;
    EXPECT_GT(rest, afterOne);
    // After ten seconds the velocity has to be zero, not merely small; the ten further frames
    // confirm that nothing creeps on.
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, rest);
    EXPECT_LE(rest, 2000.01f);
}

TEST_F(ScrollTest, PressStopsInertiaAndTheWheelsGlide) {
    scroll->SetVelocity({0, 1000});
    EventSystem::Process(Down({500, 500}));
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EventSystem::Process(Up({500, 500}));

    scroll->Scroll({0, -1});
    // Three frames leave the glide partway, so the press has something to stop.
    Frames(3);
    float at = content->anchoredPosition.y;
    EXPECT_GT(at, 0);
    EventSystem::Process(Down({500, 500}));
    Frames(60);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, at);
}

TEST_F(ScrollTest, AWheelNotchGlidesOneRowSlowingDownAndLandsOnIt) {
    AddRows(30, 100, 80);
    // The step is the distance from row to row, 100, not the row height of 80.
    ASSERT_FLOAT_EQ(scroll->WheelStep(1), 100);
    scroll->Scroll({0, -1});  // towards the user: the content moves up
    Frames(1);
    const float first = content->anchoredPosition.y;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 10) << "a glide, not a jump";
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(1);
    EXPECT_LT(content->anchoredPosition.y - first, first) << "slowing down";
    Frames(60);
    EXPECT_GT(content->anchoredPosition.y, 80) << "most of the way within a second";
    Frames(600);
    EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);

    // Notches add up, a turn the other way starts from where the content is, and away from
    // the user goes back up.
    scroll->Scroll({0, -2});
    // No frame runs between the two calls, so the second must add to the pending target: 100 + 200
    // + 100 = 400.
    scroll->Scroll({0, -1});
    Frames(600);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 0.01f);
    scroll->Scroll({0, 1});
    Frames(600);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f);
    // Half a notch is half a row: 300 - 50 = 250.
    scroll->Scroll({0, 0.5f});  // a trackpad's part of a notch
    Frames(600);
    EXPECT_NEAR(content->anchoredPosition.y, 250, 0.01f);
}

TEST_F(ScrollTest, TheWheelStopsAtAnEdgeExceptUnrestricted) {
    struct Case {
        ScrollRect::MovementType type;
        float notches, end;
    };
    const Case cases[] = {
        {ScrollRect::MovementType::Elastic, -100, 2000},
        {ScrollRect::MovementType::Clamped, -100, 2000},
        {ScrollRect::MovementType::Elastic, 5, 0},
        {ScrollRect::MovementType::Unrestricted, -100, 10000},
    };
    // The content has no rows here, so a notch is a tenth of the view, 100 units. A hundred
    // notches ask for 10000, which only Unrestricted reaches; the others end at 2000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        content->anchoredPosition = {0, 0};
        scroll->movementType = c.type;
        scroll->Scroll({0, c.notches});
        float lo = 0, hi = 0;
        for (int i = 0; i < 900; ++i) {
            Frames(1);
            lo = std::min(lo, content->anchoredPosition.y);
            hi = std::max(hi, content->anchoredPosition.y);
        }
        EXPECT_NEAR(content->anchoredPosition.y, c.end, 0.01f);
        // The extremes over the whole glide are compared, as an overshoot that springs back would
        // pass a check of the final position alone.
        EXPECT_NEAR(c.end > 0 ? hi : lo, c.end, 0.01f) << "never past it";
        // At the edge a further notch that way does nothing.
        if (c.type != ScrollRect::MovementType::Unrestricted) {
            positions.clear();
            scroll->Scroll({0, c.notches});
            Frames(60);
            EXPECT_TRUE(positions.empty());
        }
    }
}

TEST_F(ScrollTest, WithoutInertiaANotchMovesAtOnce) {
    scroll->inertia = false;
    scroll->scrollSensitivity = 250;
    // With inertia off the full 2 × 250 = 500 is applied inside Scroll, before any tick, and the
    // later frames must add nothing.
    scroll->Scroll({0, -2});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 500);
    Frames(60);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 500);
}

TEST_F(ScrollTest, ANotchIsOneRowOfTheContent) {
    struct Case {
        const char* what;
        float sensitivity;
        int rows;
        float pitch, height;
        int cells;
        float header;  // a header of that height above the rows (0: none)
        float step;
    };
    const Case cases[] = {
        {"rows", 0, 12, 120, 100, 1, 0, 120},
        {"a grid's rows", 0, 12, 130, 110, 4, 0, 130},
        {"rows under a header", 0, 12, 120, 100, 1, 40, 120},
        {"one row", 0, 1, 120, 250, 3, 0, 250},
        {"nothing: a tenth of the view", 0, 0, 0, 0, 1, 0, 100},
        {"a set sensitivity", 45, 12, 120, 100, 1, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own content, otherwise rows from earlier cases would add up and
        // alter the measured step.
        RectTransform* fresh =
            GameObject::CreateUI("content", scroll->transform())->rectTransform();
        fresh->anchorMin = {0, 1};
        fresh->anchorMax = {1, 1};
        fresh->pivot = {0.5f, 1};
        fresh->sizeDelta = {0, 3000};
        scroll->content = fresh;
        scroll->scrollSensitivity = c.sensitivity;
        if (c.header > 0) AddRows(1, 0, c.header, 1, fresh);
        // Rows start 10 units below the header. From the header's top to the first row is 50, yet
        // the step must be the 120 between rows. A single row has no distance to measure, so its
        // height of 250 is used.
        AddRows(c.rows, c.pitch, c.height, c.cells, fresh, c.header > 0 ? c.header + 10 : 0);
        // A hidden row does not count.
        AddRows(1, 0, 7, 1, fresh);
        // AddRows appended the 7-unit row last, so it is the last child. In the empty case it is
        // the sole child, and counting it would spoil the expected 100.
        fresh->GetChild(fresh->childCount() - 1)->gameObject()->SetActive(false);
        EXPECT_FLOAT_EQ(scroll->WheelStep(1), c.step);
    }
}

TEST_F(ScrollTest, AViewAcrossTakesTheWheelTowardsTheUserAsToTheRight) {
    scroll->horizontal = true;
    scroll->vertical = false;
    // Pinned to the lower left and 3000 wide, the content starts at x 0 and moves to negative x as
    // the view goes right.
    content->anchorMin = content->anchorMax = {0, 0};
    content->pivot = {0, 0};
    content->sizeDelta = {3000, 1000};
    scroll->scrollSensitivity = 100;
    scroll->inertia = false;
    scroll->Scroll({0, -1});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100) << "the content moves left";
    scroll->Scroll({-1, 0});  // tilted left
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(ScrollTest, ElasticEdgeGivesLessThanThePullAndSpringsBack) {
    EventSystem::Process(Down({500, 500}));
    // A free drag would put the content at -200; the elastic edge has to land strictly between
    // that and 0.
    EventSystem::Process(Held({500, 500}, {500, 300}));  // pull the top down by 200
    float pulled = content->anchoredPosition.y;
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
    // At 50000 units per second a single 1/60 s frame covers over 800 units, so the content hits
    // the bottom within a few frames and must be held at 2000.
    scroll->SetVelocity({0, 50000});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 2000, 0.01f);
}

}  // namespace
}  // namespace eng::testing
