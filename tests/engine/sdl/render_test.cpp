// Offscreen drawing read back from the screenshot: world sprites in layer order under the UI,
// image types and fills, text, and the things that must not be drawn.
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sdl/sdl_test_util.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace eng::testing {
namespace {

using RenderTest = SdlTest;

GameObject* MakeCamera(float orthographicSize) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = Color::Black();
    return go;
}

SpriteRenderer* MakeSpriteRenderer(const std::string& name, Vec3 position, const char* layer,
                                   Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetLocalPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->color = color;
    return r;
}

// A 200 × 400 screen and a camera of half-height 2: 100 pixels per world unit, the world's
// origin at window pixel (100, 200).
TEST_F(RenderTest, SceneDrawsLayersInOrderAndTheUiOnTop) {
    Offscreen(200, 400);
    SortingLayers::Set({"Default", "Top"});
    MakeCamera(2);
    // The red sprite has a picture and is created first, but its layer is the later one; the
    // blue one has no picture (a plain shape) and overlaps it by half.
    auto white = MakeSprite(
        "white", 16, 16, [](int, int) { return 0xFFFFFFu; }, 16);
    MakeSpriteRenderer("red", {0, 0, 0}, "Top", {1, 0, 0, 1})->sprite = white;
    MakeSpriteRenderer("blue", {0.5f, 0, 0}, "Default", {0, 0, 1, 1})->SetSize({1, 1});

    GameObject* canvas = MakeCanvas();
    MakeRect("panel", canvas->transform(), 120, 180, 60, 40)->AddComponent<Image>()->color =
        Color(0, 1, 0, 1);
    auto* label = MakeRect("label", canvas->transform(), 10, 20, 180, 60)->AddComponent<Text>();
    label->text = "Fruit 123";
    label->fontSize = 32;
    label->alignment = TextAnchor::MiddleCenter;

    auto shot = Shot();
    ASSERT_TRUE(shot->ok());
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 400);
    EXPECT_TRUE(Near(shot->At(75, 200), 255, 0, 0)) << "red sprite alone";
    EXPECT_TRUE(Near(shot->At(110, 200), 255, 0, 0)) << "overlap: the later layer wins";
    EXPECT_TRUE(Near(shot->At(190, 200), 0, 0, 255)) << "blue shape alone";
    EXPECT_TRUE(Near(shot->At(140, 200), 0, 255, 0)) << "the UI image above both sprites";
    EXPECT_TRUE(IsBlack(shot->At(100, 100))) << "background";
    // The text (window rows 320..380) is drawn, white, and only where its glyphs are.
    double ink = shot->Share(10, 320, 190, 380, [](Rgba c) { return c.r > 128 && c.g > 128; });
    EXPECT_GT(ink, 0.03);
    EXPECT_LT(ink, 0.6);
}

TEST_F(RenderTest, RotatedScaledAndFlippedSpriteFollowsItsTransform) {
    Offscreen(200, 200);
    MakeCamera(1);  // 100 pixels per world unit, origin at (100, 100)
    // Left half red, right half green; flipped in x the red half shows on the right.
    auto halves = MakeSprite(
        "halves", 20, 10, [](int x, int) { return x < 10 ? 0xFF0000u : 0x00FF00u; }, 20);
    SpriteRenderer* r = MakeSpriteRenderer("s", {0, 0, 0}, "Default", Color::White());
    r->sprite = halves;  // 1 × 0.5 world units
    r->flipX = true;
    r->transform()->SetLocalScale({1.5f, 1.5f, 1});
    r->transform()->SetLocalEulerZ(90);  // the long side now runs vertically: 150 px tall
    auto shot = Shot();
    // A 90° turn counter-clockwise takes local +x to world +y (window up). Flipped, the red
    // half is at local +x: the top.
    EXPECT_TRUE(Near(shot->At(100, 40), 255, 0, 0));
    EXPECT_TRUE(Near(shot->At(100, 160), 0, 255, 0));
    EXPECT_TRUE(IsBlack(shot->At(150, 100))) << "37.5 px half width after the turn";
    EXPECT_FALSE(IsBlack(shot->At(130, 100)));
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    int inX, inY;    // a window pixel that must be filled
    int outX, outY;  // one that must not
};

