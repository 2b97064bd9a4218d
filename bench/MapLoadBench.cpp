// Loading a map scene, for every map: cold (no cache, the navigation mesh is baked) and warm (the
// mesh read from the cache). Each load starts from the map file: terrain and scatter are
// generated, the colliders and scenery objects made, the visuals added. The cache lives in a temp
// user data folder. Also the bake alone, for each map, on one thread and on all of them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/app/Paths.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapNavigation.h"
#include "scenes/maps/MapScene.h"

namespace {

namespace fs = std::filesystem;

struct TempUserData {
    TempUserData() {
        std::string pattern = (fs::temp_directory_path() / "stagmire-mapbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        engine::Paths::SetUserDataDir(path);
    }
    ~TempUserData() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

TempUserData& UserData() {
    static TempUserData dir;
    return dir;
}

void ForgetEverything(bool dropCache) {
    engine::FrameLoop::Reset();
    scenes::ClearMapCache();
    scenes::ClearMapNavMemo();
    if (dropCache) {
        std::error_code ec;
        fs::remove_all(UserData().path + "/navcache", ec);
    }
}

// Reads and generates the map from its file and registers its scene alone, as the start of a run does.
bool Register(int environment, std::string& error) {
    std::shared_ptr<const scenes::MapData> map = scenes::FindMapShared(environment, error);
    if (!map) return false;
    engine::SceneManager::Register(map->sceneName,
                                   [map](engine::SceneBuild& b) { scenes::BuildMapScene(map, b); });
    return true;
}

void LoadMap(benchmark::State& state, bool cold) {
    UserData();
    const int env = static_cast<int>(state.range(0));
    const std::string scene = scenes::MapSceneName(env);
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetEverything(cold);
        if (!cold) {  // make sure the cache holds this map
            Register(env, error);
            engine::SceneManager::LoadSceneNow(scene);
            ForgetEverything(false);
        }
        state.ResumeTiming();
        if (!Register(env, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::Scene* s = engine::SceneManager::LoadSceneNow(scene, engine::LoadSceneMode::Additive);
        benchmark::DoNotOptimize(s);
        if (!s || !engine::NavMesh::Current()) {
            state.SkipWithError("map scene without a navigation mesh");
            break;
        }
    }
    state.SetLabel(scene);
}

void BM_MapLoadCold(benchmark::State& state) {
    LoadMap(state, true);
}
void BM_MapLoadWarm(benchmark::State& state) {
    LoadMap(state, false);
}
BENCHMARK(BM_MapLoadCold)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapLoadWarm)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NavBakeOnly(benchmark::State& state) {
    std::string error;
    auto map = scenes::FindMapShared(static_cast<int>(state.range(0)), error);
    if (!map) {
        state.SkipWithError("the map file does not load");
        return;
    }
    engine::NavMeshInput input = scenes::MapNavInput(*map);
    input.settings.threads = static_cast<int>(state.range(1));  // 0: one builder per hardware thread
    for (auto _ : state) {
        engine::NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(input));
    }
    state.SetLabel(map->sceneName);
}
BENCHMARK(BM_NavBakeOnly)
    ->ArgNames({"map", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
