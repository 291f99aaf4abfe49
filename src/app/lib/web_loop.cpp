// The browser's frame loop around the fixed-step clock, the saves copied to IndexedDB after
// every save, and the few calls the page makes into the game: the back button, read-only
// automation queries for the page's tests, and a link opened the way the game opens one.
#include "app/lib/web_loop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/web_saves.h"
#include "app/lib/window_loop.h"
#include "engine/core/input.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/sdl/sdl_platform.h"
#include "nlohmann/json.hpp"

namespace app {
namespace {

struct WebGame {
    std::unique_ptr<GameSession> session;
    eng::SdlPlatform* platform = nullptr;
    FixedStepClock clock{kFrameSeconds};
    double lastMs = 0;
    int stepsToRun = 1;  // the first frame at once
    std::unique_ptr<SaveWatcher> saves;
    bool stopped = false;
    bool shownFirstFrame = false;
    std::vector<double> frameMs;  // the work of each drawn frame since the last reset
    int frameSteps = 0;           // engine steps those frames ran
    double resetMs = 0;           // when the count started
};

WebGame* g_game = nullptr;

// Tells the page to copy the save folder to IndexedDB (it coalesces calls that come while a
// copy is running).
void SaveToBrowser() {
    EM_ASM({
        if (Module["fruitstackSavesChanged"]) Module["fruitstackSavesChanged"]();
    });
}

void Frame(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (g.stopped) return;
    double now = emscripten_get_now();
    g.stepsToRun += g.clock.Advance((now - g.lastMs) / 1000.0);
    g.lastMs = now;
    if (g.stepsToRun > 0) {
        eng::Runtime& runtime = g.session->runner().runtime();
        g.frameSteps += g.stepsToRun;
        for (; g.stepsToRun > 0; --g.stepsToRun) runtime.Step(kFrameSeconds);
        g.platform->DrawAndPresent();
        if (g.frameMs.size() < 100000) g.frameMs.push_back(emscripten_get_now() - now);
        if (!g.shownFirstFrame && g.platform->presentedFrames() > 0) {
            g.shownFirstFrame = true;
            EM_ASM({
                if (Module["fruitstackFirstFrame"]) Module["fruitstackFirstFrame"]();
            });
        }
    }
    if (g.saves->Changed()) SaveToBrowser();
    if (g.platform->QuitRequested()) {
        // A page cannot close itself: the game stops, its last changes saved.
        g.stopped = true;
        eng::Prefs::Save();
        SaveToBrowser();
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int StartWebLoop(const Options& options, std::ostream& err) {
    Options o = options;
    if (o.dataDir.empty()) o.dataDir = kWebSaveFolder;
    auto game = std::make_unique<WebGame>();
    game->session = std::make_unique<GameSession>(o, "/fruitstack", err, Presentation::Window);
    if (!game->session->ok()) return 1;
    game->platform = static_cast<eng::SdlPlatform*>(game->session->platform());
    if (!game->platform) {
        err << "fruitstack: no canvas to draw in\n";
        return 1;
    }
    game->session->runner().runtime().SetPlatform(game->platform);
    game->platform->SetPresentInRender(false);  // the frame function draws once per frame
    game->saves = std::make_unique<SaveWatcher>(eng::Prefs::Folder());
    game->lastMs = emscripten_get_now();
    g_game = game.release();  // lives as long as the page
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(Frame, g_game, 0, false);
    return 0;
}

}  // namespace app

extern "C" {

/// The browser's back button: the game's Escape.
EMSCRIPTEN_KEEPALIVE void fruitstack_back() {
    eng::InputEvent k{eng::InputEvent::Type::KeyDown, {}};
    k.key = eng::Key::Escape;
    eng::Input::Queue(k);
}

/// Opens a link through the game's own opener (`eng::Device::OpenURL`, what the rating popup's
/// like button calls): in the page, a new tab. Returns 1 when the link was opened. For the
/// page's tests: the game's only link sits behind a popup that this game never shows.
EMSCRIPTEN_KEEPALIVE int fruitstack_open_url(const char* url) {
    return eng::Device::OpenURL(url ? url : "") ? 1 : 0;
}

/// One automation command that runs no frames (`state`, `find`, `prefs`, `log`, `sounds`,
/// `setpref`), as a JSON line; returns the JSON reply. Commands that run frames are refused:
/// the browser runs the frames.
EMSCRIPTEN_KEEPALIVE const char* fruitstack_query(const char* line) {
    using nlohmann::json;
    app::WebGame* g = app::g_game;
    json reply;
    if (!g || !g->session) {
        reply = {{"ok", false}, {"error", "the game is not running"}};
    } else {
        json command = json::parse(line ? line : "", nullptr, false);
        std::string name =
            command.is_object() && command.contains("command") && command["command"].is_string()
                ? command["command"].get<std::string>()
                : std::string();
        if (name == "state" || name == "find" || name == "prefs" || name == "log" ||
            name == "sounds" || name == "setpref")
            reply = g->session->script().Execute(command);
        else
            reply = {{"ok", false},
                     {"error", "only state, find, prefs, log, sounds and setpref here"}};
    }
    static std::string text;
    text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);  // quotes input
    return text.c_str();
}

/// What the drawn frames cost (steps and drawing, milliseconds) since the last reset:
/// {"frames", "steps" (engine steps they ran), "seconds", "median", "p95"}. With `reset` the
/// count starts again.
EMSCRIPTEN_KEEPALIVE const char* fruitstack_frame_times(int reset) {
    static std::string text;
    app::WebGame* g = app::g_game;
    std::vector<double> v = g ? g->frameMs : std::vector<double>();
    int steps = g ? g->frameSteps : 0;
    double seconds = g ? (emscripten_get_now() - g->resetMs) / 1000.0 : 0;
    if (g && reset) {
        g->frameMs.clear();
        g->frameSteps = 0;
        g->resetMs = emscripten_get_now();
    }
    std::sort(v.begin(), v.end());
    auto at = [&v](double p) {
        return v.empty() ? 0.0
                         : v[std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))))];
    };
    text = nlohmann::json{{"frames", v.size()},
                          {"steps", steps},
                          {"seconds", seconds},
                          {"median", at(0.5)},
                          {"p95", at(0.95)}}
               .dump();
    return text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
