// The weapon shop's costs:
//   - building the six rifles of the showcase and drawing their six slot pictures on the CPU, as
//     the menu does when it is built (no GL needed);
//   - a weapon-screen frame at 1280x720 on whatever GL the offscreen driver gives (Mesa's
//     llvmpipe here), with the showcase camera drawing the shown rifle and without it:
//       SDL_VIDEODRIVER=offscreen taskset -c 0,1 build/<dir>/bench/bench_ShopBench
// The frame is the whole frame loop plus the finish of the GL work: the weapon screen prefab over a
// backdrop camera, showing the .50.

#include <benchmark/benchmark.h>

#include "BenchWindow.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/Controller.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/res/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/WeaponScreen.h"
#include "scenes/prefabs/WeaponShowcase.h"
#include "shop/InventoryModel.h"
#include "shop/InventoryUI.h"

namespace {

void BM_SixRiflesAndPictures(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::FrameLoop::Reset();
        engine::Resources::ClearGenerated();
        state.ResumeTiming();
        scenes::WeaponShowcase rig = scenes::MakeWeaponShowcase();
        scenes::models::RegisterRiflePictures();
        benchmark::DoNotOptimize(rig.root);
    }
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_SixRiflesAndPictures)->Unit(benchmark::kMillisecond);

void BM_SixRiflePictures(benchmark::State& state) {
    for (auto _ : state)
        for (HX::WeaponType type : scenes::models::RifleTypes())
            benchmark::DoNotOptimize(scenes::models::RiflePicture(type, scenes::models::kRiflePictureWidth,
                                                                  scenes::models::kRiflePictureHeight));
}
BENCHMARK(BM_SixRiflePictures)->Unit(benchmark::kMillisecond);

using benchwindow::TheWindow;

void BM_WeaponScreenFrame(benchmark::State& state) {
    const bool showcase = state.range(0) != 0;
    engine::Window* window = TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::FrameLoop::Reset();
    engine::KeyValueStore::Profile().Open(":memory:");
    engine::GameObject::Create("Controller")->AddComponent<HX::Controller>();
    HX::Controller::Instance->SetEnergy(5);
    scenes::models::RegisterRiflePictures();
    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop");
    auto* camera = backdrop->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    // The real screen on a canvas of its own, the rifle standing on it as in the menu.
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Menu", 10);
    engine::ui::RectTransform* panel =
        engine::ui::CreateStretched("Panel", engine::ui::RectTransform::Of(canvas->gameObject()));
    panel->gameObject()->SetActive(false);
    scenes::WeaponScreenParts screen = scenes::MakeWeaponScreen(*panel);
    screen.showcase.camera->interfaceOrder = canvas->drawListOrder + canvas->sortingOrder + 1;
    panel->gameObject()->SetActive(true);
    engine::FrameLoop::Step(1.0 / 60.0);
    screen.screen->Show(static_cast<int>(HX::WeaponType::Sniper_6));
    screen.showcase.camera->gameObject()->SetActive(showcase);
    for (int i = 0; i < 30; ++i) {  // uploads, shader builds and the pose tween happen here
        engine::FrameLoop::Step(1.0 / 60.0);
        window->Present();
    }
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        window->Present();  // offscreen: waits for the rasterizer
    }
    state.counters["triangles"] = engine::Renderer::lastFrameStats().triangles;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_WeaponScreenFrame)
    ->ArgName("showcase")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunAndCloseWindow(argc, argv);
}