class FillTest : public SdlTest, public ::testing::WithParamInterface<FillCase> {};

// A white image filling a 200 × 200 screen; the filled share and where it sits.
TEST_P(FillTest, FilledImageCoversItsShare) {
    const FillCase& c = GetParam();
    Offscreen(200, 200);
    GameObject* go = MakeRect("fill", MakeCanvas()->transform(), 0, 0, 200, 200);
    auto* image = go->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    auto shot = Shot();
    double share = shot->Share([](Rgba p) { return p.r > 128; });
    EXPECT_NEAR(share, c.amount, 0.02);
    EXPECT_FALSE(IsBlack(shot->At(c.inX, c.inY)));
    EXPECT_TRUE(IsBlack(shot->At(c.outX, c.outY)));
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"HorizontalFromLeft", Image::FillMethod::Horizontal,
                               Image::OriginLeft, true, 0.5f, 50, 100, 150, 100},
                      FillCase{"VerticalFromTop", Image::FillMethod::Vertical, Image::OriginTop,
                               true, 0.25f, 100, 25, 100, 150},
                      // From the bottom, clockwise: the first quarter sweeps to the left edge.
                      FillCase{"RadialBottomClockwise", Image::FillMethod::Radial360,
                               Image::Origin360Bottom, true, 0.25f, 50, 150, 150, 50},
                      FillCase{"RadialTopCounterClockwise", Image::FillMethod::Radial360,
                               Image::Origin360Top, false, 0.25f, 50, 50, 150, 150},
                      FillCase{"RadialThreeQuarters", Image::FillMethod::Radial360,
                               Image::Origin360Top, true, 0.75f, 150, 150, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// A 32 × 32 picture with an 8-pixel red frame around green, drawn 100 × 100: sliced keeps the
// frame 8 pixels wide, simple stretches it to 25.
TEST_F(RenderTest, SlicedImageKeepsItsBorderUnstretched) {
    Offscreen(200, 100);
    auto framed = MakeSprite("framed", 32, 32, [](int x, int y) {
        return (x < 8 || y < 8 || x >= 24 || y >= 24) ? 0xFF0000u : 0x00FF00u;
    });
    GameObject* canvas = MakeCanvas();
    auto* sliced = MakeRect("sliced", canvas->transform(), 0, 0, 100, 100)->AddComponent<Image>();
    sliced->sprite = framed;
    sliced->type = Image::Type::Sliced;
    sliced->sliceBorder = {8, 8, 8, 8};
    MakeRect("simple", canvas->transform(), 100, 0, 100, 100)->AddComponent<Image>()->sprite =
        framed;
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->At(4, 50), 255, 0, 0, 40));
    EXPECT_TRUE(Near(shot->At(13, 50), 0, 255, 0, 40)) << "sliced: the frame stays thin";
    EXPECT_TRUE(Near(shot->At(50, 50), 0, 255, 0, 40));
    EXPECT_TRUE(Near(shot->At(113, 50), 255, 0, 0, 40)) << "simple: the frame is stretched";
}

struct HiddenCase {
    const char* name;
    std::function<void(GameObject* parent, GameObject* image)> setup;
    double share;  // of the screen drawn white
};

class VisibilityTest : public SdlTest, public ::testing::WithParamInterface<HiddenCase> {};

