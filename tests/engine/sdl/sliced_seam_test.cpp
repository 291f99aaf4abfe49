// Nine-sliced images (and the filled bars drawn over them) at odd screen sizes, scales and
// fractional positions: the slices must meet exactly, so no background pixel shows anywhere
// inside the image, on the first frame (drawn from the picture) and on steady frames (drawn
// from scaled copies).
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/sdl/sdl_test_util.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"

namespace eng::testing {
namespace {

struct SeamCase {
    const char* name;
    int screenW, screenH;      // pixels
    Vec2 position, size;       // canvas units of a 1080 × 1920 layout
    float parentScale = 1.0f;  // e.g. a popup caught in its pop-in
    float rotation = 0.0f;     // degrees
    float fill = -1;           // 0..1: a horizontal fill from the left instead of slices
};

class SlicedSeamTest : public SdlTest, public ::testing::WithParamInterface<SeamCase> {
  protected:
    // A bright 48 × 48 picture, a different colour in each of its nine parts (16-pixel
    // borders), so that every slice is drawn from its own texels.
    std::shared_ptr<Sprite> NinePartSprite() {
        return MakeSprite("nine", 48, 48, [](int x, int y) {
            static constexpr Uint32 kParts[9] = {0xFF4040u, 0x40FF40u, 0x4040FFu,
                                                 0xFFFF40u, 0x40FFFFu, 0xFF40FFu,
                                                 0xFFA040u, 0xA0FF40u, 0x40A0FFu};
            return kParts[(y / 16) * 3 + x / 16];
        });
    }
};

bool Background(Rgba c) {
    return c.r < 100 && c.g < 100 && c.b < 100;
}

TEST_P(SlicedSeamTest, NoBackgroundShowsInsideTheImage) {
    const SeamCase& c = GetParam();
    Offscreen(c.screenW, c.screenH);
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasScaler>();  // 1080 × 1920, matching the width
    const float scale = float(c.screenW) / 1080.0f;

    // The parent scales and turns about the image's centre.
    const Vec2 centre = c.position + c.size * 0.5f;
    GameObject* parent = MakeRect("parent", canvas->transform(), centre.x, centre.y, 0, 0);
    parent->transform()->SetLocalScale({c.parentScale, c.parentScale, 1});
    parent->transform()->SetLocalEulerZ(c.rotation);
    GameObject* go =
        MakeRect("sliced", parent->transform(), -c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y);
    auto* image = go->AddComponent<Image>();
    image->sprite = NinePartSprite();
    image->type = Image::Type::Sliced;
    image->sliceBorder = {16, 16, 16, 16};
    const float fill = c.fill >= 0 ? c.fill : 1.0f;
    if (c.fill >= 0) {
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Horizontal;
        image->fillOrigin = Image::OriginLeft;
        image->SetFillAmount(c.fill);
    }

    // The window pixels of the image (of its filled part), shrunk by two pixels as the rounded
    // outer edges may move by one, and tested in the image's own axes when it is turned.
    const float k = scale * c.parentScale;
    const float cx = centre.x * scale, cy = float(c.screenH) - centre.y * scale;
    const float hx = c.size.x * k / 2 - 2, hy = c.size.y * k / 2 - 2;
    const float filledTo = -hx + (2 * hx + 4) * fill - 4;  // local x, window pixels
    const float a = -c.rotation * math::kDeg2Rad;          // window y points down
    auto inside = [&](int x, int y) {
        float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        float lx = dx * std::cos(a) + dy * std::sin(a), ly = -dx * std::sin(a) + dy * std::cos(a);
        return lx > -hx && lx < filledTo && std::fabs(ly) < hy;
    };

    for (const char* frame : {"first", "second", "steady"}) {
        auto shot = Shot(frame);
        ASSERT_TRUE(shot->ok());
        int holes = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < shot->height(); ++y)
            for (int x = 0; x < shot->width(); ++x)
                if (inside(x, y) && Background(shot->At(x, y)) && holes++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(holes, 0) << frame << " frame: the background shows at (" << firstX << ", "
                            << firstY << ")";
        // The image is really there and no bigger: just outside its edges is background.
        if (c.rotation == 0) {
            EXPECT_FALSE(Background(shot->At(int(cx + (filledTo - hx) / 2), int(cy))));
            EXPECT_TRUE(Background(shot->At(int(cx + filledTo + 6), int(cy)))) << frame;
            EXPECT_TRUE(Background(shot->At(int(cx), int(cy - hy - 4)))) << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SlicedSeamTest,
    ::testing::Values(
        // The menu's level label and Play button at a 529 × 942 window.
        SeamCase{"Menu529", 529, 942, {290, 900}, {500, 150}},
        SeamCase{"Menu529Button", 529, 942, {240.5f, 560.25f}, {600, 220}},
        SeamCase{"Odd541", 541, 963, {137.3f, 401.7f}, {533.1f, 160.9f}},
        SeamCase{"Odd541Small", 541, 963, {10.9f, 20.3f}, {51.7f, 47.3f}},
        SeamCase{"Full1080", 1080, 1920, {100.5f, 300.25f}, {700.75f, 180.5f}},
        SeamCase{"QuarterPixels", 607, 1079, {333.25f, 777.75f}, {411.5f, 133.25f}},
        SeamCase{"PopInScale", 529, 942, {200, 700}, {680, 400}, 0.937f},
        SeamCase{"PopInTiny", 541, 963, {300, 500}, {600, 300}, 0.213f},
        SeamCase{"Turned", 541, 963, {300, 800}, {500, 200}, 1.0f, 12.5f},
        // The loading bar's frame: no middle row to stretch, only the two borders.
        SeamCase{"BarFrame", 529, 942, {220.3f, 360.7f}, {640, 32}},
        SeamCase{"BarFill", 529, 942, {224.3f, 364.7f}, {632, 40}, 1.0f, 0.0f, 0.37f},
        SeamCase{"BarFillPopIn", 541, 963, {224.3f, 364.7f}, {632, 40}, 0.81f, 0.0f, 0.73f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
