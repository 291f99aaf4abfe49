// SafeArea: a panel's anchors follow the device's safe area and screen size, checked per frame.
#include "engine/ui/safe_area.h"

#include "engine/core/transform.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Checks the anchors SafeArea writes for a panel against the screen it is given. Tests build a
// canvas and a panel with the base fixture's builders, change the global Screen, run a frame by
// hand and compare. Anchors are fractions of the screen: the safe rect's edges in pixels divided
// by width and height. A Screen change made after the panel exists shows only after Frame(), while
// one made before it is seen as the component is added.
class SafeAreaTest : public UiTest {
  protected:
    /// A stretched panel with a SafeArea under a canvas.
    RectTransform* MakePanel(GameObject* parent) {
        GameObject* go = GameObject::CreateUI("SafePanel", parent->transform());
        go->rectTransform()->Stretch();
        go->AddComponent<SafeArea>();
        return go->rectTransform();
    }
    /// One frame's Start and Update phases.
    static void Frame() {
        World::Get().RunStarts();
        World::Get().RunUpdates();
    }
    static void ExpectAnchors(const RectTransform* rt, Vec2 min, Vec2 max) {
        EXPECT_NEAR(rt->anchorMin.x, min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin.y, min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.x, max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.y, max.y, 1e-5f);
    }
};

TEST_F(SafeAreaTest, WholeScreenGivesFullAnchorsAtOnce) {
    RectTransform* rt = MakePanel(MakeCanvas());
    ExpectAnchors(rt, {0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, NotchAtWakeIsAppliedBeforeTheFirstFrame) {
    // The screen is set up before the panel because this test runs no frame: the anchors must
    // already be right when AddComponent returns.
    Screen::Set(1080, 2340);
    Screen::SetSafeArea({0, 60, 1080, 2340 - 60 - 120});  // home bar below, notch above
    RectTransform* rt = MakePanel(MakeCanvas());
    ExpectAnchors(rt, {0, 60.0f / 2340}, {1, 2220.0f / 2340});
}

TEST_F(SafeAreaTest, FollowsSafeAreaAndScreenChangesOnTheNextFrame) {
    RectTransform* rt = MakePanel(MakeCanvas());
    Frame();

    Screen::SetSafeArea({0, 0, 1080, 1800});
    ExpectAnchors(rt, {0, 0}, {1, 1});  // not before the frame's check
    Frame();
    ExpectAnchors(rt, {0, 0}, {1, 1800.0f / 1920});

    // Same pixels on a bigger screen: only the size changed.
    Screen::Set(1440, 2560);
    // 1080 / 1440 = 0.75 and 1800 / 2560 = 0.703. Watching only the safe rect would leave the old
    // 1 and 0.9375 in place.
    Frame();
    ExpectAnchors(rt, {0, 0}, {1080.0f / 1440, 1800.0f / 2560});

    // A landscape notch on the left.
    Screen::Set(2340, 1080);
    // The notch plus the rest make up the full width, 132 + 2208 = 2340, so the right anchor is
    // exactly 1.
    Screen::SetSafeArea({132, 0, 2340 - 132, 1080});
    Frame();
    ExpectAnchors(rt, {132.0f / 2340, 0}, {1, 1});
}

TEST_F(SafeAreaTest, LeavesAnchorsSetByOthersAloneWhileNothingChanges) {
    RectTransform* rt = MakePanel(MakeCanvas());
    Frame();
    // A component that rewrote its anchors each frame would bring back {1, 1} here.
    rt->anchorMax = {0.5f, 0.5f};
    Frame();
    ExpectAnchors(rt, {0, 0}, {0.5f, 0.5f});
}

TEST_F(SafeAreaTest, AnchorsForClampsAndSurvivesAnEmptyScreen) {
    struct Case {
        Rect pixels;
        int width, height;
        Rect anchors;
    };
    // Expected rects hold x, y, width and height, not min and max. In the clamped case the right
    // edge is -50 + 2000 = 1950, beyond 1080, so the range becomes 0 to 1 and the width 1.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, 1080, 1920, {0, 0, 1, 1}},
        {{108, 192, 864, 1536}, 1080, 1920, {0.1f, 0.1f, 0.8f, 0.8f}},
        {{-50, -50, 2000, 3000}, 1080, 1920, {0, 0, 1, 1}},  // beyond the screen: clamped
        {{0, 0, 100, 100}, 0, 1920, {0, 0, 1, 1}},           // no screen: full range
        {{0, 0, 100, 100}, 1080, -1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Rect a = SafeArea::AnchorsFor(c.pixels, c.width, c.height);
        EXPECT_NEAR(a.x, c.anchors.x, 1e-5f);
        EXPECT_NEAR(a.y, c.anchors.y, 1e-5f);
        EXPECT_NEAR(a.width, c.anchors.width, 1e-5f);
        EXPECT_NEAR(a.height, c.anchors.height, 1e-5f);
    }
}

TEST_F(SafeAreaTest, EmptyScreenIsLoggedAndKeepsFullAnchors) {
    RectTransform* rt = MakePanel(MakeCanvas());
    Screen::Set(0, 0);
    Frame();
    ExpectAnchors(rt, {0, 0}, {1, 1});
    auto lines = Debug::TakeCaptured();
    // An assert, since back() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("no size"), std::string::npos);
}

TEST_F(SafeAreaTest, NonUiObjectIsLoggedOnceAndLeftAlone) {
    GameObject* go = GameObject::Create("world");
    go->AddComponent<SafeArea>();
    Frame();
    // The second frame shows that the warning is not repeated.
    Frame();
    auto lines = Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("not a UI object"), std::string::npos);
}

}  // namespace
}  // namespace eng::testing
