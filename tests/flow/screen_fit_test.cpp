// Screen fitting on the headless engine: the camera's size, the background's scale and the
// canvas scaler's match value for phone, tall-phone and tablet screens, and missing wiring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "flow/background_fit_all.h"
#include "flow/camera_fit_width.h"
#include "flow/tb_canvas_scaler.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height;      // pixels
    float cameraSize;       // world units
    float backgroundScale;  // uniform
    float match;            // 0 width, 1 height
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

/// Logging captured for the length of a test.
class LogCapture {
  public:
    LogCapture() {
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        eng::Debug::TakeCaptured();
    }
    ~LogCapture() {
        eng::Debug::TakeCaptured();
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured()) out.push_back(l.text);
        return out;
    }
};

/// The pieces a scene would carry: the main camera fitted by CameraFitWidth, a background
/// rendered by it, and a UI canvas with TBCanvasScaler.
struct FittedScene {
    eng::Camera* camera = nullptr;
    eng::GameObject* background = nullptr;
    eng::CanvasScaler* scaler = nullptr;
    eng::Canvas* canvas = nullptr;

    FittedScene() {
        eng::BuildScope scope;
        auto* camGo = eng::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetLocalPosition({0, 0, -10});
        camera = camGo->AddComponent<eng::Camera>();
        camGo->AddComponent<CameraFitWidth>();

        background = eng::GameObject::Create("Background");
        background->transform()->SetLocalScale({3, 3, 3});  // reset to 1 by the fit
        background->AddComponent<BackgroundFitAll>()->cameraBG = camera;

        auto* canvasGo = eng::GameObject::CreateUI("Canvas");
        canvas = canvasGo->AddComponent<eng::Canvas>();
        scaler = canvasGo->AddComponent<eng::CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;  // neither: the fit must decide
        canvasGo->AddComponent<TBCanvasScaler>();
    }
};

class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFitTest, FitsCameraBackgroundAndCanvas) {
    const ScreenCase& c = GetParam();
    eng::HeadlessRunner runner(c.width, c.height);
    LogCapture log;
    FittedScene scene;
    // The camera is fitted as soon as the scene is built, before the first frame.
    EXPECT_NEAR(scene.camera->orthographicSize, c.cameraSize, 0.01f);
    runner.Frames(1);

    EXPECT_NEAR(scene.camera->orthographicSize, c.cameraSize, 0.01f);
    const eng::Vec3 s = scene.background->transform()->localScale();
    EXPECT_NEAR(s.x, c.backgroundScale, 0.001f);
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.x, s.z);
    EXPECT_FLOAT_EQ(scene.scaler->matchWidthOrHeight, c.match);
    // The visible world width is the design one (11.04 × 2 × 0.5625) on every screen not wider
    // than the design aspect.
    if (c.match == 0) {
        EXPECT_NEAR(scene.camera->ViewRect().width, 12.42f, 0.01f);
    }

    const auto lines = LogCapture::Texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("cameraBG.aspect"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("targetAspect 0.5625"), std::string::npos) << lines[0];
    const bool logsScale = lines.size() > 1 && lines[1].find("scale") != std::string::npos;
    EXPECT_EQ(logsScale, c.backgroundScale > 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    ::testing::Values(ScreenCase{"Phone1080x1920", 1080, 1920, 11.04f, 1.0f, 0},
                      ScreenCase{"TallPhone1080x2340", 1080, 2340, 13.455f, 1.0f, 0},
                      ScreenCase{"Tablet1536x2048", 1536, 2048, 8.28f, 0.75f / 0.5625f + 0.05f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFitOverrides, EditorValuesReplaceTheDefaults) {
    eng::HeadlessRunner runner(1080, 1920);
    eng::Camera* cam = nullptr;
    eng::GameObject* bg = nullptr;
    {
        eng::BuildScope scope;
        auto* camGo = eng::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<eng::Camera>();
        auto* fit = camGo->AddComponent<CameraFitWidth>();
        fit->initialSize = 8;
        fit->targetAspect = 0.75f;
        bg = eng::GameObject::Create("Background");
        auto* bgFit = bg->AddComponent<BackgroundFitAll>();
        bgFit->cameraBG = cam;
        bgFit->targetAspect = 0.5f;  // a 9:16 screen is wider than this
    }
    runner.Frames(1);
    EXPECT_NEAR(cam->orthographicSize, 8 * 0.75f / 0.5625f, 1e-4f);
    EXPECT_NEAR(bg->transform()->localScale().x, 0.5625f / 0.5f + 0.05f, 1e-5f);
}

TEST(ScreenFitMissingWiring, LogsAndLeavesThingsAsTheyAre) {
    eng::HeadlessRunner runner(1536, 2048);
    LogCapture log;
    eng::GameObject* bg = nullptr;
    {
        eng::BuildScope scope;
        eng::GameObject::Create("Fitter")->AddComponent<CameraFitWidth>();  // no camera at all
        bg = eng::GameObject::Create("Background");
        bg->transform()->SetLocalScale({2, 2, 2});
        bg->AddComponent<BackgroundFitAll>();                                 // no cameraBG
        eng::GameObject::CreateUI("Canvas")->AddComponent<TBCanvasScaler>();  // no scaler
    }
    runner.Frames(2);
    EXPECT_EQ(bg->transform()->localScale(), eng::Vec3::One());
    // Only the fitting components' own lines (the engine warns of the missing camera too).
    std::vector<std::string> lines;
    for (auto& l : LogCapture::Texts())
        if (l.find("Fit") != std::string::npos || l.find("TBCanvasScaler") != std::string::npos)
            lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("CameraFitWidth: no main camera"), std::string::npos);
    EXPECT_NE(lines[1].find("BackgroundFitAll: no cameraBG"), std::string::npos);
    EXPECT_NE(lines[2].find("no CanvasScaler"), std::string::npos);
}

}  // namespace
