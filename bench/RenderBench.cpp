// Frame cost of the renderer: a full map with one animal of every kind in view, 1280x720, at each
// quality level and on each map, on whatever GL the offscreen driver gives (Mesa's llvmpipe here):
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_RenderBench
// BM_RenderFloor is what one textured, lit layer over the whole screen costs on the same driver;
// read the map frames against it (a map frame of 1.5 floors has room to spare).
// A frame is the whole frame loop (animation, culling, drawing) plus the finish of the GL work.
// Counters: triangles, draw calls and instances per frame, CPU of all threads per frame, peak
// resident memory of the process.

#include <benchmark/benchmark.h>

#include "BenchWindow.h"

#include <algorithm>
#include <string>

#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"
#include "scenes/models/AnimalParade.h"

namespace {

using benchwindow::PeakRssMb;
using benchwindow::ProcessCpuSeconds;
using benchwindow::TheWindow;
using benchwindow::TimeFrames;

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

// The floor: one textured, lit layer over the whole screen.
void BM_RenderFloor(benchmark::State& state) {
    engine::Window* window = TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    benchwindow::BuildFloorScene();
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

int main(int argc, char** argv) {
    return benchwindow::RunAndCloseWindow(argc, argv);
}
