// One frame's trigger pass on a level-sized board: 400 tiles resting in stacked floors and 400
// tiles flying over them (1.2 world units each, board about 10 × 15 world units). The counters
// give the overlapping pairs and the trigger events (both sides) per pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace {

// Counts what a tile hears, as a game listener would.
class TileListener : public eng::Component, public eng::TriggerListener {
  public:
    void OnTriggerEnter2D(eng::BoxCollider2D&) override { ++entered; }
    void OnTriggerExit2D(eng::BoxCollider2D&) override { ++exited; }
    int entered = 0, exited = 0;
};

struct Flyer {
    eng::Transform* t;
    float vx, vy;  // world units per second
};

constexpr float kTile = 1.2f;               // world units
constexpr float kHalfW = 5, kHalfH = 7.5f;  // the board's half extents, world units
constexpr float kFrame = 1.0f / 60;         // seconds

// One trigger pass, timed on its own (seconds). The moves between passes are not timed; they
// are kept out with a clock around the pass rather than by pausing the benchmark's timer, which
// costs more per call than a pass's smaller parts.
double TimedPass() {
    const auto start = std::chrono::steady_clock::now();
    eng::Physics2D::Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

eng::Transform* Tile(eng::Transform* parent, float x, float y) {
    eng::GameObject* go = eng::GameObject::Create("Tile", parent);
    go->transform()->SetLocalPosition({x, y, 0});
    auto* c = go->AddComponent<eng::BoxCollider2D>();
    c->size = {kTile, kTile};
    go->AddComponent<TileListener>();
    return go->transform();
}

void BM_TriggerPass(benchmark::State& state) {
    eng::World::Reset();
    eng::Physics2D::Reset();
    std::mt19937 rng(42);

    // Resting tiles: floors of 8 × 12 cells laid edge to edge, every other floor shifted by half
    // a tile as stacked levels are, under board → floor → tile.
    eng::GameObject* board = eng::GameObject::Create("Board");
    std::vector<eng::Transform*> resting;
    int still = 0;
    for (int floor = 0; still < 400; ++floor) {
        eng::GameObject* f = eng::GameObject::Create("Floor", board->transform());
        float shift = (floor % 2) * kTile / 2;
        for (int row = 0; row < 12 && still < 400; ++row)
            for (int col = 0; col < 8 && still < 400; ++col, ++still)
                resting.push_back(
                    Tile(f->transform(), -4.2f + col * kTile + shift, -6.6f + row * kTile + shift));
    }

    // Flying tiles: anywhere on the board, bouncing at the edges, at up to range(0) world units
    // per second (from a sixth of that).
    eng::GameObject* flying = eng::GameObject::Create("Flying");
    std::uniform_real_distribution<float> px(-kHalfW, kHalfW), py(-kHalfH, kHalfH);
    const float top = float(state.range(0));
    std::uniform_real_distribution<float> speed(top / 6, top), angle(0, 6.2831853f);
    std::vector<Flyer> flyers;
    for (int i = 0; i < 400; ++i) {
        float a = angle(rng), s = speed(rng);
        flyers.push_back(
            {Tile(flying->transform(), px(rng), py(rng)), s * std::cos(a), s * std::sin(a)});
    }
    auto move = [&] {
        for (Flyer& f : flyers) {
            eng::Vec3 p = f.t->localPosition();
            p.x += f.vx * kFrame;
            p.y += f.vy * kFrame;
            if (p.x < -kHalfW || p.x > kHalfW) f.vx = -f.vx;
            if (p.y < -kHalfH || p.y > kHalfH) f.vy = -f.vy;
            f.t->SetLocalPosition(p);
        }
    };
    // Settle: the first pass reports every overlap as new.
    eng::Physics2D::Step();
    move();
    eng::Physics2D::Step();
    std::vector<TileListener*> listeners;
    for (Flyer& f : flyers) listeners.push_back(f.t->gameObject()->GetComponent<TileListener>());
    for (eng::Transform* t : resting)
        listeners.push_back(t->gameObject()->GetComponent<TileListener>());
    int64_t settleEvents = 0;
    for (auto* l : listeners) settleEvents += l->entered + l->exited;

    for (auto _ : state) {
        move();
        state.SetIterationTime(TimedPass());
    }
    int64_t events = 0;
    for (auto* l : listeners) events += l->entered + l->exited;
    events -= settleEvents;
    state.counters["pairs"] = double(eng::Physics2D::PairCount());
    state.counters["events"] =
        benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
    eng::World::Reset();
    eng::Physics2D::Reset();
}
// A stress case far denser than any level (every point of the board under about eight boxes,
// ~10k overlapping pairs): 6: tiles flying about; 1: a slow drift.
BENCHMARK(BM_TriggerPass)->Arg(6)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The busiest moment of a real level: the board's entry. Four floors of 10 × 10 tiles (400
// colliders) rest on the board while four more floors (400 colliders) fly in as formations
// from 20 units above and below and 12 units left and right over 1 s, as the board's entry does,
// with every other floor half a cell off. Checker boxes are 1.1 units in 1.2-unit cells, so
// tiles of one floor never overlap each other; tiles of neighbouring floors do.
void BM_TriggerPassLevelEntry(benchmark::State& state) {
    eng::World::Reset();
    eng::Physics2D::Reset();
    constexpr float kChecker = 1.1f;
    eng::GameObject* board = eng::GameObject::Create("Board");
    auto floorOf = [&](int index) {
        eng::GameObject* f = eng::GameObject::Create("Floor", board->transform());
        float shift = (index % 2) * kTile / 2;
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) {
                eng::GameObject* go = eng::GameObject::Create("Checker", f->transform());
                go->transform()->SetLocalPosition(
                    {-5.4f + col * kTile + shift, -5.4f + row * kTile + shift, 0});
                go->AddComponent<eng::BoxCollider2D>()->size = {kChecker, kChecker};
                go->AddComponent<TileListener>();
            }
        return f->transform();
    };
    for (int i = 0; i < 4; ++i) floorOf(i);
    const eng::Vec3 from[4] = {{0, 20, 0}, {-12, 0, 0}, {12, 0, 0}, {0, -20, 0}};
    eng::Transform* moving[4];
    for (int i = 0; i < 4; ++i) moving[i] = floorOf(4 + i);
    int frame = 0;
    auto place = [&] {
        // 60 frames of flight, then the cycle starts again (the floors jump back out).
        float t = float(frame % 60) / 59.0f;
        constexpr float s = 1.70158f;  // InBack
        float e = t * t * ((s + 1) * t - s);
        for (int i = 0; i < 4; ++i) moving[i]->SetLocalPosition(from[i] * (1 - e));
        ++frame;
    };
    place();
    eng::Physics2D::Step();
    std::vector<TileListener*> listeners;
    for (eng::Transform* floor : board->transform()->children())
        for (eng::Transform* tile : floor->children())
            listeners.push_back(tile->gameObject()->GetComponent<TileListener>());
    auto heard = [&] {
        int64_t n = 0;
        for (auto* l : listeners) n += l->entered + l->exited;
        return n;
    };
    const int64_t settleEvents = heard();
    for (auto _ : state) {
        place();
        state.SetIterationTime(TimedPass());
    }
    state.counters["pairs"] = double(eng::Physics2D::PairCount());
    state.counters["events"] =
        benchmark::Counter(double(heard() - settleEvents), benchmark::Counter::kAvgIterations);
    eng::World::Reset();
    eng::Physics2D::Reset();
}
BENCHMARK(BM_TriggerPassLevelEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