// A white image over a 100 × 100 screen, under a full-screen parent.
TEST_P(VisibilityTest, OnlyActiveEnabledUnclippedGraphicsDraw) {
    Offscreen(100, 100);
    GameObject* parent = MakeRect("parent", MakeCanvas()->transform(), 0, 0, 100, 100);
    GameObject* go = MakeRect("image", parent->transform(), 0, 0, 100, 100);
    go->AddComponent<Image>();
    GetParam().setup(parent, go);
    auto shot = Shot();
    EXPECT_NEAR(shot->Share([](Rgba p) { return p.r > 200; }), GetParam().share, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Visibility, VisibilityTest,
    ::testing::Values(
        HiddenCase{"Shown", [](GameObject*, GameObject*) {}, 1.0},
        HiddenCase{"ObjectInactive", [](GameObject*, GameObject* g) { g->SetActive(false); }, 0.0},
        HiddenCase{"ParentInactive", [](GameObject* p, GameObject*) { p->SetActive(false); }, 0.0},
        HiddenCase{"ImageDisabled",
                   [](GameObject*, GameObject* g) { g->GetComponent<Image>()->SetEnabled(false); },
                   0.0},
        HiddenCase{"GroupAlphaZero",
                   [](GameObject* p, GameObject*) { p->AddComponent<CanvasGroup>()->alpha = 0; },
                   0.0},
        HiddenCase{"MaskedToLeftHalf",
                   [](GameObject* p, GameObject*) {
                       p->rectTransform()->sizeDelta = {50, 100};
                       p->AddComponent<RectMask2D>();
                   },
                   0.5},
        HiddenCase{"HiddenMaskGraphicStillClips",
                   [](GameObject* p, GameObject* g) {
                       // The mask's own picture is not shown, its child is clipped to it.
                       g->rectTransform()->anchoredPosition = {-50, 0};
                       p->AddComponent<Image>()->color = Color(1, 0, 0, 1);
                       p->AddComponent<Mask>()->showMaskGraphic = false;
                   },
                   0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, GroupAlphaBlendsTheSubtree) {
    Offscreen(50, 50);
    GameObject* parent = MakeRect("parent", MakeCanvas()->transform(), 0, 0, 50, 50);
    parent->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeRect("image", parent->transform(), 0, 0, 50, 50)->AddComponent<Image>();
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->At(25, 25), 128, 128, 128, 6));
}

TEST_F(RenderTest, TextFollowsItsAlignment) {
    Offscreen(300, 100);
    GameObject* canvas = MakeCanvas();
    auto* left = MakeRect("left", canvas->transform(), 0, 0, 300, 100)->AddComponent<Text>();
    left->text = "ab";
    left->fontSize = 30;
    left->alignment = TextAnchor::LowerRight;
    auto shot = Shot();
    auto ink = [](Rgba c) { return c.r > 100; };
    EXPECT_GT(shot->Share(240, 60, 300, 100, ink), 0.05) << "lower right corner";
    EXPECT_EQ(shot->Share(0, 0, 200, 100, ink), 0.0);
    EXPECT_EQ(shot->Share(0, 0, 300, 40, ink), 0.0);
}

TEST_F(RenderTest, TextWrapsToItsRectAndBestFitShrinks) {
    Offscreen(200, 200);
    GameObject* canvas = MakeCanvas();
    auto* wrapped =
        MakeRect("wrapped", canvas->transform(), 0, 100, 100, 100)->AddComponent<Text>();
    wrapped->text = "one two three four";
    wrapped->fontSize = 20;
    auto* fitted = MakeRect("fitted", canvas->transform(), 0, 0, 200, 30)->AddComponent<Text>();
    fitted->text = "A long label that must shrink to fit";
    fitted->bestFit = true;
    fitted->resizeTextMinSize = 4;
    fitted->resizeTextMaxSize = 60;
    auto shot = Shot();
    auto ink = [](Rgba c) { return c.r > 100; };
    EXPECT_EQ(shot->Share(100, 0, 200, 100, ink), 0.0) << "nothing beyond the 100-pixel width";
    EXPECT_GT(shot->Share(0, 30, 100, 100, ink), 0.01) << "more lines below the first";
    EXPECT_GT(shot->Share(0, 170, 200, 200, ink), 0.03) << "the fitted label is drawn";
    EXPECT_EQ(shot->Share(0, 100, 200, 170, ink), 0.0) << "and stays inside its 30 pixels";
}

TEST_F(RenderTest, MissingPictureDrawsAPlainShapeAndLogsOnce) {
    Offscreen(100, 100);
    MakeCamera(0.5f);  // 100 pixels per world unit
    auto ghost = std::make_shared<Sprite>();
    ghost->file = dir_ / "missing.png";
    ghost->width = ghost->height = 100;
    MakeSpriteRenderer("ghost", {0, 0, 0}, "Default", {1, 1, 0, 1})->sprite = ghost;
    Debug::SetEnabled(true);
    Debug::SetCapture(true);
    auto first = Shot("first");
    auto second = Shot("second");
    auto lines = Debug::TakeCaptured();
    Debug::SetCapture(false);
    EXPECT_TRUE(Near(first->At(50, 50), 255, 255, 0));
    int warnings = 0;
    for (const LogLine& l : lines) warnings += l.text.find("missing.png") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, APictureDeclaringMoreThanTheLimitIsNotDecoded) {
    Offscreen(100, 100);
    MakeCamera(0.5f);
    // A real PNG whose header was changed to declare 16384x16384 after it was loaded (1 GB to
    // decode): the renderer reads the header again and draws a plain shape.
    auto huge = MakeSprite("huge", 4, 4, [](int, int) { return 0x00FF00u; });
    {
        std::fstream f(huge->file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16);
        f.write("\0\0\x40\0\0\0\x40\0", 8);
    }
    huge->width = huge->height = 100;
    MakeSpriteRenderer("huge", {0, 0, 0}, "Default", {1, 1, 0, 1})->sprite = huge;
    Debug::SetEnabled(true);
    Debug::SetCapture(true);
    auto first = Shot("first");
    Shot("second");
    auto lines = Debug::TakeCaptured();
    Debug::SetCapture(false);
    EXPECT_TRUE(Near(first->At(50, 50), 255, 255, 0));
    int refusals = 0;
    for (const LogLine& l : lines)
        refusals += l.text.find("huge.png") != std::string::npos &&
                    l.text.find("16384x16384, over the 4096x4096 limit") != std::string::npos;
    EXPECT_EQ(refusals, 1);
}

// After a few frames at one size the software renderer draws pictures from scaled, tinted
// copies; what it shows must not change.
TEST_F(RenderTest, SteadyFramesLookLikeTheFirst) {
    Offscreen(160, 160);
    MakeCamera(0.8f);  // 100 pixels per world unit
    auto disc = MakeSprite("disc", 64, 64, [](int x, int y) {
        int dx = x - 32, dy = y - 32;
        return dx * dx + dy * dy < 900 ? 0xF0C040u : 0x2060E0u;
    });
    MakeSpriteRenderer("tile", {-0.2f, 0.1f, 0}, "Default", {0.6f, 0.6f, 0.6f, 1})->sprite = disc;
    auto framed = MakeSprite("framed", 32, 32, [](int x, int y) {
        return (x < 8 || y < 8 || x >= 24 || y >= 24) ? 0xFF0000u : 0x00FF00u;
    });
    auto* panel =
        MakeRect("panel", MakeCanvas()->transform(), 90, 10, 61, 47)->AddComponent<Image>();
    panel->sprite = framed;
    panel->type = Image::Type::Sliced;
    panel->sliceBorder = {8, 8, 8, 8};
    auto first = Shot("first");
    for (int i = 0; i < 3; ++i) Shot("again");
    auto steady = Shot("steady");
    long differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            Rgba a = first->At(x, y), b = steady->At(x, y);
            differing += !Near(a, b.r, b.g, b.b, 40);
        }
    EXPECT_LT(double(differing) / (160.0 * 160.0), 0.01);
    EXPECT_TRUE(Near(steady->At(60, 70), 144, 115, 38, 16)) << "the tint is kept";
}

