// Image, Text and CanvasGroup data: fill amounts, native size, fill geometry, draw colour.
#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Checks the numbers Image, CanvasGroup, the masks and TextAnchorPoint compute for drawing,
// without rendering anything. Most tests set properties on one 400×200 image or a small tree and
// compare the resulting sizes, rects, polygons or alpha. Fill shapes are in unit coordinates with
// y pointing up, while draw and clip rects are in canvas or screen units. Alpha and clipping
// depend on ancestors, so those tests nest objects instead of using the shared image alone.
std::shared_ptr<const Sprite> MakeSprite(int w, int h, float ppu = 100) {
    auto s = std::make_shared<Sprite>();
    s->path = "test";
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = ppu;
    return s;
}

class ImageTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeRect("img", canvas, {0, 0, 400, 200})->GetComponent<Image>();
    }
    GameObject* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountIsClamped) {
    struct Case {
        float in, out;
    };
    for (Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{1.5f, 1}, Case{1, 1}, Case{0, 0}}) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << c.in;
    }
    // NaN passes through an ordinary clamp because its comparisons are false; here it must become
    // 0 so that no NaN reaches the fill geometry.
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(ImageTest, NativeSizeIsThePixelSizeAtTheReferencePixelsPerUnit) {
    image->sprite = MakeSprite(128, 64);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vec2(128, 64));
    // A sprite of 200 pixels per unit is half as big in canvas units.
    image->sprite = MakeSprite(128, 64, 200);
    image->SetNativeSize();
    // 128 * 100 / 200 = 64 and 64 * 100 / 200 = 32.
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vec2(64, 32));

    Debug::TakeCaptured();
    image->sprite = nullptr;
    // With no sprite there is no size to take, so the previous one stays and a single message is
    // logged.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vec2(64, 32));
    EXPECT_EQ(Debug::TakeCaptured().size(), 1u);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    image->sprite = MakeSprite(100, 100);
    EXPECT_EQ(image->DrawRect(), Rect(0, 0, 400, 200));
    image->preserveAspect = true;
    // The square sprite is limited by the height of 200, so it is drawn 200 wide and centred: x =
    // (400 - 200) / 2 = 100.
    EXPECT_EQ(image->DrawRect(), Rect(100, 0, 200, 200));
}

TEST_F(ImageTest, LinearFillRegions) {
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect expected;
    };
    // Filling from the far side moves the start as well as the size: from the right or the top the
    // region begins at 1 - 0.25 = 0.75.
    for (Case c : {Case{Image::FillMethod::Horizontal, Image::OriginLeft, {0, 0, 0.25f, 1}},
                   Case{Image::FillMethod::Horizontal, Image::OriginRight, {0.75f, 0, 0.25f, 1}},
                   Case{Image::FillMethod::Vertical, Image::OriginBottom, {0, 0, 1, 0.25f}},
                   Case{Image::FillMethod::Vertical, Image::OriginTop, {0, 0.75f, 1, 0.25f}}}) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        EXPECT_EQ(image->FillRect01(), c.expected) << int(c.method) << " " << c.origin;
    }
}

TEST_F(ImageTest, RadialFillPolygon) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = Image::Origin360Top;
    image->fillClockwise = true;
    // A quarter clockwise from the top: centre, top middle, top-right corner, right middle.
    image->SetFillAmount(0.25f);
    std::vector<Vec2> poly = image->RadialFillPolygon();
    ASSERT_EQ(poly.size(), 4u);
    // The outline follows the square's edge, not a circle, so a quarter turn needs the corner (1,
    // 1) as a vertex between its two edge points.
    std::vector<Vec2> expected{{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}};
    for (size_t i = 0; i < poly.size(); ++i) {
        EXPECT_NEAR(poly[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(poly[i].y, expected[i].y, 1e-5f) << i;
    }
    // Counter-clockwise the corner is the top-left one.
    image->fillClockwise = false;
    poly = image->RadialFillPolygon();
    ASSERT_EQ(poly.size(), 4u);
    // Mirrored order: centre, top middle, top-left corner, left middle.
    EXPECT_NEAR(poly[2].x, 0, 1e-5f);
    EXPECT_NEAR(poly[3].x, 0, 1e-5f);
    EXPECT_NEAR(poly[3].y, 0.5f, 1e-5f);
    // Full: all four corners; empty: nothing.
    image->SetFillAmount(1);
    // Centre, top middle, four corners, then top middle again to close the turn: seven points.
    EXPECT_EQ(image->RadialFillPolygon().size(), 7u);
    image->SetFillAmount(0);
    EXPECT_TRUE(image->RadialFillPolygon().empty());
}

TEST_F(ImageTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* panel = MakeRect("panel", canvas, {0, 0, 100, 100}, false);
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    GameObject* inner = MakeRect("inner", panel, {0, 0, 10, 10}, false);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto* g = MakeRect("leaf", inner, {0, 0, 10, 10})->GetComponent<Image>();
    g->color.a = 0.8f;
    // The graphic's own alpha is included: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(g), 0.2f, 1e-6f);
    EXPECT_NEAR(g->DrawColor().a, 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    // The inner group still applies but cuts off the outer one: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(g), 0.4f, 1e-6f);
    // A disabled group loses both its alpha and its ignoreParentGroups flag, so the outer group
    // applies again. The result is 0.4 as before, but from the other group.
    innerGroup->SetEnabled(false);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(g), 0.4f, 1e-6f);  // only the outer group now
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(image), 1, 1e-6f);
}

TEST_F(ImageTest, ClipRectIsTheIntersectionOfTheMasksAbove) {
    GameObject* outer = MakeRect("outer", canvas, {0, 0, 500, 500}, false);
    // The two mask types are mixed on purpose, as both must contribute to the clip rect.
    outer->AddComponent<Mask>();
    GameObject* inner = MakeRect("inner", outer, {300, 300, 500, 500}, false);
    inner->AddComponent<RectMask2D>();
    GameObject* leaf = MakeRect("leaf", inner, {0, 0, 10, 10});
    // No mask above gives no value, meaning unclipped, which differs from an empty rect that would
    // hide everything.
    EXPECT_FALSE(ui::ScreenClipRect(image->gameObject()).has_value());
    auto clip = ui::ScreenClipRect(leaf);
    ASSERT_TRUE(clip.has_value());
    // `inner` spans 300..800 on both axes and `outer` ends at 500, leaving 300..500.
    EXPECT_EQ(*clip, Rect(300, 300, 200, 200));
    EXPECT_TRUE(ui::InsideClipping(leaf, {400, 400}));
    // x = 600 is inside `inner` but past `outer`, so testing the nearest mask alone would wrongly
    // accept it.
    EXPECT_FALSE(ui::InsideClipping(leaf, {600, 400}));
}

// A plain TEST, as the mapping needs no canvas or scene. x runs from left to right and y from
// lower to upper, so the upper anchors have y = 1.
TEST(TextAnchorTest, NineAnchorsMapOntoTheUnitSquare) {
    EXPECT_EQ(TextAnchorPoint(TextAnchor::UpperLeft), Vec2(0, 1));
    EXPECT_EQ(TextAnchorPoint(TextAnchor::MiddleCenter), Vec2(0.5f, 0.5f));
    EXPECT_EQ(TextAnchorPoint(TextAnchor::LowerRight), Vec2(1, 0));
    EXPECT_EQ(TextAnchorPoint(TextAnchor::UpperRight), Vec2(1, 1));
    EXPECT_EQ(TextAnchorPoint(TextAnchor::LowerLeft), Vec2(0, 0));
}

}  // namespace
}  // namespace eng::testing
