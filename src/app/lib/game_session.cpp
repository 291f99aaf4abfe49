// Engine and game set-up for one run, shared by script mode and the tests that play the game.
#include "app/lib/game_session.h"

#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "ads/qvr_type.h"
#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "app/lib/asset_paths.h"
#include "app/lib/web_clipboard.h"
#include "app/lib/window_loop.h"
#include "automation/autoplay.h"
#include "automation/game_hooks.h"
#include "core/level_code.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "flow/playtest.h"
#include "flow/pre_load_scene_manager.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"
#include "scenes/game/popups.h"

#ifdef FRUITSTACK_HAVE_SDL
#include "engine/sdl/sdl_clipboard.h"
#endif

namespace app {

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

namespace {
/// The game's scenes and templates, the advertising layer's channel and the stand-in for the
/// native SDK.
void SetUpGame(const Options& options, uint64_t seed) {
    // A fresh engine means fresh game statics, even when a process runs several sessions.
    ResetGameStatics();
    RegisterGameScenes(options.playTest);  // with the ad layer's templates and its start-up hook
    PreLoadScenManager::keepDebugLog = options.log;
    // A share code given at start is played once the loading scene is done.
    if (!options.playCode.empty()) {
        std::string error;
        if (std::optional<LevelFile> level = level_code::Decode(options.playCode, &error))
            playtest::SetStartLevel(std::move(*level), PlaytestReturn::SharedLevel);
        else
            playtest::SetStartError(error);
    }
    QVRAdManager::QVRVelkAdManager::channelOverride =
        options.channel.empty() ? std::nullopt : QVRType::ParseChannel(options.channel);
    InstallSdkStandIn(ParseSdkMode(options.sdk).value_or(SdkMode::None), options.sdkFail, seed);
#ifndef __EMSCRIPTEN__
    // The back key asks before the program ends, as a phone's native side does; its "Quit"
    // ends the run as closing the window does. A page cannot close itself: in the browser the
    // back key stays what it was.
    SetQuitPrompt(game_scenes::ToggleQuitConfirm);
#endif
}
}  // namespace

GameSession::GameSession(const Options& options, const std::string& executablePath,
                         std::ostream& err, Presentation presentation)
    : runner_(options.screenWidth, options.screenHeight, kFrameSeconds) {
    if (!SetUpEngine(options, executablePath, err, seed_)) return;
    automation::Hooks hooks = automation::GameHooks();
#ifdef FRUITSTACK_HAVE_SDL
    // The platform comes after the engine reset and the asset roots and before the scenes are
    // built: they read the screen it reports.
    if (presentation != Presentation::Headless) {
        eng::SdlPlatformOptions po;
        po.window = presentation == Presentation::Window;
        po.audio = po.window;
        po.deviceServices = po.window;  // an offscreen run stays repeatable and opens nothing
        po.softwareRenderer = options.softwareRenderer;
        // Wider than 9:16 the board of a large level reaches the top bar; taller than 9:21
        // (the tallest phones) the popups lose their margins: beyond those the window shows
        // the game in a box of that shape with bars beside it.
        po.widestAspect = 9.0f / 16.0f;
        po.tallestAspect = 9.0f / 21.0f;
        if (options.windowWidth > 0 && options.windowHeight > 0) {
            po.windowWidth = options.windowWidth;
            po.windowHeight = options.windowHeight;
        }
        if (!options.safeArea.empty()) {
            po.safeArea = eng::ParseSafeAreaInsets(options.safeArea);
            if (!po.safeArea) {
                err << "fruitstack: --safe-area wants L,T,R,B in pixels\n";
                return;
            }
        }
        auto platform = std::make_unique<eng::SdlPlatform>(po);
        hooks.screenshot = ScreenshotHook(*platform);
        runner_.runtime().SetPlatform(platform.get());
        platform_ = std::move(platform);
        // Share and Paste reach the system's clipboard where the game has a window.
#ifdef __EMSCRIPTEN__
        if (po.window) eng::Device::SetClipboard(std::make_shared<WebClipboard>());
#else
        if (po.deviceServices) eng::Device::SetClipboard(std::make_shared<eng::SdlClipboard>());
#endif
    }
#else
    if (presentation == Presentation::Window) {
        err << "fruitstack: this build has no window backend; running headless\n";
    }
#endif
    SetUpGame(options, seed_);
    if (SdkStandInRecords()) hooks.takeSdkCalls = TakeSdkCalls;
    script_ = std::make_unique<automation::ScriptRunner>(runner_, hooks);
    runner_.Boot(game_scenes::kFirstScene);
    ok_ = true;
}

int RunAutoplay(const Options& options, const std::string& executablePath, std::ostream& out,
                std::ostream& err) {
    namespace fs = std::filesystem;
    Options o = options;
    o.headless = true;
    fs::path scratch;
    if (o.dataDir.empty()) {
        // The store saves every change durably; in memory-backed storage, where there is one,
        // a thousand levels of saves cost no disk flushes.
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        scratch = base / ("fruitstack-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        o.dataDir = scratch.string();
    }
    int code = 1;
    {
        GameSession session(o, executablePath, err);
        if (!session.ok()) return 1;
        automation::AutoplayOptions a;
        a.first = o.levelFirst;
        a.last = o.levelLast;
        a.watchdogSeconds = o.watchdog;
        a.helpers = o.botHelpers == "fresh"  ? automation::BotHelpers::Fresh
                    : o.botHelpers == "none" ? automation::BotHelpers::None
                                             : automation::BotHelpers::Own;
        // The desktop simulator answers rewarded videos; the other stand-ins never do.
        a.videos = o.sdk == "sim";
        automation::Autoplay bot(session.script(), session.runner(), a);
        code = bot.Run(out, err);
        out << "autoplay: seed " << session.seed() << "\n";
    }
    if (!scratch.empty()) fs::remove_all(scratch);
    return code;
}

GameSession::~GameSession() {
    runner_.runtime().SetPlatform(nullptr);
    eng::Device::SetClipboard(nullptr);  // the window's clipboard goes with the window
    eng::Prefs::Save();
    eng::Prefs::Close();
    ResetGameStatics();
}

}  // namespace app
