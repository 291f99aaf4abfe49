// Engine set-up from the command line, then the demo or an automation script on the headless
// frame loop.
#include "app/lib/app.h"

#include <cerrno>
#include <cstring>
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
#include "app/lib/game_demo.h"
#include "app/lib/game_session.h"
#include "app/lib/level_tools.h"
#include "app/lib/window_loop.h"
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

// Exit codes: 2 when the script cannot be read, 1 when the session does not come up, 0 otherwise.
// A script named "-" comes from standard input and skips the file checks.
int RunScript(const Options& options, const std::string& executablePath, std::ostream& out,
              std::ostream& err) {
    auto unreadable = [&](const std::string& why) {
        err << "fruitstack: cannot read the script '" << options.script << "' (" << why << ")\n";
        return 2;
    };
    // Declared outside the branch because `in` may point at it until the script has run.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
        std::error_code ec;
        // A folder opens as a file here and only fails at the first read.
        if (std::filesystem::is_directory(options.script, ec)) return unreadable("a folder");
        // Cleared so that a failed open cannot report a stale error; if it is still 0 afterwards,
        // the generic text is used.
        errno = 0;
        file.open(options.script);
        if (!file) return unreadable(errno ? std::strerror(errno) : "cannot open it");
        // The first read tells an unreadable file before any game starts.
        file.peek();
        // Only a real read error counts: an empty file merely reaches its end here and goes on as
        // a script without lines.
        if (file.bad()) return unreadable("read error");
        in = &file;
    }
    // Headless scripts draw offscreen only for a screenshot; without --headless the window
    // shows every frame (frames still advance by the script).
    GameSession session(options, executablePath, err,
                        options.headless ? Presentation::Offscreen : Presentation::Window);
    if (!session.ok()) return 1;
    session.script().Run(*in, out);
    // By now the lines before the error may have run and written to `out`, yet the result is still
    // 2.
    if (in->bad()) return unreadable("read error part way through");
    return 0;
}

#ifdef FRUITSTACK_HAVE_SDL
int RunWindow(const Options& options, const std::string& executablePath, std::ostream& out,
              std::ostream& err) {
    GameSession session(options, executablePath, err, Presentation::Window);
    if (!session.ok()) return 1;
    // The cast is unchecked and relies on Presentation::Window having given the session an
    // SdlPlatform.
    auto* platform = static_cast<eng::SdlPlatform*>(session.platform());
    WindowLoopOptions w;
    w.stepSeconds = kFrameSeconds;
    w.screenshotPath = options.screenshot;
    w.screenshotAfterSeconds = options.after;
    w.frameStats = options.frameStats;
    return RunWindowLoop(session.runner().runtime(), *platform, w, out, err);
}
#endif

// A negative `options.frames` means the demo's own length; 0 runs no frame in the loop. The scene
// is registered first because Boot finds it by name.
int RunDemo(const Options& options, eng::HeadlessRunner& runner, uint64_t seed, std::ostream& out) {
    RegisterDemoScene(out);
    runner.Boot(kDemoSceneName);
    int frames = options.frames >= 0 ? options.frames : DemoLengthFrames(kFrameSeconds);
    // Single frames let the end be noticed between them: with a limit of 100 and a demo that
    // finishes in its 40th frame, the loop stops after 40.
    for (int i = 0; i < frames && !DemoFinished(); ++i) runner.Frames(1);
    out << "demo: ran " << eng::Time::frameCount() << " frames ("
        << eng::Time::realtimeSinceStartup() << " s), seed " << seed << "\n";
    return 0;
}
}  // namespace

// The first match wins, so with both autoplay and a script set, the script is ignored.
int Run(const Options& options, const std::string& executablePath, std::ostream& out,
        std::ostream& err) {
    if (IsLevelTool(options)) return RunLevelTool(options, out, err);
    if (options.autoplay) return RunAutoplay(options, executablePath, out, err);
    if (!options.script.empty()) return RunScript(options, executablePath, out, err);
#ifdef FRUITSTACK_HAVE_SDL
    if (!options.headless && !options.engineDemo && !options.demo)
        return RunWindow(options, executablePath, out, err);
#endif
    // A build without SDL also comes here for a plain start, having no window to open.
    if (!options.engineDemo) return RunGameDemo(options, executablePath, out, err);
    // Made before the set-up, since a new runtime clears the engine's activity.
    eng::HeadlessRunner runner(options.screenWidth, options.screenHeight, kFrameSeconds);
    uint64_t seed = 0;
    // `seed` is passed in to be filled, for the demo's closing line.
    if (!SetUpEngine(options, executablePath, err, seed)) return 1;
    int code = RunDemo(options, runner, seed, out);
    eng::Prefs::Save();
    eng::Prefs::Close();
    return code;
}

}  // namespace app
