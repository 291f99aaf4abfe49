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
#include <random>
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
    std::vector<std::string> bottomRows;  ///< the bottom floor, to tell neighbours apart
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
    constexpr double eps = 1e-9;  // rates are counts over deals: 0.45 is 90 of 200
    double miss = 0;
    if (m.winNoHelpers < t.low - eps) miss += t.low - m.winNoHelpers;
    if (m.winNoHelpers > t.high + eps) miss += m.winNoHelpers - t.high;
    if (m.winWithHelpers < t.withHelpers - eps) miss += 2 * (t.withHelpers - m.winWithHelpers);
    return miss;
}

void Fill(Row& row, const LevelFile& file) {
    row.bottomRows = file.floors.empty() ? std::vector<std::string>{} : file.floors.front().rows;
    row.cells = file.CellCount();
    row.floors = int(file.floors.size());
    row.kinds = int(file.kinds.size());
}

/// The solver's measure with an early stop: the same deals in the same order as
/// solver::MeasureLevel, but after 40, 80 and 120 deals it gives up on a layout whose rate
/// without helpers is already far outside the band (three standard errors and two points).
/// `complete` tells whether all deals were played; only a complete measure is ever reported.
solver::Measure QuickMeasure(const LevelFile& file, int level, int deals, uint64_t seed,
                             const Target& t, bool* complete) {
    *complete = true;
    solver::Board board = solver::Layout(file, level);
    solver::Measure m;
    if (!board.error.empty()) return m;
    std::mt19937_64 seeds(seed);
    int plain = 0, helped = 0, d = 0;
    long long taps = 0;
    const solver::Policy noHelpers{2, false}, withHelpers{2, true};
    for (; d < deals; ++d) {
        if (d == 40 || d == 80 || d == 120) {
            const double p = double(plain) / d;
            const double se = std::sqrt(std::max(p * (1 - p), 0.01) / d);
            const double out = std::max(t.low - p, p - t.high);
            if (out > 3 * se + 0.02) {
                *complete = false;
                break;
            }
        }
        std::mt19937_64 dealRng(seeds());
        const uint64_t playSeed = seeds();
        solver::Deal(board, file, level, dealRng);
        std::mt19937_64 rngA(playSeed), rngB(playSeed);
        plain += solver::Play(board, solver::Helpers{}, noHelpers, rngA).won;
        const solver::Result r =
            solver::Play(board, solver::PlayerHelpers(level), withHelpers, rngB);
        helped += r.won;
        taps += r.taps;
    }
    m.deals = d;
    m.winNoHelpers = double(plain) / d;
    m.winWithHelpers = double(helped) / d;
    m.meanTaps = double(taps) / d;
    return m;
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
Row Generate(int level, const std::string& assets, int deals, uint64_t seed, int attempts,
             bool verbose, int redo = 0) {
    Row row;
    row.level = level;
    row.target = levelgen::TargetFor(level);
    Design design = levelgen::DesignFor(level, seed);
    // A redo (the level came out like the one before it): another drawing, another aspect.
    design.variant += redo;
    design.aspect *= 1 + 0.2 * redo;
    const uint64_t measureSeed = levelgen::LevelSeed(seed, level, 100);

    // Every layout tried, by its knobs (a knob set is measured once).
    struct Attempt {
        Knobs k;
        LevelFile file;
        solver::Measure m;
        double miss = 0, aimGap = 0;
        bool tooHard = false;
        bool complete = true;  ///< measured over every deal
    };
    std::vector<Attempt> tried;
    const Attempt* best = nullptr;
    // The coarse search stops near the aim (or, after three tries, anywhere in the band); the
    // finer ones anywhere in the band.
    auto good = [&](const Attempt& t) { return t.miss == 0 && t.aimGap <= 0.05; };
    auto inBand = [&](const Attempt& t) { return t.miss == 0; };
    // Measures the knobs (once); false when nothing could be built or the budget is spent.
    auto attempt = [&](Knobs k, double x) -> const Attempt* {
        for (const Attempt& t : tried)
            if (t.k.floors == k.floors && t.k.cells == k.cells && t.k.kinds == k.kinds &&
                t.k.trimTriples == k.trimTriples)
                return &t;
        if (row.attempts >= attempts) return nullptr;
        ++row.attempts;
        std::string why;
        auto file = levelgen::Build(design, k, &why);
        if (!file && tried.empty()) {
            // This family cannot make the size: fall back to a plain staggered stack.
            design.family = levelgen::Family::Stagger;
            design.overlap = levelgen::Overlap::Stagger;
            file = levelgen::Build(design, k, &why);
        }
        if (!file) return nullptr;
        // Other knobs may round to a layout already measured.
        const std::string text = levelgen::LevelJson(*file);
        for (const Attempt& t : tried)
            if (levelgen::LevelJson(t.file) == text) return &t;
        Attempt t;
        t.k = k;
        t.m = QuickMeasure(*file, level, deals, measureSeed, row.target, &t.complete);
        t.miss = Miss(t.m, row.target);
        t.aimGap = std::abs(t.m.winNoHelpers - row.target.aim);
        t.tooHard =
            t.m.winNoHelpers < row.target.aim || t.m.winWithHelpers < row.target.withHelpers;
        t.file = std::move(*file);
        if (verbose)
            std::fprintf(
                stderr,
                "levelgen: level %d try %d: x %.2f, %d floors %d cells %d kinds %d trim asked, "
                "%zu floors %d cells made; %.3f without helpers, %.3f with\n",
                level, row.attempts, x, k.floors, k.cells, k.kinds, k.trimTriples,
                t.file.floors.size(), t.file.CellCount(), t.m.winNoHelpers, t.m.winWithHelpers);
        tried.reserve(size_t(attempts));  // keeps `best` valid
        tried.push_back(std::move(t));
        const Attempt* added = &tried.back();
        if (!best || added->miss < best->miss - 1e-9 ||
            (std::abs(added->miss - best->miss) < 1e-9 && added->aimGap < best->aimGap))
            best = added;
        return added;
    };

    // Coarse: bisect the knob that moves kinds, floors and size together.
    double easy = -2.0, hard = 2.0, x = 0;
    for (int i = 0;
         i < 5 && !(best && (good(*best) || (i >= 2 && inBand(*best)))) && row.attempts < attempts;
         ++i) {
        const Attempt* t = attempt(levelgen::KnobsFor(level, x, seed), x);
        if (!t) {
            x *= 0.5;
            continue;
        }
        (t->tooHard ? hard : easy) = x;
        x = (easy + hard) / 2;
    }
    // Fine: a floor more or less is a big step, so keep the floors and size of the nearest
    // attempt on the easy side and add kinds one at a time (or take them away from the
    // nearest hard one when nothing was easy).
    if (best && !inBand(*best)) {
        const Attempt* anchor = nullptr;
        for (const Attempt& t : tried)
            if (!t.tooHard && (!anchor || t.m.winNoHelpers < anchor->m.winNoHelpers)) anchor = &t;
        const int step = anchor ? 1 : -1;
        if (!anchor)
            for (const Attempt& t : tried)
                if (!anchor || t.m.winNoHelpers > anchor->m.winNoHelpers) anchor = &t;
        Knobs k = anchor->k;
        while (!inBand(*best) && row.attempts < attempts) {
            k.kinds += step;
            if (k.kinds < 4 || k.kinds > 20) break;
            const Attempt* t = attempt(k, 0);
            if (!t || t->tooHard != (step < 0)) break;  // crossed over the aim
        }
    }
    // Finer still: a kind more or less can also be too much. At the same kinds a board with
    // fewer cells is harder (fewer triples of each kind to find), so shrink the nearest easy
    // layout or grow the nearest hard one by a column or two.
    for (double step : {0.08, 0.16, 0.25}) {
        if (!best || inBand(*best) || row.attempts >= attempts) break;
        const Attempt *e = nullptr, *h = nullptr;
        for (const Attempt& t : tried) {
            if (!t.tooHard && (!e || t.m.winNoHelpers < e->m.winNoHelpers)) e = &t;
            if (t.tooHard && (!h || t.m.winNoHelpers > h->m.winNoHelpers)) h = &t;
        }
        for (const Attempt* side : {e, h}) {
            if (!side || inBand(*best)) continue;
            Knobs k = side->k;
            const double scale = side == e ? 1 - step : 1 + step;
            k.cells = std::clamp(int(std::lround(k.cells * scale)), 24, 300);
            attempt(k, 0);
        }
    }
    // Finest: take a few triples off the top of the nearest layouts on either side. Which way
    // that moves the rate depends on the layout (fewer tiles of a kind, but more of the lower
    // floors in view), so both sides are tried.
    for (int trim : {1, 2, 3, 5}) {
        if (!best || inBand(*best) || row.attempts >= attempts) break;
        const Attempt *e = nullptr, *h = nullptr;
        for (const Attempt& t : tried) {
            if (t.k.trimTriples != 0) continue;
            if (!t.tooHard && (!e || t.m.winNoHelpers < e->m.winNoHelpers)) e = &t;
            if (t.tooHard && (!h || t.m.winNoHelpers > h->m.winNoHelpers)) h = &t;
        }
        for (const Attempt* side : {e, h}) {
            if (!side || inBand(*best)) continue;
            Knobs k = side->k;
            k.trimTriples = trim;
            attempt(k, 0);
        }
    }
    if (!best) {
        row.error = "no layout could be built";
        return row;
    }
    Fill(row, best->file);
    // The table shows a full measure, also for a layout the search gave up on early.
    row.m = best->complete ? best->m : solver::MeasureLevel(best->file, level, deals, measureSeed);
    row.look = std::string(levelgen::FamilyName(design.family)) + "/" +
               levelgen::OverlapName(design.overlap);
    std::ofstream out(LevelPath(assets, level));
    out << levelgen::LevelJson(best->file);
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
    int first = 1, last = levelgen::kLevelCount, deals = 200, attempts = 16;
    uint64_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool measureOnly = false, verbose = false;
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
    app.add_flag("--verbose", verbose, "a line for every layout tried");
    CLI11_PARSE(app, argc, argv);
    if (last < first) {
        std::fprintf(stderr, "levelgen: --last %d is before --first %d\n", last, first);
        return 2;
    }

    const int total = last - first + 1;
    std::vector<Row> rows(static_cast<size_t>(total));
    // The last levels are the largest: hand them out first so no thread is left with a big one
    // at the end. The order changes no result.
    std::atomic<int> next{last};
    std::atomic<int> done{0};
    std::mutex printMutex;
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto worker = [&] {
        for (int level; (level = next.fetch_sub(1)) >= first;) {
            Row row = measureOnly || level <= levelgen::kLastShippedLevel
                          ? MeasureOnly(level, assets, deals, seed)
                          : Generate(level, assets, deals, seed, attempts, verbose);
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

    // Small shapes of two families can come out the same: a level whose bottom floor is the
    // one of the level before it is made again with another drawing. In level order, so the
    // result does not depend on the threads.
    for (int level = std::max(first, levelgen::kLastShippedLevel + 1); level <= last; ++level) {
        if (measureOnly) break;
        std::vector<std::string> before;
        if (level > first) {
            before = rows[size_t(level - 1 - first)].bottomRows;
        } else {
            std::string error;
            if (auto f = ReadLevel(LevelPath(assets, level - 1), &error); f && !f->floors.empty())
                before = f->floors.front().rows;
        }
        Row& row = rows[size_t(level - first)];
        for (int redo = 1; redo <= 5 && row.ok && row.bottomRows == before; ++redo) {
            std::fprintf(stderr, "levelgen: level %d looks like level %d; made again\n", level,
                         level - 1);
            row = Generate(level, assets, deals, seed, attempts, verbose, redo);
        }
    }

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
               "target_low,target_high,target_with_helpers,look,attempts\n";
        char buf[256];
        for (const Row& r : rows) {
            if (!r.ok) continue;
            std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%.3f,%.3f,%.1f,%d,%.2f,%.2f,%.2f,%s,%d\n",
                          r.level, r.cells, r.floors, r.kinds, r.m.winNoHelpers, r.m.winWithHelpers,
                          r.m.meanTaps, r.m.deals, r.target.low, r.target.high,
                          r.target.withHelpers, r.look.c_str(), r.attempts);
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
