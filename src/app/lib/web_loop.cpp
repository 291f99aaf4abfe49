// The browser's frame loop around the fixed-step clock, the saves copied to IndexedDB after
// every save, and the few calls the page makes into the game: the back button, the tab hidden
// and shown, the screen's safe area, read-only automation queries for the page's tests, and a
// link opened the way the game opens one.
#include "app/lib/web_loop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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

// A screen left alone lets the browser sleep: once the player has not touched the page for a
// while and this many frames in a row have drawn nothing or only small parts of the screen (a
// title bobbing, a badge pulsing), the loop leaves the browser's animation frames for a timer.
// Each frame the browser composites costs it far more than the game's drawing, so there the
// small idle animations show at the timer's pace. A touch, or a frame that changes much of the
// screen (a popup, a scene), brings the loop back to the animation frames.
constexpr int kCalmFramesBeforeSleep = 30;
constexpr double kIdleAfterTouchMs = 2000;
constexpr double kSmallShareOfScreen = 0.25;
// The timer's period while asleep: six steps a tick keep the game's clock at real time.
constexpr int kSleepTickMs = 100;

struct WebGame {
    std::unique_ptr<GameSession> session;
    eng::SdlPlatform* platform = nullptr;
    // Up to eight steps a frame: a sleeping loop's tick runs six.
    FixedStepClock clock{kFrameSeconds, 8};
    double lastMs = 0;
    int stepsToRun = 1;  // the first frame at once
    std::unique_ptr<SaveWatcher> saves;
    bool stopped = false;
    bool hidden = false;     // the tab is hidden: the loop is paused
    bool asleep = false;     // paced by a timer instead of animation frames
    int calmFrames = 0;      // frames in a row that drew nothing or little
    double lastTouchMs = 0;  // the player's last press, key or wheel on the page
    bool shownFirstFrame = false;
    std::vector<double> frameMs;  // the work of each drawn frame since the last reset
    int frameSteps = 0;           // engine steps those frames ran
    double resetMs = 0;           // when the count started
};

WebGame* g_game = nullptr;

// clang-format off
// The page's safe area now, as its fruitstackInsets gives it: left, top, right, bottom.
EM_JS(void, ReadPageInsets, (int* out), {
    var a = Module["fruitstackInsets"] ? Module["fruitstackInsets"]() : [];
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = a[i] | 0;
});
// clang-format on

// Tells the page to copy the save folder to IndexedDB (it coalesces calls that come while a
// copy is running).
void SaveToBrowser() {
    EM_ASM({
        if (Module["fruitstackSavesChanged"]) Module["fruitstackSavesChanged"]();
    });
}

void Sleep(WebGame& g, bool asleep) {
    if (g.asleep == asleep) return;
    g.asleep = asleep;
    g.calmFrames = 0;
    if (asleep)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kSleepTickMs);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// The share of the screen the last frame drew (0 to 1).
double DrawnShare(const eng::SdlPlatform& platform) {
    const eng::GameBox box = platform.gameBox();
    double drawn = 0;
    for (const eng::GameBox& r : platform.drawnAreas()) drawn += double(r.width) * double(r.height);
    return box.width > 0 && box.height > 0 ? drawn / (double(box.width) * double(box.height)) : 1;
}

