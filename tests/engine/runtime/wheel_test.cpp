// The mouse wheel through the runtime: a turn queued at a screen point scrolls the scroll view
// under that point, and only that one.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/headless_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

using namespace eng;

namespace {

// A root canvas at scale 1 (screen pixels are canvas units).
GameObject* MakeCanvas() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

RectTransform* Place(GameObject* go, Rect pixels) {
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {pixels.x, pixels.y};
    rt->sizeDelta = {pixels.width, pixels.height};
    return rt;
}

// A clipped view over `pixels` whose content holds 40 rows of 100 units every 150.
ScrollRect* MakeList(const std::string& name, GameObject* canvas, Rect pixels) {
    GameObject* view = GameObject::CreateUI(name, canvas->transform());
    Place(view, pixels);
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = GameObject::CreateUI("content", view->transform())->rectTransform();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 40 * 150};
    for (int i = 0; i < 40; ++i) {
        GameObject* row = GameObject::CreateUI("row", content->transform());
        RectTransform* rt = row->rectTransform();
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {400, 100};
        rt->anchoredPosition = {0, -150.0f * float(i)};
        row->AddComponent<Image>();  // rows take the pointer: the turn goes up to the list
    }
    scroll->content = content;
    return scroll;
}

float Scrolled(const ScrollRect* s) {
    return s->content->anchoredPosition.y;
}

struct WheelTest : ::testing::Test {
    HeadlessRunner runner{1080, 1920};
    GameObject* canvas = MakeCanvas();
    ScrollRect* left = MakeList("left", canvas, {0, 200, 500, 1200});
    ScrollRect* right = MakeList("right", canvas, {560, 200, 500, 1200});
    // A popup over the right list's lower half.
    GameObject* popup = [this] {
        GameObject* go = GameObject::CreateUI("popup", canvas->transform());
        Place(go, {560, 200, 500, 600});
        go->AddComponent<Image>();
        return go;
    }();

    void SetUp() override { runner.Frames(1); }
};

TEST_F(WheelTest, ATurnScrollsOnlyTheListUnderThePointerAboutARowANotch) {
    const Vec2 overLeft{250, 1000};
    ASSERT_EQ(ScrollRect::WheelTarget(overLeft), left);
    runner.Wheel(overLeft, {0, -1});  // towards the user: the content moves up
    runner.Frames(1);
    EXPECT_GT(Scrolled(left), 0);
    EXPECT_LT(Scrolled(left), 150) << "a glide, not a jump";
    runner.Seconds(4);
    EXPECT_NEAR(Scrolled(left), 150, 0.01f);
    EXPECT_FLOAT_EQ(Scrolled(right), 0);

    // Two turns in one frame add up; the pointer stays where it was and nothing is pressed.
    const Vec2 pointer = Input::mousePosition();
    const Vec2 overRight{800, 1200};
    runner.Wheel(overRight, {0, -1});
    runner.Wheel(overRight, {0, -2});
    runner.Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -3));
    EXPECT_EQ(Input::mousePosition(), pointer);
    EXPECT_FALSE(Input::GetMouseButton(0));
    runner.Seconds(4);
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0)) << "a turn lasts one frame";
    EXPECT_NEAR(Scrolled(right), 450, 0.01f);
    EXPECT_NEAR(Scrolled(left), 150, 0.01f);
}

TEST_F(WheelTest, APopupOverAListOrAPointOffEveryListTakesTheTurnFromIt) {
    for (Vec2 at : {Vec2(800, 500), Vec2(540, 1800), Vec2(250, 100)}) {
        SCOPED_TRACE(at.x);
        EXPECT_EQ(ScrollRect::WheelTarget(at), nullptr);
        runner.Wheel(at, {0, -5});
        runner.Seconds(2);
        EXPECT_FLOAT_EQ(Scrolled(left), 0);
        EXPECT_FLOAT_EQ(Scrolled(right), 0);
    }
    // A disabled list passes the turn to nothing (no list above it here).
    right->SetEnabled(false);
    EXPECT_EQ(ScrollRect::WheelTarget({800, 1200}), nullptr);
}

}  // namespace
