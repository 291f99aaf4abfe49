// SDL events reaching the engine's input: the mouse and the first finger as the pointer, the
// touch count, the wheel, keys and the quit request.
#include "engine/core/input.h"
#include "engine/device/application.h"
#include "engine/sdl/sdl_test_util.h"

namespace eng::testing {
namespace {

// Each helper queues one synthetic SDL event, and Frame() then steps the runtime, which takes in
// whatever is queued and updates the static Input state that the tests read. Nothing pushed is
// visible before the next Frame(), and several events pushed before one Frame() are seen together
// as a single frame.
class InputTest : public SdlTest {
  protected:
    // A 200 × 400 offscreen target: window points are pixels, engine y = 400 − window y.
    void SetUp() override {
        SdlTest::SetUp();
        Offscreen(200, 400);
    }
    // SDL_Event is a union, so the branch fills the member that belongs to the type: pass only
    // motion or button types here. The default `which` of 0 stands for a real mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and
        // a negative value is an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Finger coordinates are fractions of the window from its top left corner, not pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Wheel(int x, int y, float notchesY, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        // The cast truncates, so half a notch becomes 0 here and only preciseY carries it.
        e.wheel.y = int(notchesY);
        e.wheel.preciseY = notchesY;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Frame() { runtime_.Step(1.0 / 60.0); }
};

TEST_F(InputTest, MouseButtonIsAPressAndReleaseAtTheEnginePoint) {
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 50);
    Frame();
    EXPECT_TRUE(Input::pointer().down);
    EXPECT_EQ(Input::pointer().position, Vec2(30, 350));
    EXPECT_EQ(Input::touchCount(), 1);

    Mouse(SDL_MOUSEMOTION, 40, 60);
    Frame();
    EXPECT_TRUE(Input::pointer().held);
    EXPECT_TRUE(Input::pointer().moved);
    EXPECT_EQ(Input::pointer().position, Vec2(40, 340));

    Mouse(SDL_MOUSEBUTTONUP, 40, 60);
    // The release and the drop of the count to 0 are seen in the same frame.
    Frame();
    EXPECT_TRUE(Input::pointer().up);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AWheelTurnIsNotchesAtTheEnginePointAndLeavesThePointer) {
    Mouse(SDL_MOUSEMOTION, 40, 60);
    Frame();
    Wheel(30, 50, -1);  // towards the user
    Wheel(30, 50, -0.5f);
    Frame();
    // Both turns fall in one frame and add up: -1 + -0.5 = -1.5.
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -1.5f));
    EXPECT_EQ(Input::pointer().wheelPosition, Vec2(30, 350));
    EXPECT_EQ(Input::pointer().position, Vec2(40, 340));
    EXPECT_FALSE(Input::pointer().moved);
    // With no new wheel event the delta falls back to zero instead of keeping its last value.
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    Wheel(30, 50, 2, SDL_TOUCH_MOUSEID);  // made from a touch
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 50, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(Input::pointer().down);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstFingerIsThePointerAndEveryFingerCounts) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::pointer().down);
    // x = 0.25 × 200 = 50; y = 400 − 0.5 × 400 = 200.
    EXPECT_EQ(Input::pointer().position, Vec2(50, 200));
    EXPECT_EQ(Input::touchCount(), 1);

    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);  // the second finger does not move the pointer
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    // The press flag lasts one frame, and the second finger's landing does not raise it again.
    EXPECT_FALSE(Input::pointer().down);
    EXPECT_EQ(Input::pointer().position, Vec2(50, 200));

    // Move and lift arrive in one frame: the release must still report the final point, (0.5 ×
    // 200, 400 − 0.25 × 400) = (100, 300).
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Frame();
    EXPECT_TRUE(Input::pointer().up);
    EXPECT_EQ(Input::pointer().position, Vec2(100, 300));
    EXPECT_EQ(Input::touchCount(), 1);

    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::pointer().up) << "the second finger was never the pointer";
}

TEST_F(InputTest, EscapeAndBackspaceAreKeyPresses) {
    Key(SDLK_ESCAPE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_a);
    Frame();
    // The qualifier is needed: inside the fixture, plain Key names the helper method.
    EXPECT_TRUE(Input::GetKeyDown(eng::Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(eng::Key::Backspace));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(eng::Key::Escape));
}

TEST_F(InputTest, QuitEventAndApplicationQuitEndTheLoop) {
    EXPECT_FALSE(platform_->QuitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The SDL event counts only once a frame has taken it from the queue, while
    // Application::Quit() below takes effect at once.
    Frame();
    EXPECT_TRUE(platform_->QuitRequested());

    Offscreen(200, 400);  // a fresh platform
    EXPECT_FALSE(platform_->QuitRequested());
    Application::Quit();
    EXPECT_TRUE(platform_->QuitRequested());
}

}  // namespace
}  // namespace eng::testing
