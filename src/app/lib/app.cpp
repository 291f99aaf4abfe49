// Engine set-up from the command line, then the headless frame loop.
#include "app/lib/app.h"

#include <filesystem>
#include <ostream>

#include "app/lib/asset_paths.h"
#include "app/lib/demo_scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/headless_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"

namespace app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

int Run(const Options& options, const std::string& executablePath, std::ostream& out,
        std::ostream& err) {
    namespace fs = std::filesystem;
    eng::HeadlessRunner runner(options.screenWidth, options.screenHeight, kFrameSeconds);

    eng::Debug::SetEnabled(true);
    eng::Debug::SetEcho(options.log);

    uint64_t seed = options.seed ? *options.seed : eng::Random::InitFromClock();
    if (options.seed) eng::Random::InitState(seed);

    auto assets = FindAssetsFolder(executablePath);
    if (!assets) {
        err << "fruitstack: cannot find the assets folder (looked beside " << executablePath
            << " and in the source tree)\n";
        return 1;
    }
    eng::Resources::SetRoots(
        *assets, options.assetsOverlay.empty() ? fs::path() : fs::path(options.assetsOverlay));
    fs::path dataDir =
        options.dataDir.empty() ? eng::Prefs::DefaultFolder() : fs::path(options.dataDir);
    eng::Prefs::Open(dataDir);

    bool windowed = !options.headless;
    if (windowed) {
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
    eng::Prefs::Save();
    eng::Prefs::Close();
    return 0;
}

}  // namespace app
