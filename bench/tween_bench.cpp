// Frame cost of the tween engine: one Update of 2000 running tweens on plain values.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Vec3;
namespace tween = eng::tween;

// 1000 moves and 500 scales on Vec3, 200 fades on floats, and 100 looping sequences of a move,
// a punch and a fade each (300 nested tweens): 2000 tweens, all endless so every frame is a
// steady-state frame.
struct TweenScene {
    std::vector<Vec3> positions = std::vector<Vec3>(1100);
    std::vector<Vec3> scales = std::vector<Vec3>(600, Vec3::One());
    std::vector<float> alphas = std::vector<float>(300, 1.0f);

    TweenScene() {
        tween::Reset();
        for (size_t i = 0; i < 1000; ++i) {
            Vec3& p = positions[i];
            tween::To([&p] { return p; }, [&p](Vec3 v) { p = v; },
                      Vec3{float(i % 7), float(i % 11), 0}, 0.3f + 0.001f * float(i))
                .SetLoops(-1, LoopType::Yoyo)
                .SetDelay(0.0005f * float(i));
        }
        for (size_t i = 0; i < 500; ++i) {
            Vec3& s = scales[i];
            tween::To([&s] { return s; }, [&s](Vec3 v) { s = v; }, Vec3{1.2f, 1.2f, 1}, 0.5f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        }
        for (size_t i = 0; i < 200; ++i) {
            float& a = alphas[i];
            tween::To([&a] { return a; }, [&a](float v) { a = v; }, 0.0f, 0.8f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
        }
        for (size_t i = 0; i < 100; ++i) {
            Vec3& p = positions[1000 + i];
            Vec3& s = scales[500 + i];
            float& a = alphas[200 + i];
            eng::Sequence seq = tween::NewSequence();
            seq.Append(tween::To([&p] { return p; }, [&p](Vec3 v) { p = v; }, Vec3{0, 2, 0}, 0.4f)
                           .SetEase(Ease::OutBack))
                .Join(tween::Punch([&s] { return s; }, [&s](Vec3 v) { s = v; },
                                   Vec3{0.2f, 0.2f, 0.2f}, 0.3f))
                .Append(tween::To([&a] { return a; }, [&a](float v) { a = v; }, 0.0f, 0.3f))
                .AppendInterval(0.1f);
            seq.SetLoops(-1, LoopType::Yoyo);
        }
        // Spread the phases so frames see tweens in every state, cycle ends included.
        for (int f = 0; f < 120; ++f) tween::Update(1.0f / 60, 1.0f / 60);
    }
    ~TweenScene() { tween::Reset(); }
};

void BM_TweenUpdate2000(benchmark::State& state) {
    TweenScene scene;
    for (auto _ : state) {
        tween::Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(scene.positions.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = 2000;
}
BENCHMARK(BM_TweenUpdate2000)->Unit(benchmark::kMicrosecond);

}  // namespace
