// Cost of one frame of the object model: idle components cost nothing per frame, updating ones
// cost their call.

#include <benchmark/benchmark.h>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"

namespace {

struct Idle : engine::Component {
    float value = 0.0f;
};

struct Ticker : engine::Component {
    float value = 0.0f;
    void Update() override { value += 1.0f; }
};

template <class T>
void FrameWith(benchmark::State& state) {
    engine::FrameLoop::Reset();
    const int count = static_cast<int>(state.range(0));
    // A hundred objects with their share of the components, as a scene would spread them.
    for (int o = 0; o < 100; ++o) {
        engine::GameObject* go = engine::GameObject::Create("o" + std::to_string(o));
        for (int i = 0; i < count / 100; ++i) go->AddComponent<T>();
    }
    engine::FrameLoop::Step(1.0 / 60.0);  // starts
    for (auto _ : state) engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["components"] = count;
    engine::FrameLoop::Reset();
}

void BM_FrameIdleComponents(benchmark::State& state) {
    FrameWith<Idle>(state);
}
void BM_FrameUpdatingComponents(benchmark::State& state) {
    FrameWith<Ticker>(state);
}

BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
