// Navigation: one frame of 30 agents walking on the forest map's mesh (each picks a new goal when
// it arrives), the cost of planning one path, and what avoidance costs per agent in a herd that
// keeps crossing through its own middle. The herd runs last: it replaces the 30 walkers' scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/app/Paths.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapNavigation.h"

namespace {

using namespace engine;

struct Herd {
    std::shared_ptr<const scenes::MapData> map;
    std::shared_ptr<NavMesh> mesh;
    std::vector<NavAgent*> agents;
    Random rng{7};

    Vec3 Goal() {
        // Somewhere on the mesh near the middle of the map.
        for (int tries = 0; tries < 50; ++tries) {
            const float x = rng.NextRange(-90.0f, 90.0f), z = rng.NextRange(-90.0f, 90.0f);
            NavHit hit;
            if (mesh->SamplePosition(Vec3(x, map->GroundHeight(x, z), z), hit, 1.0f)) return hit.position;
        }
        return Vec3(0.0f);
    }
};

Herd& Forest() {
    static Herd herd = [] {
        Herd h;
        FrameLoop::Reset();
        SceneManager::CreateScene("Bench");
        std::string error;
        h.map = scenes::FindMapShared(0, error);
        if (!h.map) return h;
        h.mesh = scenes::MapNavMesh(*h.map, error);
        if (!h.mesh) return h;
        NavMesh::SetCurrent(h.mesh);
        for (int i = 0; i < 30; ++i) {
            auto* go = GameObject::Create("Deer");
            go->transform()->SetPosition(h.Goal());
            auto* a = go->AddComponent<NavAgent>();
            a->speed = i % 3 == 0 ? 3.5f : 1.5f;
            a->SetDestination(h.Goal());
            h.agents.push_back(a);
        }
        return h;
    }();
    return herd;
}

void BM_FrameOf30AgentsWalking(benchmark::State& state) {
    Herd& h = Forest();
    if (h.agents.empty()) {
        state.SkipWithError("no forest map");
        return;
    }
    int replans = 0;
    for (auto _ : state) {
        FrameLoop::Step(1.0 / 60.0);
        state.PauseTiming();
        for (NavAgent* a : h.agents)
            if (a->remainingDistance() < 0.3f) {
                a->SetDestination(h.Goal());
                ++replans;
            }
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(h.agents.size());
    state.counters["replans"] = replans;
}
BENCHMARK(BM_FrameOf30AgentsWalking)->Unit(benchmark::kMicrosecond);

void BM_PlanPath(benchmark::State& state) {
    Herd& h = Forest();
    if (h.agents.empty()) {
        state.SkipWithError("no forest map");
        return;
    }
    std::vector<Vec3> goals;
    for (int i = 0; i < 256; ++i) goals.push_back(h.Goal());
    NavAgent* a = h.agents[0];
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(a->SetDestination(goals[i++ & 255]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanPath)->Unit(benchmark::kMicrosecond);

// N agents on a ring 28 m across in the forest, each walking to the far side and back, so that all
// of them meet in the middle: every agent steers round the others on most frames. Args: agents,
// avoidance (0 off, 1 on). "per_agent" is the time of one frame divided by the agents.
void BM_HerdCrossingFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool avoid = state.range(1) != 0;
    Herd& h = Forest();
    if (!h.mesh) {
        state.SkipWithError("no forest map");
        return;
    }
    // A scene of its own: the 30 walkers above leave (they would count here).
    FrameLoop::Reset();
    h.agents.clear();
    SceneManager::CreateScene("Herd");
    NavMesh::SetCurrent(h.mesh);
    std::vector<NavAgent*> agents;
    std::vector<Vec3> ends;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float x = 14.0f * std::cos(a), z = 14.0f * std::sin(a);
        NavHit at, across;
        if (!h.mesh->SamplePosition(Vec3(x, h.map->GroundHeight(x, z), z), at, 3.0f) ||
            !h.mesh->SamplePosition(Vec3(-x, h.map->GroundHeight(-x, -z), -z), across, 3.0f))
            continue;
        auto* go = GameObject::Create("Deer");
        go->transform()->SetPosition(at.position);
        auto* agent = go->AddComponent<NavAgent>();
        agent->speed = i % 3 == 0 ? 3.5f : 1.5f;
        agent->radius = 0.45f;
        agent->avoidOthers = avoid;
        agent->SetDestination(across.position);
        agents.push_back(agent);
        ends.push_back(at.position);
    }
    int crossings = 0;
    for (auto _ : state) {
        FrameLoop::Step(1.0 / 60.0);
        state.PauseTiming();
        for (size_t i = 0; i < agents.size(); ++i)
            if (agents[i]->remainingDistance() < 0.3f) {
                const Vec3 back = ends[i];
                ends[i] = agents[i]->transform()->position();
                agents[i]->SetDestination(back);
                ++crossings;
            }
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["crossings"] = crossings;
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(agents.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    FrameLoop::Reset();
}
BENCHMARK(BM_HerdCrossingFrame)
    ->ArgNames({"agents", "avoid"})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
