// The game's box in a window of any shape: its size and place, window points mapped into it,
// and a window on SDL's dummy driver that draws bars beside the box and takes input through it.
#include <vector>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/sdl/sdl_test_util.h"

namespace eng::testing {
namespace {

// Checks how a window is divided into the game's box and black bars, first as plain arithmetic and
// then in real windows on the dummy driver. FitGameBox picks the box from the window size and two
// aspect limits, PointInBox and ClampToBox turn window points into box points, and the window
// tests compare the platform's box, its drawn pixels and the input it delivers with the same
// numbers. Window and box points count y downwards, while the engine's input counts it upwards.
// Queued events reach the input only when the runtime steps.
constexpr float kWidest = 9.0f / 16.0f;
// Aspects are width over height, so the tallest shape has the smaller number: about 0.43 against
// 0.56.
constexpr float kTallest = 9.0f / 21.0f;

struct BoxCase {
    const char* name;
    int width, height;
    // A limit of 0 means no limit on that side.
    float tallest, widest;
    GameBox want;
};

TEST(FitGameBox, KeepsTheScreenBetweenItsAspects) {
    // Sizes round to the nearest pixel and an odd spare pixel goes to the far bar: 1000 - 394
    // leaves 303 and 303, 1000 - 933 leaves 33 and 34. The one-pixel-high window would get a width
    // of 0.56, which becomes 1. A window with no width keeps its own size as the box.
    const BoxCase cases[] = {
        {"exactly the widest", 540, 960, kTallest, kWidest, {0, 0, 540, 960}},
        {"in range", 450, 900, kTallest, kWidest, {0, 0, 450, 900}},
        // 700 × 9/16 = 393.75: bars of 303 and 303 pixels.
        {"wide", 1000, 700, kTallest, kWidest, {303, 0, 394, 700}},
        {"square", 700, 700, kTallest, kWidest, {153, 0, 394, 700}},
        // 400 × 21/9 = 933.3: bars of 33 and 34 pixels.
        {"tall", 400, 1000, kTallest, kWidest, {0, 33, 400, 933}},
        {"no limits", 1000, 300, 0, 0, {0, 0, 1000, 300}},
        {"only a widest", 100, 1000, 0, kWidest, {0, 0, 100, 1000}},
        {"a sliver stays a pixel", 1000, 1, kTallest, kWidest, {499, 0, 1, 1}},
        {"an empty window", 0, 500, kTallest, kWidest, {0, 0, 0, 500}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitGameBox(c.width, c.height, c.tallest, c.widest), c.want);
    }
}

// The box's origin is subtracted from the point. The near edges belong to the box and the far ones
// do not: x runs from 303 up to but not including 303 + 394 = 697.
TEST(PointInBox, TakesPointsInTheBoxAndNothingOnTheBars) {
    const GameBox box{303, 0, 394, 700};  // a 1000 × 700 window
    EXPECT_EQ(PointInBox(box, {303, 0}), Vec2(0, 0));
    EXPECT_EQ(PointInBox(box, {500.5f, 350}), Vec2(197.5f, 350));
    EXPECT_EQ(PointInBox(box, {696.5f, 699}), Vec2(393.5f, 699));
    EXPECT_FALSE(PointInBox(box, {302.9f, 350})) << "left bar";
    EXPECT_FALSE(PointInBox(box, {697, 350})) << "right bar: the box ends before x = 697";
    EXPECT_FALSE(PointInBox(box, {500, -1})) << "above the window";
    const GameBox tall{0, 33, 400, 933};
    EXPECT_FALSE(PointInBox(tall, {200, 20})) << "top bar";
    EXPECT_FALSE(PointInBox(tall, {200, 966})) << "bottom bar";
    // The last row inside: the box ends at 33 + 933 = 966, and 965 - 33 = 932.
    EXPECT_EQ(PointInBox(tall, {200, 965}), Vec2(200, 932));
}

// The far edge clamps to the last pixel, size minus one, so the result is still a point inside the
// box: 900 becomes 393, not 394.
TEST(ClampToBox, MovesPointsBesideTheBoxOntoItsEdge) {
    const GameBox box{303, 0, 394, 700};
    EXPECT_EQ(ClampToBox(box, {500, 350}), Vec2(197, 350));
    EXPECT_EQ(ClampToBox(box, {100, 350}), Vec2(0, 350));
    EXPECT_EQ(ClampToBox(box, {900, 800}), Vec2(393, 699));
}

// A window of the dummy driver with the game's aspect limits, drawing a green background.
struct WindowShape {
    const char* name;
    int width, height;
    GameBox box;
};

// GoogleTest finds this by argument lookup and prints the shape's name in place of its raw bytes,
// so it has to stay in the namespace of WindowShape.
void PrintTo(const WindowShape& s, std::ostream* os) {
    *os << s.name;
}

class WindowBoxTest : public SdlTest, public ::testing::WithParamInterface<WindowShape> {
  protected:
    SdlPlatform& Window(int w, int h) {
        SdlPlatformOptions o;
        o.windowWidth = w;
        o.windowHeight = h;
        o.audio = false;
        o.deviceServices = false;
        o.softwareRenderer = true;
        o.vsync = false;
        o.widestAspect = kWidest;
        o.tallestAspect = kTallest;
        platform_ = std::make_unique<SdlPlatform>(o);
        runtime_.SetPlatform(platform_.get());
        // The scene is just a camera with a green background, so a box pixel cannot be mistaken
        // for a black bar.
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetLocalPosition({0, 0, -10});
        go->AddComponent<Camera>()->backgroundColor = Color(0, 1, 0, 1);
        return *platform_;
    }
    // Tries window ids from 1 to 255 and returns the first that exists, which is enough while a
    // test has one window open. Null means none was found.
    static SDL_Window* TheWindow() {
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    // Queues a left button press or release, depending on the type, at a window point. The caller
    // has to step the runtime before looking at the input.
    void Click(int x, int y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// The shot shows the box green and every bar black.
    void ExpectBoxAndBars(const Picture& shot, const GameBox& box, int w, int h) {
        ASSERT_TRUE(shot.ok());
        ASSERT_EQ(shot.width(), w);
        ASSERT_EQ(shot.height(), h);
        auto green = [](Rgba c) { return Near(c, 0, 255, 0); };
        EXPECT_EQ(shot.Share(box.x, box.y, box.x + box.width, box.y + box.height, green), 1.0);
        auto black = [](Rgba c) { return IsBlack(c); };
        // A box that starts at 0 has no bars on that axis, so there is nothing to measure.
        if (box.x > 0) {
            EXPECT_EQ(shot.Share(0, 0, box.x, h, black), 1.0) << "left bar";
            EXPECT_EQ(shot.Share(box.x + box.width, 0, w, h, black), 1.0) << "right bar";
        }
        if (box.y > 0) {
            EXPECT_EQ(shot.Share(0, 0, w, box.y, black), 1.0) << "top bar";
            EXPECT_EQ(shot.Share(0, box.y + box.height, w, h, black), 1.0) << "bottom bar";
        }
    }
};

TEST_P(WindowBoxTest, DrawsInTheBoxAndTakesInputThroughIt) {
    const WindowShape& s = GetParam();
    SdlPlatform& platform = Window(s.width, s.height);
    ASSERT_TRUE(platform.windowed()) << "the dummy driver opens windows";
    ASSERT_EQ(platform.gameBox(), s.box);
    EXPECT_EQ(Screen::width(), s.box.width) << "the game's screen is the box";
    EXPECT_EQ(Screen::height(), s.box.height);
    ExpectBoxAndBars(*Shot("first"), s.box, s.width, s.height);
    // Drawn again in part (nothing changed) and then whole: the bars stay.
    ExpectBoxAndBars(*Shot("again"), s.box, s.width, s.height);
    platform.RedrawWhole();
    ExpectBoxAndBars(*Shot("whole"), s.box, s.width, s.height);

    // A press on a bar is nothing; a press in the box lands at its point of the game's
    // screen (engine y upwards); a release beside the box ends that press at the box's edge.
    if (s.box.x > 0 || s.box.y > 0) {
        // One pixel outside the box: (163, 5) in the wide window and (5, 29) in the tall one. The
        // window without bars skips this part.
        Click(s.box.x > 0 ? s.box.x - 1 : 5, s.box.y > 0 ? s.box.y - 1 : 5, SDL_MOUSEBUTTONDOWN);
        runtime_.Step(1.0 / 60.0);
        EXPECT_FALSE(Input::pointer().down) << "a press on a bar";
        EXPECT_EQ(Input::touchCount(), 0);
        Click(s.box.x > 0 ? s.box.x - 1 : 5, s.box.y > 0 ? s.box.y - 1 : 5, SDL_MOUSEBUTTONUP);
        runtime_.Step(1.0 / 60.0);
        EXPECT_FALSE(Input::pointer().up) << "a release of a press that was not taken";
    }
    Click(s.box.x + 10, s.box.y + 20, SDL_MOUSEBUTTONDOWN);
    runtime_.Step(1.0 / 60.0);
    EXPECT_TRUE(Input::pointer().down);
    // In the wide window the press at (174, 20) is (10, 20) in the box, and y turns into 270 - 20
    // = 250.
    EXPECT_EQ(Input::pointer().position, Vec2(10, float(s.box.height - 20)));
    // This point is outside the window as well. It is clamped to the box's last pixel, (151, 269)
    // in the wide window, which is y = 1 for the engine.
    Click(s.width + 50, s.height + 50, SDL_MOUSEBUTTONUP);
    runtime_.Step(1.0 / 60.0);
    EXPECT_TRUE(Input::pointer().up);
    // The box's last column and its bottom row (engine y = height − window y).
    EXPECT_EQ(Input::pointer().position, Vec2(float(s.box.width - 1), 1));
    EXPECT_EQ(Input::touchCount(), 0);
}

// One shape for each kind of bars: 270 × 9/16 = 151.875 gives 152 wide with 164 on each side, 180
// × 21/9 = 420 leaves 30 above and below, and 180x320 is exactly 9:16 and has none. The names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowBoxTest,
    ::testing::Values(WindowShape{"Wide480x270", 480, 270, {164, 0, 152, 270}},
                      WindowShape{"Tall180x480", 180, 480, {0, 30, 180, 420}},
                      WindowShape{"InRange180x320", 180, 320, {0, 0, 180, 320}}),
    [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

// A TEST_F on this fixture has no parameter, so GetParam() must not be called here; the window
// size is given directly.
TEST_F(WindowBoxTest, AWheelTurnMapsThroughTheBoxAndIsNothingOnABar) {
    SdlPlatform& platform = Window(480, 270);
    ASSERT_EQ(platform.gameBox(), (GameBox{164, 0, 152, 270}));
    auto turn = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -1;
        e.wheel.preciseY = -1;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    turn(100, 50);  // the left bar
    runtime_.Step(1.0 / 60.0);
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    turn(174, 50);
    runtime_.Step(1.0 / 60.0);
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -1));
    EXPECT_EQ(Input::pointer().wheelPosition, Vec2(10, 220)) << "engine y = 270 - 50";
}

TEST_F(WindowBoxTest, AResizedWindowGetsANewBoxAndFreshBars) {
    SdlPlatform& platform = Window(180, 320);
    ASSERT_TRUE(platform.windowed());
    ExpectBoxAndBars(*Shot("phone"), {0, 0, 180, 320}, 180, 320);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    // Wider than the box allows, then taller, then back: each frame is the new shape's.
    struct Step {
        int w, h;
        GameBox box;
    };
    // The first shape comes back after the tall one, so bars left over from either layout would
    // show up as wrong pixels in the next shot.
    for (const Step& step : std::vector<Step>{{480, 270, {164, 0, 152, 270}},
                                              {180, 480, {0, 30, 180, 420}},
                                              {480, 270, {164, 0, 152, 270}},
                                              {180, 320, {0, 0, 180, 320}}}) {
        SCOPED_TRACE(std::to_string(step.w) + "x" + std::to_string(step.h));
        SDL_SetWindowSize(window, step.w, step.h);
        auto shot = Shot("resized");
        EXPECT_EQ(platform.gameBox(), step.box);
        EXPECT_EQ(Screen::width(), step.box.width);
        EXPECT_EQ(Screen::height(), step.box.height);
        ExpectBoxAndBars(*shot, step.box, step.w, step.h);
    }
}

}  // namespace
}  // namespace eng::testing