// The software renderer replaces translucent, tinted and turned draws by prepared copies once
// they hold still (colour and alpha baked in, a turned quad drawn upright with clear corners, a
// plain colour as a block, text rendered in its colour); none of that may change the picture.
class PreparedCopyTest;
struct CopyCase {
    const char* name;
    std::function<void(GameObject* canvas, PreparedCopyTest& t)> build;
    int x, y;     // a pixel well inside the element
    Rgba expect;  // its colour
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class PreparedCopyTest : public SdlTest, public ::testing::WithParamInterface<CopyCase> {
  public:
    using SdlTest::MakeRect;
    using SdlTest::MakeSprite;
};

TEST_P(PreparedCopyTest, LooksLikeTheFirstFrame) {
    Offscreen(160, 160);
    GameObject* canvas = MakeCanvas();
    // A grey backdrop, so that blending shows.
    MakeRect("backdrop", canvas->transform(), 0, 0, 160, 160)->AddComponent<Image>()->color = {
        0.5f, 0.5f, 0.5f, 1};
    GetParam().build(canvas, *this);
    auto first = Shot("first");
    for (int i = 0; i < 3; ++i) Shot("again");
    auto steady = Shot("steady");
    long differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            Rgba a = first->At(x, y), b = steady->At(x, y);
            differing += !Near(a, b.r, b.g, b.b, 24);
        }
    EXPECT_LT(double(differing) / (160.0 * 160.0), 0.01);
    const Rgba& e = GetParam().expect;
    Rgba got = steady->At(GetParam().x, GetParam().y);
    EXPECT_TRUE(Near(got, e.r, e.g, e.b, 10)) << got.r << "," << got.g << "," << got.b;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PreparedCopyTest,
    ::testing::Values(
        // Half-transparent white picture with clear corners, tinted red at half alpha:
        // 0.5 grey + 0.25 of red.
        CopyCase{
            "TranslucentTintedPicture",
            [](GameObject* canvas, PreparedCopyTest& t) {
                auto* img =
                    t.MakeRect("img", canvas->transform(), 20, 20, 100, 100)->AddComponent<Image>();
                img->sprite = t.MakeSprite(
                    "round", 50, 50,
                    [](int x, int y) {
                        int dx = x - 25, dy = y - 25;
                        return dx * dx + dy * dy < 576 ? 0x80FFFFFFu : 0x00FFFFFFu;
                    },
                    100, true);
                img->color = {1, 0, 0, 0.5f};
            },
            70,
            70,
            {159, 96, 96}},
        CopyCase{
            "TranslucentOpaquePicture",
            [](GameObject* canvas, PreparedCopyTest& t) {
                auto* img =
                    t.MakeRect("img", canvas->transform(), 20, 20, 90, 70)->AddComponent<Image>();
                img->sprite = t.MakeSprite("blue", 30, 30, [](int, int) { return 0x0000FFu; });
                img->color = {1, 1, 1, 0.4f};
            },
            60,
            100,
            {77, 77, 178}},
        CopyCase{"TranslucentPlainColour",
                 [](GameObject* canvas, PreparedCopyTest& t) {
                     t.MakeRect("dim", canvas->transform(), 0, 0, 160, 160)
                         ->AddComponent<Image>()
                         ->color = {0, 0, 0, 0.65f};
                 },
                 80,
                 80,
                 {45, 45, 45}},
        CopyCase{
            "ColouredText",
            [](GameObject* canvas, PreparedCopyTest& t) {
                auto* text =
                    t.MakeRect("label", canvas->transform(), 0, 0, 160, 160)->AddComponent<Text>();
                text->text = "\u2588\u2588";  // full blocks: solid ink in the middle
                text->fontSize = 60;
                text->alignment = TextAnchor::MiddleCenter;
                text->color = {0, 1, 0, 1};
            },
            80,
            80,
            {0, 255, 0}},
        CopyCase{"TurnedPicture",
                 [](GameObject* canvas, PreparedCopyTest& t) {
                     GameObject* go = t.MakeRect("turned", canvas->transform(), 40, 40, 80, 80);
                     go->transform()->SetLocalEulerZ(20);
                     auto* img = go->AddComponent<Image>();
                     img->sprite =
                         t.MakeSprite("yellow", 64, 64, [](int, int) { return 0xFFFF00u; });
                     img->color = {1, 1, 1, 0.5f};
                 },
                 80,
                 80,
                 {191, 191, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

// Over the software renderer's kept output only the parts that changed are drawn again; each
// frame must come out as it does when drawn whole.
TEST_F(RenderTest, RedrawingWhatChangedGivesTheWholeFrame) {
    Offscreen(200, 200);
    MakeCamera(1.0f);
    auto stripes = MakeSprite("stripes", 40, 40, [](int x, int y) {
        return ((x / 5 + y / 7) % 2) ? 0x3070C0u : 0xE0C040u;
    });
    SpriteRenderer* backdrop = MakeSpriteRenderer("backdrop", {0, 0, 0}, "Default", {1, 1, 1, 1});
    backdrop->sprite = stripes;
    backdrop->SetSize({2, 2});
    GameObject* canvas = MakeCanvas();
    auto dot = MakeSprite(
        "dot", 30, 30,
        [](int x, int y) {
            int dx = x - 15, dy = y - 15;
            return dx * dx + dy * dy < 196 ? 0xC0FF2020u : 0x00000000u;
        },
        100, true);
    GameObject* moving = MakeRect("moving", canvas->transform(), 20, 20, 40, 40);
    auto* movingImage = moving->AddComponent<Image>();
    movingImage->sprite = dot;
    GameObject* turned = MakeRect("turned", canvas->transform(), 120, 30, 50, 30);
    turned->transform()->SetLocalEulerZ(30);
    turned->AddComponent<Image>()->sprite = stripes;
    auto* label = MakeRect("label", canvas->transform(), 10, 150, 180, 40)->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 30;
    label->color = {1, 1, 1, 1};
    GameObject* fade = MakeRect("fade", canvas->transform(), 100, 100, 60, 60);
    auto* fadeImage = fade->AddComponent<Image>();
    fadeImage->color = {0, 0, 0, 0.5f};
    // A panel drawn over the moving picture: sliced, with transparent corners and a window in
    // its middle; the rest is opaque. What shows through it must be drawn again.
    auto panelArt = MakeSprite(
        "panel", 24, 24,
        [](int x, int y) {
            bool corner = (x < 4 || x >= 20) && (y < 4 || y >= 20);
            bool window = x >= 11 && x < 13 && y >= 11 && y < 13;
            return corner || window ? 0x00000000u : (y < 8 ? 0xFF40A040u : 0xFFF0F0E0u);
        },
        100, true);
    GameObject* panelObject = MakeRect("panel", canvas->transform(), 0, 90, 100, 100);
    auto* panel = panelObject->AddComponent<Image>();
    panel->sprite = panelArt;
    panel->type = Image::Type::Sliced;
    panel->sliceBorder = {8, 8, 8, 8};
    auto moveTo = [&](float x, float y) { moving->rectTransform()->anchoredPosition = {x, y}; };

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a picture moves by a fraction of a pixel",
         [&] {
             moving->transform()->SetLocalPosition({47.3f, 61.6f, 0});
         }},
        {"a picture moves over another one",
         [&] {
             moving->transform()->SetLocalPosition({110, 110, 0});
         }},
        {"a label changes", [&] { label->text = "1234"; }},
        {"a plain colour fades",
         [&] {
             fadeImage->color = {0, 0, 0, 0.2f};
         }},
        {"a turned picture turns further", [&] { turned->transform()->SetLocalEulerZ(41); }},
        {"an early element goes, shifting every later draw", [&] { backdrop->SetEnabled(false); }},
        {"it comes back", [&] { backdrop->SetEnabled(true); }},
        {"a label goes", [&] { label->gameObject()->SetActive(false); }},
        {"a picture moves under the panel's window", [&] { moveTo(30, 120); }},
        {"and on under it", [&] { moveTo(33, 124); }},
        {"half out from under the panel", [&] { moveTo(80, 125); }},
        {"under a transparent corner", [&] { moveTo(-18, 168); }},
        {"the panel moves off what changed under it",
         [&] {
             moveTo(25, 110);
             panelObject->rectTransform()->anchoredPosition = {100, 90};
         }},
    };
    Shot("first");
    for (const Change& c : changes) {
        c.apply();
        // A few frames, so that copies made for still draws take over too.
        for (int i = 0; i < 3; ++i) Shot("settle");
        auto part = Shot("part");
        platform_->RedrawWhole();
        auto whole = Shot("whole");
        long differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                Rgba a = part->At(x, y), b = whole->At(x, y);
                differing += !Near(a, b.r, b.g, b.b, 2);
            }
        EXPECT_EQ(differing, 0) << c.what;
    }
}

// What a frame reports as drawn (the rectangles the browser copies to its canvas) holds every
// pixel that changed since the frame before, and little more: the whole output at first and
// after RedrawWhole, nothing for a frame like the last.
TEST_F(RenderTest, TheDrawnAreasHoldEveryChangedPixel) {
    SdlPlatform& platform = Offscreen(200, 200);
    MakeCamera(1.0f);
    SpriteRenderer* backdrop = MakeSpriteRenderer("backdrop", {0, 0, 0}, "Default", {1, 1, 1, 1});
    backdrop->sprite = MakeSprite("stripes", 40, 40, [](int x, int y) {
        return ((x / 5 + y / 7) % 2) ? 0x3070C0u : 0xE0C040u;
    });
    backdrop->SetSize({2, 2});
    GameObject* canvas = MakeCanvas();
    GameObject* dot = MakeRect("dot", canvas->transform(), 20, 20, 30, 30);
    dot->AddComponent<Image>()->color = {1, 0.1f, 0.1f, 1};
    auto* label = MakeRect("label", canvas->transform(), 10, 150, 180, 40)->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 30;
    auto area = [&] {
        long sum = 0;
        for (const GameBox& r : platform.drawnAreas()) sum += long(r.width) * long(r.height);
        return sum;
    };
    auto last = Shot("first");
    ASSERT_EQ(platform.drawnAreas().size(), 1u);
    EXPECT_EQ(platform.drawnAreas()[0], (GameBox{0, 0, 200, 200}));
    // A few frames for the prepared copies of still pictures to take over.
    auto settle = [&] {
        for (int i = 0; i < 4; ++i) last = Shot("settle");
    };
    settle();
    last = Shot("same");
    EXPECT_TRUE(platform.drawnAreas().empty()) << "a frame like the last draws nothing";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a block moves",
         [&] {
             dot->rectTransform()->anchoredPosition = {60, 70};
         }},
        {"a block moves by a fraction of a pixel",
         [&] {
             dot->rectTransform()->anchoredPosition = {60.4f, 70.7f};
         }},
        {"a label changes", [&] { label->text = "1234"; }},
        {"a block changes colour",
         [&] {
             dot->GetComponent<Image>()->color = {0, 1, 0, 1};
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        auto now = Shot("now");
        long changed = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                Rgba a = last->At(x, y), b = now->At(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                ++changed;
                bool in = false;
                for (const GameBox& r : platform.drawnAreas())
                    in = in || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
                outside += !in;
            }
        EXPECT_GT(changed, 0) << c.what;
        EXPECT_EQ(outside, 0) << c.what;
        EXPECT_LT(area(), 200 * 200 / 4) << c.what << ": drawn in part, not whole";
        settle();
    }
    platform.RedrawWhole();
    Shot("whole");
    EXPECT_EQ(area(), 200 * 200);
}

// A picture that moves under an opaque page (of two halves here) changes nothing on the
// screen: no frame is drawn or presented for it, while one moving out from under it is.
TEST_F(RenderTest, AChangeHiddenUnderAnOpaquePageDrawsNothing) {
    SdlPlatformOptions options;
    options.offscreenDrawEveryFrame = true;
    SdlPlatform& platform = Offscreen(200, 200, options);
    GameObject* canvas = MakeCanvas();
    GameObject* moving = MakeRect("moving", canvas->transform(), 20, 20, 40, 40);
    moving->AddComponent<Image>()->sprite = MakeSprite(
        "dot", 8, 8, [](int, int) { return 0xFFFF0000u; }, 100, true);
    auto paper = MakeSprite("paper", 16, 16, [](int, int) { return 0xE0E0E0u; });
    for (float y : {0.0f, 100.0f})
        MakeRect("page", canvas->transform(), 0, y, 150, 100)->AddComponent<Image>()->sprite =
            paper;
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) runtime_.Step(1.0 / 60.0);
    };
    steps(20);  // prepared copies have taken over
    const int presented = platform.presentedFrames();
    moving->rectTransform()->anchoredPosition = {60, 80};  // across the seam of the halves
    steps(3);
    EXPECT_EQ(platform.presentedFrames(), presented) << "moved under the page";
    moving->rectTransform()->anchoredPosition = {130, 80};
    steps(1);
    EXPECT_EQ(platform.presentedFrames(), presented + 1) << "moved half out";
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->At(160, 100), 255, 0, 0)) << "the part past the page shows";
    EXPECT_TRUE(Near(shot->At(140, 100), 224, 224, 224)) << "the page stays on top";
}

