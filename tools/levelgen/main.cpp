// levelgen: writes the level files beyond the hand-made ones and measures every level with the
// solver, searching each generated level's difficulty knobs until its win rates fall in the
// curve's band. Levels run in parallel; each level's result depends only on the seed.
//
//   levelgen --assets assets --csv docs/levels/difficulty.csv [--first 1] [--last 1000]
//            [--deals 200] [--seed 1] [--threads N] [--measure-only]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/level_file.h"
#include "curve.h"
#include "generate.h"
#include "solver/solver.h"

namespace {

using levelgen::Design;
using levelgen::Knobs;
using levelgen::Target;

struct Row {
    int level = 0;
    bool ok = false;  ///< a level file exists and was measured
    std::string error;
    int cells = 0, floors = 0, kinds = 0;
    solver::Measure m;
    Target target;
    std::string look;  ///< family and overlap, or "hand-made"
    int attempts = 0;
};

std::string LevelPath(const std::string& assets, int level) {
    return assets + "/NewLevel/Level" + std::to_string(level) + ".json";
}

std::optional<LevelFile> ReadLevel(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseLevelText(text.str(), path, error);
}

/// How far a measure misses its target (0 inside the band); the helpers' floor weighs double.
double Miss(const solver::Measure& m, const Target& t) {
    double miss = 0;
    if (m.winNoHelpers < t.low) miss += t.low - m.winNoHelpers;
    if (m.winNoHelpers > t.high) miss += m.winNoHelpers - t.high;
    if (m.winWithHelpers < t.withHelpers) miss += 2 * (t.withHelpers - m.winWithHelpers);
    return miss;
}

void Fill(Row& row, const LevelFile& file) {
    row.cells = file.CellCount();
    row.floors = int(file.floors.size());
    row.kinds = int(file.kinds.size());
}

/// Measures a level file as it stands.
Row MeasureOnly(int level, const std::string& assets, int deals, uint64_t seed) {
    Row row;
    row.level = level;
    row.target = levelgen::TargetFor(level);
    row.look = level <= levelgen::kLastShippedLevel ? "hand-made" : "as-is";
    auto file = ReadLevel(LevelPath(assets, level), &row.error);
    if (!file) return row;
    Fill(row, *file);
    row.m = solver::MeasureLevel(*file, level, deals, levelgen::LevelSeed(seed, level, 100));
    row.ok = true;
    return row;
}

/// The difficulty search for one generated level: bisects the knob between "too easy" and "too
/// hard" and keeps the attempt nearest its band; writes the chosen file.
Row Generate(int level, const std::string& assets, int deals, uint64_t seed, int attempts) {
    Row row;
    row.level = level;
    row.target = levelgen::TargetFor(level);
    Design design = levelgen::DesignFor(level, seed);
    const uint64_t measureSeed = levelgen::LevelSeed(seed, level, 100);

    std::optional<LevelFile> best;
    solver::Measure bestM;
    double bestMiss = 1e9, bestAimGap = 1e9;
    double easy = -2.0, hard = 2.0, x = 0;  // bracket of the knob
    for (int a = 0; a < attempts; ++a) {
        const Knobs k = levelgen::KnobsFor(level, x, seed);
        std::string why;
        auto file = levelgen::Build(design, k, &why);
        if (!file && a == 0) {
            // This family cannot make the size: fall back to a plain staggered stack.
            design.family = levelgen::Family::Stagger;
            design.overlap = levelgen::Overlap::Stagger;
            file = levelgen::Build(design, k, &why);
        }
        ++row.attempts;
        if (!file) {
            x *= 0.5;
            continue;
        }
        const solver::Measure m = solver::MeasureLevel(*file, level, deals, measureSeed);
        const double miss = Miss(m, row.target);
        const double aimGap = std::abs(m.winNoHelpers - row.target.aim);
        if (miss < bestMiss - 1e-9 || (std::abs(miss - bestMiss) < 1e-9 && aimGap < bestAimGap)) {
            best = file, bestM = m, bestMiss = miss, bestAimGap = aimGap;
        }
        if (miss == 0 && aimGap <= 0.05) break;
        const bool tooHard =
            m.winNoHelpers < row.target.aim || m.winWithHelpers < row.target.withHelpers;
        (tooHard ? hard : easy) = x;
        x = (easy + hard) / 2;
        if (hard - easy < 0.02) break;
    }
    if (!best) {
        row.error = "no layout could be built";
        return row;
    }
    Fill(row, *best);
    row.m = bestM;
    row.look = std::string(levelgen::FamilyName(design.family)) + "/" +
               levelgen::OverlapName(design.overlap);
    std::ofstream out(LevelPath(assets, level));
    out << levelgen::LevelJson(*best);
    if (!out) {
        row.error = "cannot write " + LevelPath(assets, level);
        return row;
    }
    row.ok = true;
    return row;
}

bool InBand(const Row& r) {
    return r.ok && Miss(r.m, r.target) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the generated level files and measures every level's difficulty."};
    std::string assets = "assets", csv;
    int first = 1, last = levelgen::kLevelCount, deals = 200, attempts = 8;
    uint64_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool measureOnly = false;
    app.add_option("--assets", assets, "the assets folder holding NewLevel/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--csv", csv, "where to write the measured curve");
    app.add_option("--first", first, "first level")->check(CLI::Range(1, levelgen::kLevelCount));
    app.add_option("--last", last, "last level")->check(CLI::Range(1, levelgen::kLevelCount));
    app.add_option("--deals", deals, "random deals per measure")->check(CLI::Range(1, 100000));
    app.add_option("--attempts", attempts, "layouts tried per level")->check(CLI::Range(1, 50));
    app.add_option("--seed", seed, "seed of every choice");
    app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1u, 256u));
    app.add_flag("--measure-only", measureOnly, "measure the files as they are, write none");
    CLI11_PARSE(app, argc, argv);
    if (last < first) {
        std::fprintf(stderr, "levelgen: --last %d is before --first %d\n", last, first);
        return 2;
    }

    const int total = last - first + 1;
    std::vector<Row> rows(static_cast<size_t>(total));
    std::atomic<int> next{first};
    std::atomic<int> done{0};
    std::mutex printMutex;
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto worker = [&] {
        for (int level; (level = next.fetch_add(1)) <= last;) {
            Row row = measureOnly || level <= levelgen::kLastShippedLevel
                          ? MeasureOnly(level, assets, deals, seed)
                          : Generate(level, assets, deals, seed, attempts);
            const int n = done.fetch_add(1) + 1;
            {
                std::lock_guard<std::mutex> lock(printMutex);
                if (!row.error.empty())
                    std::fprintf(stderr, "levelgen: level %d: %s\n", level, row.error.c_str());
                if (n % 10 == 0 || n == total) {
                    const double t = seconds();
                    std::fprintf(stderr,
                                 "levelgen: %4d/%d levels, %5.0f s, about %.0f s left (level %d: "
                                 "%d cells, %.2f without helpers, %.2f with)\n",
                                 n, total, t, t / n * (total - n), level, row.cells,
                                 row.m.winNoHelpers, row.m.winWithHelpers);
                }
            }
            rows[size_t(level - first)] = std::move(row);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < std::min<unsigned>(threads, unsigned(total)); ++i)
        pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    int failed = 0, outside = 0;
    for (const Row& r : rows) {
        if (!r.ok) {
            ++failed;
            continue;
        }
        if (!InBand(r)) {
            ++outside;
            std::fprintf(stderr,
                         "levelgen: level %d outside its band: %.3f without helpers (%.2f-%.2f), "
                         "%.3f with (>= %.2f)\n",
                         r.level, r.m.winNoHelpers, r.target.low, r.target.high, r.m.winWithHelpers,
                         r.target.withHelpers);
        }
    }
    if (!csv.empty()) {
        std::ofstream out(csv);
        out << "level,cells,floors,kinds,win_no_helpers,win_with_helpers,mean_taps,deals,"
               "target_low,target_high,target_with_helpers,look\n";
        char buf[256];
        for (const Row& r : rows) {
            if (!r.ok) continue;
            std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%.3f,%.3f,%.1f,%d,%.2f,%.2f,%.2f,%s\n",
                          r.level, r.cells, r.floors, r.kinds, r.m.winNoHelpers, r.m.winWithHelpers,
                          r.m.meanTaps, r.m.deals, r.target.low, r.target.high,
                          r.target.withHelpers, r.look.c_str());
            out << buf;
        }
        if (!out) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", csv.c_str());
            return 1;
        }
    }
    std::fprintf(stderr,
                 "levelgen: %d levels in %.0f s on %u threads; %d outside their band, %d failed\n",
                 total, seconds(), threads, outside, failed);
    return failed ? 1 : 0;
}
