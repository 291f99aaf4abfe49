// A small, fast, repeatable generator (xoshiro256**) behind the engine's random source.
#include "engine/core/random.h"

#include <chrono>

namespace eng {
namespace {
// The default words are not all zero: from an all-zero state Next would return 0 forever.
struct State {
    uint64_t s[4] = {1, 2, 3, 4};
    uint64_t seed = 0;
};
State& St() {
    static State st;
    return st;
}
// Advances x through the reference, so successive calls turn one seed into different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// Needs k from 1 to 63, since shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
uint64_t Next() {
    uint64_t* s = St().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] is changed below.
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    St().seed = seed;
    uint64_t x = seed;
    for (auto& v : St().s) v = SplitMix(x);
}

uint64_t Random::InitFromClock() {
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    InitState(seed);
    return seed;
}

uint64_t Random::seed() {
    return St().seed;
}

int Random::Range(int min, int max) {
    // Also keeps the modulo from dividing by zero, and draws no number, so the sequence stays
    // where it was.
    if (max <= min) return min;
    // Widened first: from -2147483648 to 2147483647 the span is 4294967295, which overflows int.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

float Random::value() {
    // 24 random bits over 2^24 − 1, so both 0 and 1 can come out.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

}  // namespace eng