void Frame(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (g.stopped) return;
    double now = emscripten_get_now();
    g.stepsToRun += g.clock.Advance((now - g.lastMs) / 1000.0);
    g.lastMs = now;
    bool calm = true;  // nothing drawn, or only small parts of the screen
    if (g.stepsToRun > 0) {
        eng::Runtime& runtime = g.session->runner().runtime();
        g.frameSteps += g.stepsToRun;
        for (; g.stepsToRun > 0; --g.stepsToRun) runtime.Step(kFrameSeconds);
        const int shown = g.platform->presentedFrames();
        g.platform->DrawAndPresent();
        if (g.platform->presentedFrames() != shown)
            calm = DrawnShare(*g.platform) <= kSmallShareOfScreen;
        if (g.frameMs.size() < 100000) g.frameMs.push_back(emscripten_get_now() - now);
        if (!g.shownFirstFrame && g.platform->presentedFrames() > 0) {
            g.shownFirstFrame = true;
            EM_ASM({
                if (Module["fruitstackFirstFrame"]) Module["fruitstackFirstFrame"]();
            });
        }
    }
    if (!calm || now - g.lastTouchMs < kIdleAfterTouchMs)
        Sleep(g, false);
    else if (!g.asleep && ++g.calmFrames >= kCalmFramesBeforeSleep)
        Sleep(g, true);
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
    // The page's safe area as it stands (it tells later changes through
    // fruitstack_set_safe_area).
    int insets[4] = {};
    ReadPageInsets(insets);
    if (insets[0] || insets[1] || insets[2] || insets[3])
        game->platform->SetSafeAreaInsets(
            eng::SafeAreaInsets{insets[0], insets[1], insets[2], insets[3]});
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

/// The tab hidden (0) or shown again (1). Hidden, the frame loop stops (the page also stops the
/// sound); shown, it carries on from where it stopped: the game's clock does not count the time
/// away, and the first frame is drawn whole.
EMSCRIPTEN_KEEPALIVE void fruitstack_set_visible(int visible) {
    app::WebGame* g = app::g_game;
    if (!g || g->stopped || g->hidden == !visible) return;
    g->hidden = !visible;
    if (g->hidden) {
        emscripten_pause_main_loop();
        return;
    }
    g->lastMs = emscripten_get_now();
    g->platform->RedrawWhole();
    app::Sleep(*g, false);
    emscripten_resume_main_loop();
}

/// The player touched the page (a press, a move, a key, the wheel): a sleeping loop wakes at once
/// and takes it in this frame (one step is run even when the clock has none due yet), and stays
/// on the browser's animation frames for a while.
EMSCRIPTEN_KEEPALIVE void fruitstack_wake() {
    app::WebGame* g = app::g_game;
    if (!g || g->stopped || g->hidden) return;
    g->lastTouchMs = emscripten_get_now();
    if (!g->asleep) return;
    app::Sleep(*g, false);
    g->stepsToRun = std::max(g->stepsToRun, 1);
    app::Frame(g);
}

/// The page's layout changed (a resize clears the canvas even when its size stays): the next
/// frame is drawn whole.
EMSCRIPTEN_KEEPALIVE void fruitstack_redraw() {
    if (app::g_game) app::g_game->platform->RedrawWhole();
}

/// The part of the canvas a notch or rounded corners leave free: insets from each edge in the
/// canvas's pixels (all 0: the whole canvas).
EMSCRIPTEN_KEEPALIVE void fruitstack_set_safe_area(int left, int top, int right, int bottom) {
    app::WebGame* g = app::g_game;
    if (!g) return;
    std::optional<eng::SafeAreaInsets> insets;
    if (left > 0 || top > 0 || right > 0 || bottom > 0)
        insets = eng::SafeAreaInsets{std::max(0, left), std::max(0, top), std::max(0, right),
                                     std::max(0, bottom)};
    g->platform->SetSafeAreaInsets(insets);
}

/// Frames drawn and shown so far (a frame that looks like the last one is neither).
EMSCRIPTEN_KEEPALIVE int fruitstack_drawn_frames() {
    return app::g_game ? app::g_game->platform->presentedFrames() : 0;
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
/// {"frames", "steps" (engine steps they ran), "seconds", "median", "p95", "asleep" (the loop
/// waits on a timer: nothing has changed for a while)}. With `reset` the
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
    text = nlohmann::json{{"frames", v.size()}, {"steps", steps},  {"seconds", seconds},
                          {"median", at(0.5)},  {"p95", at(0.95)}, {"asleep", g && g->asleep}}
               .dump();
    return text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
