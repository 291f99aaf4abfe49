// The play scene's cost on the headless runner, on the busiest level (the level file with the
// most cells, picked when the program starts):
//   BM_Launch        the game started as a launch does, up to the menu scene: engine set-up,
//                    the first scene, the loading scene's two seconds of frames, the menu;
//   BM_BuildLevel    "Play" loaded from the menu: the frame that instantiates the level
//                    template and the frame that builds its tiles (the counters say which is
//                    which), and every frame until the board has flown in;
//   BM_PlayFrame     frames while the player taps: tiles fly into the tray, triples clear;
//   BM_IdleFrame     frames while nothing moves: the board is in play and nobody touches it;
//   BM_Suggest       the suggest search on the full board at the start of play: gathering the
//                    board's tiles, splitting them by kind, and `AI_Suggest` alone.
// Frame benchmarks report the median frame (manual time) with the slowest one as a counter.
//
//   build/<rel>/play_bench [--assets DIR] [benchmark flags]
// `--assets DIR` lays a folder over assets/ as the game's option does (a generated level set in
// DIR/NewLevel is searched for the busiest level as well).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "core/level_file.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "flow/game_play_manager.h"
#include "flow/menu_manager.h"
#include "state/config.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();

/// The `--assets` folder of the command line, or empty.
std::string& AssetsOverlay() {
    static std::string dir;
    return dir;
}

/// The level with the most cells among assets/NewLevel and the overlay's NewLevel (the overlay's
/// file wins for a level both have, as in the game).
struct Busiest {
    int level = 0;
    int cells = -1;
};

const Busiest& BusiestLevel() {
    static const Busiest b = [] {
        std::map<int, fs::path> files;
        std::vector<fs::path> folders{kSource / "assets/NewLevel"};
        if (!AssetsOverlay().empty()) folders.push_back(fs::path(AssetsOverlay()) / "NewLevel");
        for (const fs::path& folder : folders) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec)) {
                const std::string name = e.path().stem().string();
                if (name.rfind("Level", 0) != 0 || e.path().extension() != ".json") continue;
                const int n = std::atoi(name.c_str() + 5);
                if (n >= 1 && n <= Config::MAX_LEVEL) files[n] = e.path();
            }
        }
        Busiest best;
        for (const auto& [n, path] : files) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            std::optional<LevelFile> f = ParseLevelText(text.str(), path.string(), &error);
            if (!f) {
                std::fprintf(stderr, "play_bench: skipping %s\n", error.c_str());
                continue;
            }
            if (f->CellCount() > best.cells) best = {n, f->CellCount()};
        }
        std::fprintf(stderr, "play_bench: busiest level %d (%d cells)\n", best.level, best.cells);
        return best;
    }();
    return b;
}

/// The game on a fresh data folder, launched as a player's launch does on the headless runner.
struct Session {
    fs::path data;
    std::ostringstream err;
    std::unique_ptr<app::GameSession> game;

