// Frame cost of the renderer: a full map with one animal of every kind in view, 1280x720, at each
// quality level and on each map, on whatever GL the offscreen driver gives (Mesa's llvmpipe here):
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_RenderBench
// BM_RenderFloor is what one textured, lit layer over the whole screen costs on the same driver;
// read the map frames against it (a map frame of 1.5 floors has room to spare).
// A frame is the whole frame loop (animation, culling, drawing) plus the finish of the GL work.
// Counters: triangles, draw calls and instances per frame, CPU of all threads per frame, peak
// resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/models/AnimalParade.h"

namespace {

engine::Window* TheWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.resizable = false;
        o.vsync = false;
        std::string error;
        auto w = engine::Window::Open(o, error);
        if (w && !engine::Renderer::InitGL(w->drawableWidth(), w->drawableHeight(), error)) w.reset();
        if (!w) std::fprintf(stderr, "no GL window: %s\n", error.c_str());
        return w;
    }();
    return window.get();
}

// CPU seconds of every thread of the process, the rasterizer's included.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Times frames of whatever scene is built, as BM_MapFrame does.
void TimeFrames(benchmark::State& state, engine::Window& window) {
    for (int i = 0; i < 20; ++i) {  // uploads and shader builds happen here, not in the timing
        engine::FrameLoop::Step(1.0 / 60.0);
        window.Present();
    }
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        window.Present();  // offscreen: waits for the rasterizer
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpuAllThreads_ms"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / frames;
}

void BM_MapFrame(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const int environment = static_cast<int>(state.range(1));
    engine::Window* window = TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    std::string error;
    const scenes::MapData* map = scenes::FindMap(environment, error);
    if (!map) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::FrameLoop::Reset();
    engine::QualitySettings::SetQualityLevel(quality);
    scenes::models::BuildParade(*map, false);
    TimeFrames(state, *window);
    const engine::RenderStats& s = engine::Renderer::lastFrameStats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["peakRSS_MB"] = PeakRssMb();
    state.SetLabel(map->name + " q" + std::to_string(quality));
    engine::FrameLoop::Reset();
    engine::QualitySettings::SetQualityLevel(0);
}

// One screen-filling quad with the lit shader and a mipmapped ground-like texture (filtered as the
// game filters its textures), under an orthographic camera that clears to a colour.
void BM_RenderFloor(benchmark::State& state) {
    engine::Window* window = TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::FrameLoop::Reset();
    engine::QualitySettings::SetQualityLevel(0);
    engine::GameObject* cam = engine::GameObject::Create("FloorCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    auto texture = std::make_shared<engine::Image>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texture->Set(
                x, y,
                {static_cast<uint8_t>(60 + (x * 7 + y * 3) % 90), static_cast<uint8_t>(90 + (x ^ y) % 80),
                 static_cast<uint8_t>(40 + (y * 5) % 50), 255});
    auto material = engine::Material::Create("Lit", "Floor");
    material->SetMainTexture(texture);
    material->SetTextureScale("_MainTex", {8.0f, 8.0f});
    engine::MeshBuilder b;
    b.Quad(engine::Vec3(-2.0f, -1.1f, 0.0f), engine::Vec3(4.0f, 0.0f, 0.0f), engine::Vec3(0.0f, 2.2f, 0.0f),
           false);
    engine::GameObject* quad = engine::GameObject::Create("Floor");
    quad->transform()->SetPosition(engine::Vec3(0.0f, 0.0f, -5.0f));
    quad->AddComponent<engine::MeshRenderer>(b.Build("floor"), material);
    TimeFrames(state, *window);
    state.counters["drawCalls"] = engine::Renderer::lastFrameStats().drawCalls;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_RenderFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK(BM_MapFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->ArgNames({"quality", "map"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
