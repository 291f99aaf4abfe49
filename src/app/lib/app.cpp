// Engine set-up from the command line, then the demo or an automation script on the headless
// frame loop.
#include "app/lib/app.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>

#include "ads/qvr_type.h"
#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "app/lib/asset_paths.h"
#include "app/lib/demo_scene.h"
#include "automation/game_hooks.h"
#include "automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "flow/pre_load_scene_manager.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"

namespace app {

namespace {
// Frames of exactly 1/60 s of real time, in every mode.
constexpr double kFrameSeconds = 1.0 / 60.0;

/// Everything that does not depend on the mode. Returns false (after telling `err`) when the
/// game cannot start.
bool SetUpEngine(const Options& options, const std::string& executablePath, std::ostream& err,
                 uint64_t& seed) {
    namespace fs = std::filesystem;
    eng::Debug::SetEnabled(true);
    eng::Debug::SetEcho(options.log);
    seed = options.seed ? *options.seed : eng::Random::InitFromClock();
    if (options.seed) eng::Random::InitState(seed);

    auto assets = FindAssetsFolder(executablePath);
    if (!assets) {
        err << "fruitstack: cannot find the assets folder (looked beside " << executablePath
            << " and in the source tree)\n";
        return false;
    }
    eng::Resources::SetRoots(
        *assets, options.assetsOverlay.empty() ? fs::path() : fs::path(options.assetsOverlay));
    fs::path dataDir =
        options.dataDir.empty() ? eng::Prefs::DefaultFolder() : fs::path(options.dataDir);
    eng::Prefs::Open(dataDir);
    return true;
}

/// The advertising layer: its templates, the start-up hook that creates it after the first
/// scene, the channel from the command line and the stand-in for the native SDK.
void SetUpGame(const Options& options, uint64_t seed) {
    // A fresh engine means fresh game statics, even when Run is called again in one process.
    ResetGameStatics();
    RegisterGameScenes();  // with the ad layer's templates and its start-up hook
    PreLoadScenManager::keepDebugLog = options.log;
    game_scenes::playTest = options.playTest;
    QVRAdManager::QVRVelkAdManager::channelOverride =
        options.channel.empty() ? std::nullopt : QVRType::ParseChannel(options.channel);
    InstallSdkStandIn(ParseSdkMode(options.sdk).value_or(SdkMode::None), options.sdkFail, seed);
}

int RunScript(const Options& options, eng::HeadlessRunner& runner, uint64_t seed, std::ostream& out,
              std::ostream& err) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            err << "fruitstack: cannot read the script '" << options.script << "'\n";
            return 2;
        }
        in = &file;
    }
    // The scene's own lines must not mix with the replies on standard output.
    SetUpGame(options, seed);
    automation::Hooks hooks = automation::GameHooks();
    if (SdkStandInRecords()) hooks.takeSdkCalls = TakeSdkCalls;
    runner.Boot(game_scenes::kFirstScene);
    automation::ScriptRunner script(runner, hooks);
    script.Run(*in, out);
    return 0;
}

int RunDemo(const Options& options, eng::HeadlessRunner& runner, uint64_t seed, std::ostream& out) {
    if (!options.headless) {
        // The desktop window arrives with the presentation layer; until then the headless
        // platform runs and says so.
        out << "fruitstack: no window backend in this build yet; running headless\n";
    }
    RegisterDemoScene(out);
    runner.Boot(kDemoSceneName);
    int frames = options.frames >= 0 ? options.frames : DemoLengthFrames(kFrameSeconds);
    for (int i = 0; i < frames && !DemoFinished(); ++i) runner.Frames(1);
    out << "demo: ran " << eng::Time::frameCount() << " frames ("
        << eng::Time::realtimeSinceStartup() << " s), seed " << seed << "\n";
    return 0;
}
}  // namespace

int Run(const Options& options, const std::string& executablePath, std::ostream& out,
        std::ostream& err) {
    eng::HeadlessRunner runner(options.screenWidth, options.screenHeight, kFrameSeconds);
    uint64_t seed = 0;
    if (!SetUpEngine(options, executablePath, err, seed)) return 1;
    int code = options.script.empty() ? RunDemo(options, runner, seed, out)
                                      : RunScript(options, runner, seed, out, err);
    eng::Prefs::Save();
    eng::Prefs::Close();
    return code;
}

}  // namespace app
