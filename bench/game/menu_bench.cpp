// The menu's level list, on the real menu scene:
//   BM_OpenLevelList  (headless) the engine work of the frame in which the list opens, of the
//                     frame in which its records arrive and the grid makes its cells, and the
//                     slowest frame of the whole opening (panel and close button coming in);
//   BM_ScrollLevelList (window, SDL renderer) the list scrolled from level 1 to level 1000, one
//                     row per frame: whole frames (engine step, drawing, presenting), with the
//                     slowest one as a counter.
//
//   xvfb-run -s "-screen 0 1080x1920x24" build/<rel>/menu_bench
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/virtual_grid.h"
#include "flow/basic_grid_adapter.h"
#include "flow/level_popup.h"
#include "flow/menu_manager.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// The game on a fresh data folder, booted as a launch does: headless, or in an SDL window of
/// `width`×`height` points without vsync (so a frame costs what it draws, not a display wait).
struct Session {
    fs::path data;
    std::ostringstream err;
    eng::HeadlessRunner runner{1080, 1920, 1.0 / 60.0};
    std::unique_ptr<eng::SdlPlatform> platform;
    bool ok = false;

    explicit Session(bool window, int width = 540, int height = 960) {
        data = fs::temp_directory_path() / ("fruitstack-menu-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        app::Options o;
        o.dataDir = data.string();
        o.seed = 1;
        uint64_t seed = 0;
        if (!app::SetUpEngine(o, "menu_bench", err, seed)) return;
        if (window) {
            eng::SdlPlatformOptions po;
            po.windowWidth = width;
            po.windowHeight = height;
            po.vsync = false;
            po.audio = false;
            po.deviceServices = false;
            platform = std::make_unique<eng::SdlPlatform>(po);
            runner.runtime().SetPlatform(platform.get());
        }
        ResetGameStatics();
        RegisterGameScenes();
        runner.Boot(game_scenes::kFirstScene);
        ok = true;
    }
    ~Session() {
        runner.runtime().SetPlatform(nullptr);
        eng::Prefs::Close();
        ResetGameStatics();
        platform.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    /// Runs frames until a new menu has finished its entrance.
    MenuManager* ToMenu() {
        eng::Ref<MenuManager> old = MenuManager::instance;
        for (int i = 0; i < 600 && (!MenuManager::instance || MenuManager::instance == old); ++i)
            runner.Frames(1);
        runner.Seconds(1.2);
        return MenuManager::instance.get();
    }
    static BasicGridAdapter* Adapter() {
        LevelPopup* list = LevelPopup::instance.get();
        if (!list || !list->popup) return nullptr;
        eng::Transform* view = list->popup->transform()->Find("scrollView");
        return view ? view->gameObject()->GetComponent<BasicGridAdapter>() : nullptr;
    }
};

double TimedFrame(eng::HeadlessRunner& runner) {
    auto t0 = Clock::now();
    runner.Frames(1);
    return Ms(Clock::now() - t0);
}

void BM_OpenLevelList(benchmark::State& state) {
    Session s(false);
    if (!s.ok) {
        state.SkipWithError(s.err.str().c_str());
        return;
    }
    MenuManager* menu = s.ToMenu();
    double openSum = 0, fetchSum = 0, worst = 0;
    for (auto _ : state) {
        // The list as a menu load builds it: never opened, no records yet.
        state.PauseTiming();
        eng::SceneManager::LoadScene("Menu");
        menu = s.ToMenu();
        state.ResumeTiming();

        auto t0 = Clock::now();
        menu->TouchLevel();
        s.runner.Frames(1);
        const double open = Ms(Clock::now() - t0);
        double fetch = 0, slowest = open;
        BasicGridAdapter* adapter = nullptr;
        for (int i = 0; i < 90; ++i) {  // 1.5 s: panel, close button, records, cells
            const bool before = (adapter = Session::Adapter()) && adapter->isFetched();
            const double ms = TimedFrame(s.runner);
            slowest = std::max(slowest, ms);
            if (!before && (adapter = Session::Adapter()) && adapter->isFetched()) fetch = ms;
        }
        state.SetIterationTime(open / 1000);
        openSum += open;
        fetchSum += fetch;
        worst = std::max(worst, slowest);
    }
    const double n = double(state.iterations());
    state.counters["open_frame_ms"] = openSum / n;
    state.counters["cells_frame_ms"] = fetchSum / n;
    state.counters["slowest_frame_ms"] = worst;
}
BENCHMARK(BM_OpenLevelList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

/// Frame times of a window session, with the drawing and presenting parts.
struct FrameStats {
    std::vector<double> total, draw, present;
    void Add(double ms, const eng::SdlFrameTiming& t) {
        total.push_back(ms);
        draw.push_back(t.drawSeconds * 1000);
        present.push_back(t.presentSeconds * 1000);
    }
    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    }
    void Report(benchmark::State& state) const {
        if (total.empty()) return;
        std::vector<double> sorted = total;
        std::sort(sorted.begin(), sorted.end());
        const size_t worst = size_t(std::max_element(total.begin(), total.end()) - total.begin());
        state.counters["frames"] = double(total.size());
        state.counters["mean_frame_ms"] = Mean(total);
        state.counters["mean_draw_ms"] = Mean(draw);
        state.counters["mean_present_ms"] = Mean(present);
        state.counters["p99_frame_ms"] = sorted[size_t(double(sorted.size() - 1) * 0.99)];
        state.counters["slowest_frame_ms"] = sorted.back();
        state.counters["slowest_draw_ms"] = draw[worst];
        state.counters["slowest_present_ms"] = present[worst];
    }
};

/// A window session with the level list open and its records in; null (with the reason given
/// to `state`) when there is no display.
struct OpenList {
    Session s;
    eng::SdlPlatform* platform = nullptr;
    eng::ScrollRect* scroll = nullptr;
    eng::VirtualGrid* grid = nullptr;

    OpenList(int width, int height) : s(true, width, height) {}

    bool Open(benchmark::State& state, bool openList = true) {
        if (!s.ok) {
            state.SkipWithError(s.err.str().c_str());
            return false;
        }
        platform = s.platform.get();
        if (!platform || !platform->windowed()) {
            state.SkipWithError("no display: run under xvfb-run");
            return false;
        }
        MenuManager* menu = s.ToMenu();
        if (!openList) return menu != nullptr;
        menu->TouchLevel();
        s.runner.Seconds(1.2);
        BasicGridAdapter* adapter = Session::Adapter();
        scroll = adapter ? adapter->GetComponent<eng::ScrollRect>() : nullptr;
        grid = adapter ? adapter->GetComponent<eng::VirtualGrid>() : nullptr;
        if (!scroll || !grid || grid->itemCount() != 1000) {
            state.SkipWithError("the level list did not open");
            return false;
        }
        return true;
    }
    void Frame(FrameStats& stats) {
        auto t0 = Clock::now();
        s.runner.Frames(1);
        stats.Add(Ms(Clock::now() - t0), platform->lastTiming());
    }
};

void BM_ScrollLevelList(benchmark::State& state) {
    OpenList list(int(state.range(0)), int(state.range(1)));
    if (!list.Open(state)) return;
    const int rows = (list.grid->itemCount() + list.grid->columns - 1) / list.grid->columns;
    FrameStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        list.scroll->SetVerticalNormalizedPosition(1);
        list.s.runner.Frames(2);
        state.ResumeTiming();
        // One row per frame, from the first level to the last.
        for (int r = 0; r <= rows; ++r) {
            list.scroll->SetVerticalNormalizedPosition(1 - float(r) / float(rows));
            list.Frame(stats);
        }
    }
    stats.Report(state);
    state.counters["cells"] = list.grid->cellCount();
}
BENCHMARK(BM_ScrollLevelList)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same window with the list standing still: what a frame of this screen costs anyway.
void BM_StillLevelList(benchmark::State& state) {
    OpenList list(int(state.range(0)), int(state.range(1)));
    if (!list.Open(state)) return;
    FrameStats stats;
    for (auto _ : state)
        for (int i = 0; i < 250; ++i) list.Frame(stats);
    stats.Report(state);
}
BENCHMARK(BM_StillLevelList)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The menu alone, for comparison: what its own screen costs to draw.
void BM_StillMenu(benchmark::State& state) {
    OpenList list(int(state.range(0)), int(state.range(1)));
    if (!list.Open(state, false)) return;
    FrameStats stats;
    for (auto _ : state)
        for (int i = 0; i < 250; ++i) list.Frame(stats);
    stats.Report(state);
}
BENCHMARK(BM_StillMenu)->Args({540, 960})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
