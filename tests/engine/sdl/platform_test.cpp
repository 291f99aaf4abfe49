// The platform's window on SDL's dummy video driver, the safe area, and the device services.
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/sdl/sdl_device.h"
#include "engine/sdl/sdl_test_util.h"

namespace eng::testing {
namespace {

using PlatformTest = SdlTest;

// A plain TEST, since parsing needs no platform. The numbers are left, top, right and bottom; a
// wrong count, a sign, a letter, a space or an empty field refuses the whole text, with no partial
// result.
TEST(SafeAreaInsetsParse, AcceptsFourNonNegativeIntegers) {
    struct Case {
        const char* text;
        std::optional<SafeAreaInsets> expected;
    };
    const Case cases[] = {
        {"10,20,30,40", SafeAreaInsets{10, 20, 30, 40}},
        {"0,88,0,34", SafeAreaInsets{0, 88, 0, 34}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {" 1,2,3,4", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSafeAreaInsets(c.text), c.expected) << c.text;
}

TEST_F(PlatformTest, SimulatedNotchSetsTheSafeArea) {
    SdlPlatformOptions options;
    options.safeArea = SafeAreaInsets{5, 30, 15, 10};
    Offscreen(200, 400, options);
    // x = 5 and width = 200 − 5 − 15 = 180; engine y runs upwards, so y is the bottom inset, 10,
    // and height = 400 − 30 − 10 = 360.
    EXPECT_EQ(Screen::safeArea(), Rect(5, 10, 180, 360));
    // Clearing the insets takes effect without a frame and gives back the full screen.
    platform_->SetSafeAreaInsets(std::nullopt);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 200, 400));
}

TEST_F(PlatformTest, WindowSetsTheScreenToItsDrawableSizeAndScreenshotsIt) {
    SdlPlatformOptions options;
    options.audio = false;
    platform_ = std::make_unique<SdlPlatform>(options);
    // The runtime gets a plain pointer; platform_ keeps the ownership.
    runtime_.SetPlatform(platform_.get());
    ASSERT_TRUE(platform_->windowed()) << "the dummy video driver opens windows";
    EXPECT_STREQ(platform_->Name(), "sdl");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    // Portrait 9:16, shrunk to fit the dummy display if it is smaller.
    EXPECT_NEAR(float(Screen::width()) / float(Screen::height()), 540.0f / 960.0f, 0.01f);
    runtime_.Step(1.0 / 60.0);
    // Read after the first step, so the comparison below covers just the two unchanged steps.
    int presented = platform_->presentedFrames();
    EXPECT_GE(presented, 1);
    runtime_.Step(1.0 / 60.0);
    runtime_.Step(1.0 / 60.0);
    EXPECT_EQ(platform_->presentedFrames(), presented)
        << "a frame like the last is not shown again";
    std::string path = (dir_ / "window.png").string();
    ASSERT_TRUE(platform_->WriteScreenshot(path));
    Picture shot(path);
    EXPECT_EQ(shot.width(), Screen::width());
    EXPECT_EQ(shot.height(), Screen::height());
}

// The window loop draws after its steps; a step that ends in a scene load leaves a scene that
// has not been laid out or started (its canvases unscaled): that must never reach the window.
TEST_F(PlatformTest, ASceneLoadedAfterTheRenderPointIsNotPresentedUntilItHasRunAFrame) {
    SdlPlatformOptions options;
    options.audio = false;
    platform_ = std::make_unique<SdlPlatform>(options);
    runtime_.SetPlatform(platform_.get());
    // Steps no longer present by themselves; DrawAndPresent in the lambda below does, in the order
    // of the window loop.
    platform_->SetPresentInRender(false);
    for (const char* name : {"First", "Second"})
        SceneManager::Register(name, [this] { MakeCanvas(); });
    // Builds the scene at once, so the first frame already runs it; LoadScene further down waits
    // for the end of a step.
    SceneManager::LoadSceneNow("First");
    auto frame = [&] {
        runtime_.Step(1.0 / 60.0);
        platform_->DrawAndPresent();
    };
    frame();
    const int shown = platform_->presentedFrames();
    EXPECT_GE(shown, 1);

    SceneManager::LoadScene("Second");
    // Both scenes are a bare canvas, so without this the frame could be skipped as unchanged and
    // the count would hold for the wrong reason.
    platform_->RedrawWhole();  // a frame that would be presented, were it allowed
    frame();                   // "Second" is built at the end of this step
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(platform_->presentedFrames(), shown);
    EXPECT_FALSE(platform_->lastTiming().presented);

    frame();
    EXPECT_EQ(platform_->presentedFrames(), shown + 1) << "shown once it has run a frame";
}

TEST_F(PlatformTest, UrlOpenerRefusesWhatIsNotWebOrMail) {
    Offscreen(100, 100);
    // Stops here if another opener is installed, as the refusals below would then prove nothing
    // about this one.
    ASSERT_NE(dynamic_cast<SdlUrlOpener*>(&Device::urlOpener()), nullptr);
    // The last one has a web scheme but holds a space, so the scheme alone is not enough.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "http://a b"})
        EXPECT_FALSE(Device::urlOpener().Open(url)) << url;
    // Destroying the platform must take its opener out of Device, which would otherwise refer to a
    // dead object.
    platform_.reset();
    EXPECT_NE(Device::recordingUrlOpener(), nullptr) << "the default opener is back";
}

// With deviceServices off, the headless defaults stay in place: the recording opener and English.
// Drawing and screenshots still work.
TEST_F(PlatformTest, ScreenshotOnlyPlatformLeavesTheDeviceAlone) {
    SdlPlatformOptions options;
    options.deviceServices = false;
    Offscreen(100, 100, options);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Headless);
    EXPECT_NE(Device::recordingUrlOpener(), nullptr);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
    EXPECT_TRUE(platform_->WriteScreenshot((dir_ / "shot.png").string()));
}

TEST_F(PlatformTest, SystemLanguageComesFromThePreferredLocale) {
    const char* saved = std::getenv("LANGUAGE");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string old = saved ? saved : "";
    setenv("LANGUAGE", "vi_VN", 1);
    EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Vietnamese);
    // Created after the variable is set, so that the new platform hands the detected language to
    // Device.
    Offscreen(100, 100);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Vietnamese);
    // Unset and empty are different states, so each is restored as it was. The checks above are
    // EXPECTs, which let a failing test still reach this cleanup and spare later tests the changed
    // locale.
    if (saved)
        setenv("LANGUAGE", old.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace eng::testing
