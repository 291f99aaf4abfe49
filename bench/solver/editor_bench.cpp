// The editor's costs on the largest shipped level (767: 300 cells on 8 floors): one step of the
// live rater as the browser runs it (a few deals on the frame), one deal of the measure, a whole
// 200-deal measure as the worker runs it, and a share code written and read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/level_code.h"
#include "core/level_file.h"
#include "editor/difficulty_rater.h"
#include "editor/editor_level.h"

namespace {

LevelFile Level767() {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "assets/NewLevel/Level767.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto level = ParseLevelText(text.str(), path.string(), &error);
    if (!level) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return *level;
}

/// One frame's share of the measure in the browser (Step() takes up to kStepSeconds), and one
/// deal of the measure alone.
void BM_RaterStep767(benchmark::State& state) {
    const LevelFile level = Level767();
    editor::DifficultyRater rater(1 << 30, editor::DifficultyRater::Mode::Inline);
    rater.Rate(level, 1);
    for (auto _ : state) rater.Step();
}
BENCHMARK(BM_RaterStep767)->Unit(benchmark::kMillisecond);

void BM_RaterOneDeal767(benchmark::State& state) {
    const LevelFile level = Level767();
    editor::DifficultyRater rater(1 << 30, editor::DifficultyRater::Mode::Inline);
    rater.Rate(level, 1);
    for (auto _ : state) rater.Step(1);
}
BENCHMARK(BM_RaterOneDeal767)->Unit(benchmark::kMillisecond);

/// A whole measure (what the worker thread plays after each change), from the change to the rates.
void BM_RaterWholeMeasure767(benchmark::State& state) {
    const LevelFile level = Level767();
    editor::DifficultyRater rater(editor::kRatingDeals, editor::DifficultyRater::Mode::Worker);
    for (auto _ : state) {
        rater.Rate(level, 1);
        benchmark::DoNotOptimize(rater.Wait());
    }
}
BENCHMARK(BM_RaterWholeMeasure767)->Unit(benchmark::kMillisecond)->Iterations(3);

/// What the editor does on every change before the rater restarts: the level file of the model.
void BM_EditorToLevel767(benchmark::State& state) {
    const auto e = editor::EditorLevel::FromLevel(Level767());
    for (auto _ : state) benchmark::DoNotOptimize(e->ToLevel());
}
BENCHMARK(BM_EditorToLevel767)->Unit(benchmark::kMicrosecond);

void BM_ShareCode767(benchmark::State& state) {
    const LevelFile level = Level767();
    for (auto _ : state) {
        const auto code = level_code::Encode(level);
        benchmark::DoNotOptimize(level_code::Decode(*code));
    }
}
BENCHMARK(BM_ShareCode767)->Unit(benchmark::kMicrosecond);

}  // namespace
