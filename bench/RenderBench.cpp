// Frame cost of the renderer: a full map with one animal of every kind in view, 1280x720, at each
// quality level and on each map, on whatever GL the offscreen driver gives (Mesa's llvmpipe here):
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 build/<dir>/bench/bench_RenderBench
// A frame is the whole frame loop (animation, culling, drawing) plus the finish of the GL work.
// Counters: triangles, draw calls and instances per frame, CPU of all threads per frame, peak
// resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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
    for (int i = 0; i < 20; ++i) {  // uploads and shader builds happen here, not in the timing
        engine::FrameLoop::Step(1.0 / 60.0);
        window->Present();
    }
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        window->Present();  // offscreen: waits for the rasterizer
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpuAllThreads_ms"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / frames;
    const engine::RenderStats& s = engine::Renderer::lastFrameStats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["peakRSS_MB"] = PeakRssMb();
    state.SetLabel(map->name + " q" + std::to_string(quality));
    engine::FrameLoop::Reset();
    engine::QualitySettings::SetQualityLevel(0);
}

BENCHMARK(BM_MapFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->ArgNames({"quality", "map"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