    Session() {
        data = fs::temp_directory_path() / ("fruitstack-play-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        Launch();
    }
    ~Session() {
        game.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Launch() {
        app::Options o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = data.string();
        o.assetsOverlay = AssetsOverlay();
        game.reset();
        game = std::make_unique<app::GameSession>(o, (kSource / "build/play_bench").string(), err);
    }
    bool ok() const { return game && game->ok(); }
    eng::HeadlessRunner& runner() { return game->runner(); }

    /// Runs frames until `done` holds or `frames` have run.
    template <class Pred>
    bool Until(Pred done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) runner().Frames(1);
        return done();
    }
    static bool InScene(const char* name) {
        eng::Scene* s = eng::SceneManager::GetActiveScene();
        return s && s->name() == name;
    }
    static size_t BoardTiles() {
        GameLevelManager* board = GameLevelManager::instance.get();
        return board ? board->GatherBoardTiles().size() : 0;
    }

    /// Loads "Play" on `level` as the level list does, and waits until the board accepts taps.
    bool StartPlaying(int level) {
        // From the menu, as a player comes: the loading scene would take over otherwise.
        if (!Until([] { return InScene("Menu") || InScene("Play"); }, 600)) return false;
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
        eng::Ref<GameLevelManager> old = GameLevelManager::instance;
        eng::SceneManager::LoadScene("Play");
        return Until([&] { return NewBoardInPlay(old); }, 600);
    }
    /// A board other than `old` is in play (the game state alone still says PLAYING in the
    /// frames before the new controller starts).
    static bool NewBoardInPlay(const eng::Ref<GameLevelManager>& old) {
        return GameLevelManager::instance && GameLevelManager::instance != old &&
               Config::gameState == Config::GAME_STATE::PLAYING;
    }

    /// A touchable board tile, preferring the kind the tray holds most of, so play goes on for
    /// long (a bot that clears triples); null when none can be touched.
    static ItemTile* PickTile() {
        GameLevelManager* board = GameLevelManager::instance.get();
        if (!board) return nullptr;
        std::map<const ItemData*, int> inTray;
        for (const auto& cell : board->listItemSlots)
            if (cell && cell->itemTile && cell->itemTile->itemData)
                ++inTray[cell->itemTile->itemData.get()];
        ItemTile* best = nullptr;
        int bestCount = -1;
        for (const auto& ref : board->GatherBoardTiles()) {
            ItemTile* t = ref.get();
            if (!t || !t->GetTouch_Avaiable() ||
                t->itemTileState != Config::ITEMTILE_STATE::FLOOR || !t->itemData)
                continue;
            auto it = inTray.find(t->itemData.get());
            const int count = it == inTray.end() ? 0 : it->second;
            if (count > bestCount) best = t, bestCount = count;
        }
        return best;
    }
};

/// Frame times in µs with the median and the slowest.
struct Frames {
    std::vector<double> us;
    double Median() {
        if (us.empty()) return 0;
        std::nth_element(us.begin(), us.begin() + long(us.size() / 2), us.end());
        return us[us.size() / 2];
    }
    double Slowest() const { return us.empty() ? 0 : *std::max_element(us.begin(), us.end()); }
};

double TimedFrame(eng::HeadlessRunner& runner) {
    const auto t0 = Clock::now();
    runner.Frames(1);
    return Us(Clock::now() - t0);
}

/// The session every play benchmark shares: launched once, in play on the busiest level, and
/// closed by main() before the process ends.
std::unique_ptr<Session>& SharedSession() {
    static std::unique_ptr<Session> s;
    return s;
}
Session& PlaySession() {
    if (!SharedSession()) SharedSession() = std::make_unique<Session>();
    return *SharedSession();
}

bool EnsurePlaying(benchmark::State& state, Session& s) {
    if (!s.ok()) {
        state.SkipWithError(s.err.str().c_str());
        return false;
    }
    if (BusiestLevel().level == 0) {
        state.SkipWithError("no level files");
        return false;
    }
    const bool playing = GamePlayManager::instance &&
                         GamePlayManager::instance->level == BusiestLevel().level &&
                         Config::gameState == Config::GAME_STATE::PLAYING;
    if (!playing && !s.StartPlaying(BusiestLevel().level)) {
        state.SkipWithError("the busiest level did not come into play");
        return false;
    }
    return true;
}

void BM_Launch(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Session s;
        const bool menu = s.ok() && s.Until([] { return Session::InScene("Menu"); }, 600);
        const double us = Us(Clock::now() - t0);
        if (!menu) {
            error = "no menu: " + s.err.str();
            break;
        }
        state.SetIterationTime(us / 1e6);  // the session's teardown is not the launch
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_Launch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildLevel(benchmark::State& state) {
    Session& s = PlaySession();
    if (!EnsurePlaying(state, s)) return;
    const int level = BusiestLevel().level;
    double templateSum = 0, tilesSum = 0, flyInSum = 0;
    for (auto _ : state) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
        eng::Ref<GameLevelManager> old = GameLevelManager::instance;
        eng::SceneManager::LoadScene("Play");
        // The frame in which the controller starts and instantiates the level template, and
        // the frame in which the board makes its tiles (the same frame when both happen in it).
        double templateFrame = 0, tilesFrame = 0, total = 0;
        int templateAt = -1, tilesAt = -1;
        auto newBoard = [&] {
            return GameLevelManager::instance && GameLevelManager::instance != old;
        };
        bool ok = false;
        for (int i = 0; i < 600 && !ok; ++i) {
            const bool hadBoard = newBoard();
            const bool hadTiles = hadBoard && Session::BoardTiles() > 0;
            const double us = TimedFrame(s.runner());
            total += us;
            if (!hadBoard && newBoard()) templateFrame = us, templateAt = i;
            if (!hadTiles && newBoard() && Session::BoardTiles() > 0) tilesFrame = us, tilesAt = i;
            ok = Session::NewBoardInPlay(old);
        }
        if (!ok || templateAt < 0 || tilesAt < 0) {
            state.SkipWithError("the level did not come into play");
            return;
        }
        state.SetIterationTime((templateFrame + (tilesAt == templateAt ? 0 : tilesFrame)) / 1e6);
        templateSum += templateFrame;
        tilesSum += tilesFrame;
        flyInSum += total;
    }
    const double n = double(state.iterations());
    state.counters["level"] = level;
    state.counters["cells"] = BusiestLevel().cells;
    state.counters["template_frame_ms"] = templateSum / n / 1000;
    state.counters["tiles_frame_ms"] = tilesSum / n / 1000;
    state.counters["to_play_ms"] = flyInSum / n / 1000;
}
BENCHMARK(BM_BuildLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayFrame(benchmark::State& state) {
    Session& s = PlaySession();
    if (!EnsurePlaying(state, s)) return;
    Frames frames;
    int taps = 0;
    for (auto _ : state) {
        // One tap, then the frames up to the next one: 0.25 s, so flights and clears overlap.
        if (Config::gameState != Config::GAME_STATE::PLAYING && !EnsurePlaying(state, s)) return;
        if (ItemTile* t = Session::PickTile()) {
            const eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(t->transform()->position());
            s.runner().Press({p.x, p.y});
            frames.us.push_back(TimedFrame(s.runner()));
            s.runner().Release({p.x, p.y});
            ++taps;
        }
        double sum = 0;
        for (int i = 0; i < 15; ++i) {
            frames.us.push_back(TimedFrame(s.runner()));
            sum += frames.us.back();
        }
        state.SetIterationTime(sum / 15 / 1e6);  // the mean frame; the median is a counter
    }
    const double median = frames.Median();
    state.counters["median_frame_us"] = median;
    state.counters["slowest_frame_us"] = frames.Slowest();
    state.counters["frames"] = double(frames.us.size());
    state.counters["taps"] = taps;
    state.counters["realtime_x"] = median > 0 ? 1e6 / 60.0 / median : 0;
}
BENCHMARK(BM_PlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_IdleFrame(benchmark::State& state) {
    Session& s = PlaySession();
    if (!EnsurePlaying(state, s)) return;
    // A fresh deal, then a second for the board and the tray to settle.
    if (!s.StartPlaying(BusiestLevel().level)) {
        state.SkipWithError("the busiest level did not come into play");
        return;
    }
    s.runner().Seconds(1);
    Frames frames;
    for (auto _ : state) {
        const double us = TimedFrame(s.runner());
        frames.us.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    const double median = frames.Median();
    state.counters["median_frame_us"] = median;
    state.counters["slowest_frame_us"] = frames.Slowest();
    state.counters["realtime_x"] = median > 0 ? 1e6 / 60.0 / median : 0;
}
// Five seconds of game time: below the idle gift's delay, so nothing starts moving.
BENCHMARK(BM_IdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_Suggest(benchmark::State& state) {
    Session& s = PlaySession();
    if (!EnsurePlaying(state, s)) return;
    if (!s.StartPlaying(BusiestLevel().level)) {
        state.SkipWithError("the busiest level did not come into play");
        return;
    }
    GameLevelManager* board = GameLevelManager::instance.get();
    const bool whole = state.range(0) == 1;
    size_t found = 0;
    for (auto _ : state) {
        if (whole) {
            found += board->CheckSuggestAvaiable();
        } else {
            state.PauseTiming();
            board->listSuggest_ItemTiles = board->GatherBoardTiles();
            board->Split_ListSuggest_ItemTiles();
            state.ResumeTiming();
            found += board->AI_Suggest().size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["board_tiles"] = double(Session::BoardTiles());
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_Suggest)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own option first, then Google Benchmark's.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            AssetsOverlay() = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    BusiestLevel();
    benchmark::RunSpecifiedBenchmarks();
    SharedSession().reset();
    benchmark::Shutdown();
    return 0;
}
