// The difficulty curve, the knobs along it and the level designs.
#include "curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelgen {

namespace {

uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

/// 0 at the first generated level, 1 at the last.
double Progress(int level) {
    return double(level - kLastShippedLevel - 1) / double(kLevelCount - kLastShippedLevel - 1);
}

/// Overlap rules that suit each family, the first the most common.
std::vector<Overlap> OverlapsFor(Family f) {
    switch (f) {
        case Family::Pyramid:
            return {Overlap::Pyramid, Overlap::Stagger, Overlap::Column};
        case Family::Diamond:
            return {Overlap::Pyramid, Overlap::Stagger};
        case Family::Ring:
            return {Overlap::Stagger, Overlap::Column};
        case Family::Tower:
            return {Overlap::Column, Overlap::Stagger};
        case Family::Bridge:
            return {Overlap::Stagger, Overlap::Column};
        case Family::Stagger:
            return {Overlap::Stagger};
        case Family::Mirror:
            return {Overlap::Stagger, Overlap::Pyramid, Overlap::Column};
        case Family::Letter:
            return {Overlap::Stagger, Overlap::Column};
        case Family::Picture:
            return {Overlap::Stagger, Overlap::Column};
        case Family::Cross:
            return {Overlap::Pyramid, Overlap::Stagger};
        case Family::Count:
            break;
    }
    return {Overlap::Stagger};
}

}  // namespace

uint64_t LevelSeed(uint64_t seed, int level, uint64_t salt) {
    return Mix(Mix(seed ^ Mix(uint64_t(level))) + salt);
}

Target TargetFor(int level) {
    Target t;
    if (level <= 10) {
        t.aim = 1, t.low = 0.95, t.high = 1, t.withHelpers = 0.95;
        return t;
    }
    double base;
    if (level < 200)
        base =
            Lerp(0.93, 0.66, double(level - kLastShippedLevel - 1) / (199 - kLastShippedLevel - 1));
    else
        base = Lerp(0.60, 0.44, double(level - 200) / (kLevelCount - 200));
    if (level % 5 == 0)
        base -= 0.14;  // the harder level of each five
    else if (level % 5 == 1)
        base += 0.08;  // and a breather after it
    const double band = 0.09;
    t.aim = std::clamp(base, 0.30, 0.97);
    t.low = std::max(0.0, t.aim - band);
    t.high = std::min(1.0, t.aim + band);
    if (level >= 200) t.low = std::max(t.low, 0.25), t.high = std::min(t.high, 0.70);
    // Whole hundredths, as the curve's table shows them.
    t.low = std::round(t.low * 100) / 100, t.high = std::round(t.high * 100) / 100;
    t.withHelpers = 0.90;
    if (level <= kLastShippedLevel) t.low = 0, t.high = 1, t.withHelpers = 0.85;
    return t;
}

Knobs KnobsFor(int level, double x, uint64_t seed) {
    const double p = Progress(level);
    // A level's own size wobbles a little around the curve so neighbours differ.
    const double wobble = double(LevelSeed(seed, level, 7) % 1000) / 1000.0 - 0.5;  // ±0.5
    double cells = Lerp(75, 270, std::sqrt(p)) * (1 + 0.18 * wobble);
    double floors = Lerp(3.5, 8.5, std::sqrt(p));
    double kinds = Lerp(8, 17, std::pow(p, 0.4));
    if (level % 5 == 0)
        cells *= 1.1, floors += 0.5, kinds += 1;
    else if (level % 5 == 1)
        cells *= 0.85, floors -= 0.5;
    // The search's knob: kinds move most, then floors, then size.
    kinds += 5 * x;
    floors += 2 * x;
    cells *= 1 + 0.25 * x;
    Knobs k;
    k.kinds = std::clamp(int(std::lround(kinds)), 4, 20);
    k.floors = std::clamp(int(std::lround(floors)), 2, 10);
    k.cells = std::clamp(int(std::lround(cells)), 24, 300);
    return k;
}

Design DesignFor(int level, uint64_t seed) {
    constexpr int kFamilies = int(Family::Count);
    Family prev1 = Family::Pyramid, prev2 = Family::Count, f = Family::Pyramid;
    for (int l = kLastShippedLevel + 1; l <= level; ++l) {
        std::vector<Family> pool;
        for (int i = 0; i < kFamilies; ++i)
            if (Family(i) != prev1 && Family(i) != prev2) pool.push_back(Family(i));
        f = pool[LevelSeed(seed, l, 1) % pool.size()];
        prev2 = prev1, prev1 = f;
    }
    Design d;
    d.family = f;
    d.variant = int(LevelSeed(seed, level, 2) % 1000);
    const std::vector<Overlap> overlaps = OverlapsFor(f);
    // The first rule half the time, the others share the rest.
    const uint64_t pick = LevelSeed(seed, level, 3) % (2 * overlaps.size());
    d.overlap = pick < overlaps.size() ? overlaps.front() : overlaps[pick - overlaps.size()];
    d.aspect = 0.8 + 0.45 * double(LevelSeed(seed, level, 4) % 1000) / 1000.0;
    d.seed = LevelSeed(seed, level, 5);
    return d;
}

}  // namespace levelgen
