// Canvas and CanvasScaler: the scale formula, the screen layout and the draw order.
#include <cmath>

#include "engine/core/transform.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

struct ScaleCase {
    int width, height;
    float match;
    float scale;  // expected screen pixels per canvas unit
};

class ScalerFormula : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// Reference 1080×1920. Expected values worked out by hand:
// 2340/1920 = 1.21875; 1536/1080 = 1.422222; 2048/1920 = 1.066667.
INSTANTIATE_TEST_SUITE_P(
    Reference1080x1920, ScalerFormula,
    ::testing::Values(ScaleCase{1080, 1920, 0, 1}, ScaleCase{1080, 1920, 1, 1},
                      ScaleCase{1080, 1920, 0.5f, 1}, ScaleCase{1080, 2340, 0, 1},
                      ScaleCase{1080, 2340, 1, 1.21875f}, ScaleCase{1080, 2340, 0.5f, 1.103970f},
                      ScaleCase{1536, 2048, 0, 1.422222f}, ScaleCase{1536, 2048, 1, 1.066667f},
                      ScaleCase{1536, 2048, 0.5f, 1.231680f}));

TEST_P(ScalerFormula, ScaleAndCanvasSize) {
    const ScaleCase& c = GetParam();
    Screen::Set(c.width, c.height);
    GameObject* go = MakeCanvas();
    auto* scaler = go->GetComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4f);

    auto* canvas = go->GetComponent<Canvas>();
    canvas->UpdateLayout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, c.width / c.scale, 0.05f);
    EXPECT_NEAR(canvas->size().y, c.height / c.scale, 0.05f);
    EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-4f);
}

TEST_F(UiTest, ScalerConstantPixelSizeAndBadInput) {
    GameObject* go = MakeCanvas();
    auto* scaler = go->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 2);

    Debug::TakeCaptured();
    EXPECT_FLOAT_EQ(CanvasScaler::ScaleWithScreenSize({1080, 1920}, {0, 1920}, 0), 1);
    EXPECT_FALSE(Debug::TakeCaptured().empty());
    // A match outside 0..1 is clamped.
    EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize({1080, 2340}, {1080, 1920}, 3), 1.21875f, 1e-5f);
}

// The canvas is laid out so that world coordinates of its elements are screen pixels.
TEST_F(UiTest, CanvasLayoutMapsCanvasUnitsToScreenPixels) {
    Screen::Set(1536, 2048);
    GameObject* root = MakeCanvas();
    root->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;  // scale 2048/1920
    root->GetComponent<Canvas>()->UpdateLayout();
    const float s = 2048.0f / 1920.0f;

    GameObject* full = GameObject::CreateUI("full", root->transform());
    full->rectTransform()->Stretch();
    Rect fr = full->rectTransform()->WorldRect();
    EXPECT_NEAR(fr.x, 0, 0.01f);
    EXPECT_NEAR(fr.y, 0, 0.01f);
    EXPECT_NEAR(fr.width, 1536, 0.05f);
    EXPECT_NEAR(fr.height, 2048, 0.05f);

    // 100 canvas units in the top-right corner.
    GameObject* corner = GameObject::CreateUI("corner", root->transform());
    RectTransform* rt = corner->rectTransform();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {100, 100};
    Rect cr = rt->WorldRect();
    EXPECT_NEAR(cr.xMax(), 1536, 0.05f);
    EXPECT_NEAR(cr.yMax(), 2048, 0.05f);
    EXPECT_NEAR(cr.width, 100 * s, 0.01f);

    // A new screen size is picked up by the next layout.
    Screen::Set(1080, 1920);
    root->GetComponent<Canvas>()->UpdateLayout();
    fr = full->rectTransform()->WorldRect();
    EXPECT_NEAR(fr.width, 1080, 0.05f);
    EXPECT_NEAR(fr.height, 1920, 0.05f);
}

TEST_F(UiTest, AllListsActiveRootCanvasesBySortingOrderThenHierarchy) {
    GameObject* a = MakeCanvas("A", 5);
    GameObject* b = MakeCanvas("B", 0);
    GameObject* c = MakeCanvas("C", 0);
    GameObject* off = MakeCanvas("Off", 1);
    off->SetActive(false);
    // A canvas inside another is part of the outer one, not a separate entry.
    GameObject* nested = GameObject::CreateUI("Nested", b->transform());
    nested->AddComponent<Canvas>()->sortingOrder = 100;

    std::vector<Canvas*> all = Canvas::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject(), b);
    EXPECT_EQ(all[1]->gameObject(), c);
    EXPECT_EQ(all[2]->gameObject(), a);

    // Hierarchy order follows the sibling order of the roots.
    c->transform()->SetAsFirstSibling();
    all = Canvas::All();
    EXPECT_EQ(all[0]->gameObject(), c);
    EXPECT_EQ(all[1]->gameObject(), b);
}

}  // namespace
}  // namespace eng::testing