// An opaque backdrop over the whole screen replaces the clearing; one that leaves a part
// uncovered must not leave the last frame's pixels there.
TEST_F(RenderTest, NothingOfThePreviousFrameShowsThrough) {
    Offscreen(100, 100);
    MakeCamera(0.5f);  // 100 pixels per world unit: the screen is 1 × 1 world units
    SpriteRenderer* red = MakeSpriteRenderer("red", {0, 0, 0}, "Default", {1, 0, 0, 1});
    red->SetSize({1, 1});
    auto blue = MakeSprite(
        "blue", 10, 10, [](int, int) { return 0x0000FFu; }, 10);
    SpriteRenderer* backdrop = MakeSpriteRenderer("backdrop", {0, 0, 0}, "Default", Color::White());
    backdrop->sprite = blue;
    backdrop->SetEnabled(false);
    EXPECT_TRUE(Near(Shot("red")->At(50, 50), 255, 0, 0));

    red->SetEnabled(false);
    backdrop->SetEnabled(true);
    auto covered = Shot("covered");
    EXPECT_EQ(covered->Share([](Rgba c) { return Near(c, 0, 0, 255); }), 1.0);

    backdrop->transform()->SetLocalPosition({0.5f, 0, 0});  // the left half is uncovered
    auto half = Shot("half");
    EXPECT_TRUE(IsBlack(half->At(25, 50)));
    EXPECT_TRUE(Near(half->At(75, 50), 0, 0, 255));
}

TEST_F(RenderTest, ScreenshotFollowsTheEngineScreenSize) {
    SdlPlatform& platform = Offscreen(64, 32);
    EXPECT_STREQ(platform.Name(), "sdl-offscreen");
    Screen::Set(40, 80);
    auto shot = Shot();
    EXPECT_EQ(shot->width(), 40);
    EXPECT_EQ(shot->height(), 80);
    // A folder that cannot be made (a file is in the way): false, not a crash.
    std::ofstream(dir_ / "blocker") << "x";
    EXPECT_FALSE(platform.WriteScreenshot((dir_ / "blocker" / "x.png").string()));
    EXPECT_FALSE(platform.WriteScreenshot(""));
}

}  // namespace
}  // namespace eng::testing
