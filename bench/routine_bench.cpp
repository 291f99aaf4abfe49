// Routine scheduler cost: one frame's routine phase with 1000 routines waiting on timers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

struct Waiter : eng::Component {
    eng::Routine Loop(double seconds) {
        for (;;) co_await eng::WaitForSeconds(seconds);
    }
};

void BM_RoutinePhase1000Waiting(benchmark::State& state) {
    eng::World::Reset();
    eng::Time::Reset();
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) {
        std::string name = "waiter";
        name += std::to_string(i);
        auto* w = eng::GameObject::Create(name)->AddComponent<Waiter>();
        // Ten routines per object, with waits from a few frames to a few seconds, so that
        // some resume in most frames as they would in play.
        for (int k = 0; k < 10; ++k) w->StartRoutine(w->Loop(0.05 + 0.3 * k + 0.001 * i));
    }
    for (auto _ : state) {
        eng::Time::BeginFrame(1.0 / 60.0);
        eng::World::Get().RunRoutines();
    }
    state.counters["routines"] = double(eng::World::Get().RoutineCount());
    eng::World::Reset();
}
BENCHMARK(BM_RoutinePhase1000Waiting)->Unit(benchmark::kMicrosecond);

}  // namespace
