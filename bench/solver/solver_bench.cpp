// The play model's speed: one deal played to its end by the look-ahead player, on a 300-cell
// fixture level and on the biggest shipped level, with and without helpers; the layout (cover
// relation) of each; a level measure of ten deals; and a level at the size limit (1998 cells on
// 20 floors, tests/fixtures/core/NewLevel/Level906.json): its file parsed, its layout, and the
// cover lists by testing every pair for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/item_tile_cover.h"
#include "core/level_file.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;

// Stripping the file name and two folders from bench/solver/solver_bench.cpp leaves the source
// root. If the compiler was given a relative path, this one is relative too and resolves against
// the working directory.
const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();

// There is no check that the file opened: an unreadable path gives an empty string, and judging it
// is left to the parser.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ends the process when the level does not parse, so callers always get a level and need no check
// of their own.
LevelFile Load(const fs::path& path) {
    std::string error;
    std::optional<LevelFile> f = ParseLevelText(Text(path), path.string(), &error);
    if (!f) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return *f;
}

// The number travels with the file because layout, dealing and helper counts all take it; the two
// must belong to the same level.
struct Level {
    LevelFile file;
    int number = 0;
};

/// The 300-cell fixture.
const Level& Fixture() {
    // Loaded on the first call and kept until exit, so the returned reference stays valid. Callers
    // fetch it before their timed loop to keep the file reading out of the result.
    static const Level l{Load(kSource / "tests/fixtures/solver/NewLevel/Level950.json"), 950};
    return l;
}

/// The shipped level with the most cells.
const Level& Biggest() {
    static const Level l = [] {
        Level best;
        // Starting below zero lets even an empty level replace the default. The strict comparison
        // below keeps the first of equally large levels, in directory order, which is unspecified.
        int cells = -1;
        for (const auto& e : fs::directory_iterator(kSource / "assets/NewLevel")) {
            const std::string name = e.path().stem().string();
            // rfind with position 0 is a prefix test. The rest of the stem must start with digits,
            // since stoi throws otherwise: "Level767" gives 767.
            if (name.rfind("Level", 0) != 0 || e.path().extension() != ".json") continue;
            LevelFile f = Load(e.path());
            if (f.CellCount() > cells) {
                cells = f.CellCount();
                best = {f, std::stoi(name.substr(5))};
            }
        }
        return best;
    }();
    return l;
}

// The board is laid out once, untimed, and each pass deals onto it again before playing, so the
// reported time is seeding, Deal and Play together.
void PlayDeals(benchmark::State& state, const Level& level, bool helpers) {
    solver::Board board = solver::Layout(level.file, level.number);
    const solver::Policy policy{2, helpers};
    const solver::Helpers counts =
        helpers ? solver::PlayerHelpers(level.number) : solver::Helpers{};
    uint64_t seed = 1;
    int wins = 0, deals = 0;
    long long taps = 0;
    for (auto _ : state) {
        // Seeds run 1, 2, 3 and so on from each call, so equal iteration counts play the same
        // series of deals. Deal and Play draw from one generator, so their order matters.
        std::mt19937_64 rng(seed++);
        solver::Deal(board, level.file, level.number, rng);
        const solver::Result r = solver::Play(board, counts, policy, rng);
        benchmark::DoNotOptimize(r);
        wins += r.won;
        taps += r.taps;
        ++deals;
    }
    state.counters["cells"] = double(board.cells.size());
    state.counters["level"] = level.number;
    // Averages over the deals played: 3 wins in 4 deals give 0.75. They can shift with the
    // iteration count, as more passes bring in further seeds.
    state.counters["winRate"] = double(wins) / deals;
    state.counters["taps"] = double(taps) / deals;
}

void BM_PlayDeal_300Cells(benchmark::State& state) {
    PlayDeals(state, Fixture(), state.range(0) != 0);
}
BENCHMARK(BM_PlayDeal_300Cells)->Arg(0)->Arg(1)->ArgName("helpers")->Unit(benchmark::kMillisecond);

void BM_PlayDeal_BiggestShipped(benchmark::State& state) {
    PlayDeals(state, Biggest(), state.range(0) != 0);
}
BENCHMARK(BM_PlayDeal_BiggestShipped)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("helpers")
    ->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    const Level& level = state.range(0) ? Biggest() : Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(solver::Layout(level.file, level.number));
    state.counters["cells"] = level.file.CellCount();
}
BENCHMARK(BM_Layout)->Arg(0)->Arg(1)->ArgName("shipped")->Unit(benchmark::kMicrosecond);

void BM_MeasureLevel_10Deals(benchmark::State& state) {
    const Level& level = Biggest();
    // The arguments stay the same on each pass, unlike in PlayDeals, where the seed moves on.
    for (auto _ : state)
        benchmark::DoNotOptimize(solver::MeasureLevel(level.file, level.number, 10, 1));
}
BENCHMARK(BM_MeasureLevel_10Deals)->Unit(benchmark::kMillisecond);

// Must stay below kSource: namespace-scope objects in one file are initialised in order of
// declaration.
const fs::path kAtLimit = kSource / "tests/fixtures/core/NewLevel/Level906.json";

void BM_ParseAtLimit(benchmark::State& state) {
    const std::string text = Text(kAtLimit);
    for (auto _ : state) benchmark::DoNotOptimize(ParseLevelText(text, kAtLimit.string()));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseAtLimit)->Unit(benchmark::kMicrosecond);

void BM_LayoutAtLimit(benchmark::State& state) {
    const LevelFile file = Load(kAtLimit);
    for (auto _ : state) benchmark::DoNotOptimize(solver::Layout(file, 906));
    size_t pairs = 0;
    // Sums the list lengths, one per covered and covering pair: lists of 2, 0 and 1 entries make
    // 3. This extra layout runs after the timed loop.
    for (const auto& l : solver::Layout(file, 906).coveredBy) pairs += l.size();
    state.counters["cells"] = file.CellCount();
    state.counters["pairs"] = double(pairs);
    state.counters["floors"] = double(file.floors.size());
}
BENCHMARK(BM_LayoutAtLimit)->Unit(benchmark::kMicrosecond);

/// The same level's cover lists by testing every pair of checkers (the model's way before the
/// grid; quadratic in the cells).
void BM_CoverEveryPairAtLimit(benchmark::State& state) {
    const LevelFile file = Load(kAtLimit);
    const solver::Board board = solver::Layout(file, 906);
    // boxes[i] belongs to board.cells[i]; the loops below index both with the same number, so the
    // order must match. The boxes are built outside the timing.
    std::vector<item_tile_cover::CheckerBox> boxes;
    for (const solver::Cell& c : board.cells) {
        const LevelFloorLayout& fl = file.floors[size_t(c.floor)];
        boxes.push_back(item_tile_cover::CheckerBoxAt(file.boardScale, file.boardX, file.boardY,
                                                      fl.offsetX, fl.offsetY, c.x, c.y));
    }
    for (auto _ : state) {
        std::vector<std::vector<int>> coveredBy(boxes.size());
        // For 1998 cells this makes 3,992,004 checks. The cheap floor comparison comes first and
        // also rules out a cell paired with itself, as no floor is above itself.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = 0; j < boxes.size(); ++j)
                if (board.cells[j].floor > board.cells[i].floor &&
                    item_tile_cover::Overlaps(boxes[i], boxes[j]))
                    coveredBy[i].push_back(int(j));
        benchmark::DoNotOptimize(coveredBy);
    }
    state.counters["cells"] = double(boxes.size());
}
BENCHMARK(BM_CoverEveryPairAtLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
