// The window runner: fixed steps from real time, the timed screenshot mode, a paced run and the
// automation screenshot hook, on SDL's dummy drivers.
#ifdef FRUITSTACK_HAVE_SDL

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/lib/window_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"

namespace fs = std::filesystem;

namespace {

// Drives the window loop, its fixed step clock and the screenshot hook, and checks what they
// count, write and report. The fixture puts this component on an object in the scene, and it adds
// to the fixture's updates_ through a pointer, so that number tells how many game steps have run.
// Tests build a platform with Make, pass it to RunWindowLoop together with runtime_, then compare
// the counter, the files and the stats with the requested time.
struct UpdateCounter : eng::Component {
    int* updates;
    explicit UpdateCounter(int* u) : updates(u) {}
    void Update() override { ++*updates; }
};

class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads these variables when its subsystems start, so they have to be set before Make
        // builds the platform. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("fruitstack-window-loop-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        eng::GameObject::Create("counter")->AddComponent<UpdateCounter>(&updates_);
    }
    void TearDown() override {
        platform_.reset();
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The fixture keeps ownership. A second call replaces the platform and leaves earlier
    // references dangling.
    eng::SdlPlatform& Make(bool window) {
        eng::Screen::Set(90, 160);
        eng::SdlPlatformOptions o;
        o.window = window;
        o.audio = false;
        o.vsync = false;
        platform_ = std::make_unique<eng::SdlPlatform>(o);
        return *platform_;
    }

    // Built with the fixture, so it already exists when SetUp creates the counter object.
    eng::Runtime runtime_;
    std::unique_ptr<eng::SdlPlatform> platform_;
    fs::path dir_;
    int updates_ = 0;
};

TEST(FixedStepClock, TurnsRealTimeIntoWholeCappedSteps) {
    const double step = 1.0 / 60.0;
    struct Case {
        const char* name;
        std::vector<double> advances;  // real seconds
        std::vector<int> steps;        // expected after each
        double pendingSteps;           // left over at the end, in steps
    };
    // With a cap of 4 steps, a stall of 1.0 s would be 60 steps but yields 4. The other 56 are
    // dropped, so the next single step yields 1 and not another 4. An advance of 2.5 steps yields
    // 2 and keeps half a step pending.
    const Case cases[] = {
        {"one frame", {step}, {1}, 0},
        {"two halves", {step / 2, step / 2}, {0, 1}, 0},
        {"two and a half", {2.5 * step}, {2}, 0.5},
        {"a stall is capped and forgotten", {1.0, step}, {4, 1}, 0},
        {"negative and non-finite times are ignored", {-1.0, NAN, INFINITY}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        app::FixedStepClock clock(step, 4);
        for (size_t i = 0; i < c.advances.size(); ++i)
            EXPECT_EQ(clock.Advance(c.advances[i]), c.steps[i]) << c.name << " #" << i;
        // pending() is in seconds while the table counts steps, hence the factor. The tolerance
        // absorbs floating point rounding.
        EXPECT_NEAR(clock.pending(), c.pendingSteps * step, 1e-9) << c.name;
    }
}

TEST_F(WindowLoopTest, ScreenshotModeRunsThatMuchGameTimeThenWritesTheFrame) {
    eng::SdlPlatform& platform = Make(false);
    app::WindowLoopOptions o;
    o.screenshotPath = (dir_ / "after.png").string();
    o.screenshotAfterSeconds = 0.5;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunWindowLoop(runtime_, platform, o, out, err), 0) << err.str();
    // 0.5 s at 60 steps per second makes 30 updates.
    EXPECT_EQ(updates_, 30);
    EXPECT_TRUE(fs::is_regular_file(o.screenshotPath));

    // A regular file stands where the path needs a folder, so the write fails whatever the user's
    // permissions are.
    std::ofstream(dir_ / "blocker") << "x";
    o.screenshotPath = (dir_ / "blocker" / "x.png").string();
    EXPECT_EQ(app::RunWindowLoop(runtime_, platform, o, out, err), 1);
    EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos);
}

TEST_F(WindowLoopTest, PacedRunStepsInFixedFramesAndReportsItsStats) {
    eng::SdlPlatform& platform = Make(true);
    ASSERT_TRUE(platform.windowed());
    app::WindowLoopOptions o;
    o.runSeconds = 0.1;
    o.frameStats = true;
    std::ostringstream out, err;
    app::FrameStats stats;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(app::RunWindowLoop(runtime_, platform, o, out, err, &stats), 0);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(updates_, 6) << "0.1 s of 1/60 s frames";
    // There is no upper bound, so a busy machine that takes longer does not fail here.
    EXPECT_GE(seconds, 0.07) << "paced by real time, not run flat out";
    EXPECT_GE(stats.frames, 1);
    // One drawn frame may cover several steps, so there can be fewer frames than the 6 updates.
    EXPECT_LE(stats.frames, 6) << "at most one drawn frame per step";
    // A frame that looks like the last one is not presented again.
    EXPECT_GE(platform.presentedFrames(), 1);
    EXPECT_LE(platform.presentedFrames(), stats.frames);
    EXPECT_GE(stats.firstFrameMs, 0);
    EXPECT_NE(out.str().find("frame-stats: "), std::string::npos);
}

TEST_F(WindowLoopTest, ScreenshotHookWritesOrExplains) {
    // The hook returns an empty string on success and an explanation otherwise. The platform
    // belongs to the fixture and so outlives this local hook.
    auto hook = app::ScreenshotHook(Make(false));
    std::string path = (dir_ / "hook.png").string();
    EXPECT_EQ(hook(path), "");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_NE(hook(""), "");
}

}  // namespace

#endif  // FRUITSTACK_HAVE_SDL
