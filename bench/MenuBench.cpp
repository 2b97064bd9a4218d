// The main menu: building the scene "MainMenu" (headless, no GL), one screen switch with its fade
// run out, and a frame of the level screen drawn at 1280x720 on the offscreen GL driver, without
// and with the animal on its stage (the stage camera's own pass over its part of the screen):
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_MenuBench
// The menu stands alone here (no map under it), so the frame is the interface's own cost.

#include <benchmark/benchmark.h>

#include "BenchWindow.h"

#include "core/Controller.h"
#include "menu/UICharacters.h"
#include "menu/UIScreenHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "scenes/MenuScene.h"
#include "scenes/StartUpScene.h"

namespace {

using Menu = HX::UI::UIScreenHandler;

// A game controller in the persistent scene, as the start-up scene leaves it, and the menu loaded.
Menu* OpenMenu() {
    engine::FrameLoop::Reset();
    engine::KeyValueStore::Profile().Open(":memory:");
    engine::KeyValueStore::Profile().SetInt("StagmireMode_0", 3);
    engine::GameObject* c = engine::GameObject::Create("Controller");
    c->AddComponent<HX::Controller>();
    engine::DontDestroyOnLoad(c);
    scenes::RegisterMenuScene();
    engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
    for (int i = 0; i < 60; ++i) engine::FrameLoop::Step(1.0 / 60.0);
    return Menu::Instance;
}

void BM_MenuBuild(benchmark::State& state) {
    engine::Renderer::InitNull(1280, 720);
    OpenMenu();
    for (auto _ : state) {
        engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
        engine::FrameLoop::Step(1.0 / 60.0);
    }
    engine::FrameLoop::Reset();
}

// SetScreen and the 20 frames of its cross-fade.
void BM_MenuScreenSwitch(benchmark::State& state) {
    engine::Renderer::InitNull(1280, 720);
    Menu* menu = OpenMenu();
    if (!menu) {
        state.SkipWithError("no menu");
        return;
    }
    bool level = false;
    for (auto _ : state) {
        level = !level;
        menu->SetScreen(level ? Menu::ScreenType::Level : Menu::ScreenType::Mode);
        for (int i = 0; i < 20; ++i) engine::FrameLoop::Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
    engine::FrameLoop::Reset();
}

void BM_LevelScreenFrame(benchmark::State& state) {
    engine::Window* window = benchwindow::TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    Menu* menu = OpenMenu();
    if (!menu) {
        state.SkipWithError("no menu");
        return;
    }
    menu->OnModeClick(0);
    for (int i = 0; i < 30; ++i) engine::FrameLoop::Step(1.0 / 60.0);
    const bool stage = state.range(0) != 0;
    if (auto* characters = HX::UICharacters::Instance) characters->OnCurrent(stage);
    state.SetLabel(stage ? "with the animal stage" : "stage hidden");
    benchwindow::TimeFrames(state, *window);
    state.counters["drawCalls"] = engine::Renderer::lastFrameStats().drawCalls;
    engine::FrameLoop::Reset();
}

}  // namespace

BENCHMARK(BM_MenuBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScreenSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    return benchwindow::RunAndCloseWindow(argc, argv);
}
