// Simulation cost of one gameplay frame, headless: the forest map with its navigation mesh, the
// mission controller and a layout of N animals walking long routes (navigation agents, ground
// probes and tilt, animators, hit-zone colliders following their bones). Each benchmark builds its
// scene, lets the walk begin, then times frames of 1/60 s while every animal is on its way.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/GameLayers.h"
#include "mission/AI.h"
#include "mission/GameController.h"
#include "mission/LevelManager.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapScene.h"
#include "scenes/prefabs/AnimalPrefab.h"
#include "scenes/prefabs/LevelContent.h"
#include "scenes/prefabs/LevelPrefab.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames timed per run: 30 s of game time, shorter than the slowest walk (about 60 m at 1.5 m/s).
constexpr int kFrames = 1800;

const HX::CardType kKinds[] = {HX::CardType::Deer, HX::CardType::Boar, HX::CardType::Wolf, HX::CardType::Fox,
                               HX::CardType::Bear};

// N walkers in rows of ten across the forest's main hunting ground, each walking 60 m to the far
// side. The first two rows face each other 50 m apart; further rows line up behind them, 3 m
// apart (a body length) and every other pair staggered by half a gap.
scenes::LevelData Walkers(int count) {
    scenes::LevelData level;
    level.Name = "Bench";
    level.Title = level.Description = "Bench";
    level.player = {0.0f, 40.0f};
    level.face = {0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        scenes::SpawnData s;
        s.kind = kKinds[i % 5];
        s.role = scenes::SpawnRole::Bystander;
        s.AlertType = HX::EnemyAlert::No;
        const int row = i / 10, rank = row / 2;
        const float x = -38.0f + 8.0f * static_cast<float>(i % 10) + (rank % 2 ? 4.0f : 0.0f);
        const float z =
            row % 2 == 0 ? -30.0f - 3.0f * static_cast<float>(rank) : 20.0f + 3.0f * static_cast<float>(rank);
        s.position = {x, z};
        s.hasStart = true;
        s.start = {-x, z < 0 ? 30.0f : -30.0f};
        s.IsRandomMove = true;
        level.Enemies.push_back(s);
    }
    return level;
}

// probeSeconds < 0: the templates' own ground-probe interval from content.
bool BuildScene(int animals, float probeSeconds, std::string& error) {
    engine::FrameLoop::Reset();
    engine::KeyValueStore::Profile().Open(":memory:");
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Random::InitState(1);
    // The game's layers, as the game registers them at start: hit zones on their own layers, which
    // the ground probes do not look at.
    HX::RegisterGameLayers();
    if (!scenes::RegisterMapScenes(error)) return false;
    engine::SceneManager::LoadSceneNow(scenes::MapSceneName(0));
    const scenes::LevelContent* content = scenes::FindLevelContent(error);
    if (!content) return false;
    engine::SceneManager::Register("MissionBench", [content, animals, probeSeconds](engine::SceneBuild&) {
        auto* controller = engine::GameObject::Create("GameController")->AddComponent<HX::GameController>();
        HX::GameController::Mode mode;
        mode.Levels.push_back(scenes::MakeLevelLayout(Walkers(animals), scenes::MapFileProbe(),
                                                      engine::GameObject::Create("Modes")->transform()));
        controller->modes.push_back(mode);
        engine::GameObject* models = engine::GameObject::Create("EnemyModels");
        for (HX::CardType kind : kKinds) {
            HX::UICharacters::Model m;
            m.Type = kind;
            m.IsCreate = true;
            scenes::AnimalKind values = *content->animals.Find(kind);
            if (probeSeconds >= 0.0f) values.RayCastUpdateSeconds = probeSeconds;
            m._Object = scenes::MakeAnimal(values, models->transform());
            controller->EnemyModels.push_back(m);
        }
    });
    engine::SceneManager::LoadSceneNow("MissionBench", engine::LoadSceneMode::Additive);
    engine::FrameLoop::Run(2, kFrame);
    HX::GameController::Instance()->OnStartGame();
    engine::FrameLoop::Run(30, kFrame);  // up to walking speed
    return true;
}

int Walking() {
    int walking = 0;
    for (HX::AI* a : engine::FindObjectsOfType<HX::AI>())
        if (auto* agent = a->agent.get(); agent && glm::length(agent->velocity()) > 0.5f) ++walking;
    return walking;
}

void BM_GamePlayFrame(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    const float probe = state.range(1) < 0 ? -1.0f : static_cast<float>(state.range(1)) / 1000.0f;
    std::string error;
    if (!BuildScene(animals, probe, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) engine::FrameLoop::Step(kFrame);
    state.counters["animals"] = animals;
    state.counters["walking_at_end"] = Walking();
    engine::FrameLoop::Reset();
    engine::NavMesh::SetCurrent(nullptr);
}
// Args: animals, ground-probe interval in ms (-1: as the content sets it, 0.25 s; 100: the
// component's default 0.1 s).
BENCHMARK(BM_GamePlayFrame)
    ->ArgNames({"animals", "probe_ms"})
    ->Args({0, -1})
    ->Args({20, -1})
    ->Args({20, 100})
    ->Args({80, -1})
    ->Args({200, -1})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
