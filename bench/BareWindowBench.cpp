// The memory floor of the platform: a process that opens the game's 1280x720 GL window and draws
// one textured quad with the lit shader, nothing of the game loaded. Compare the game's peak
// resident memory (for example `/usr/bin/time -v stagmire --autoplay --level 0:0 --frames 600`)
// with this one's, taken in the same session:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_BareWindowBench

#include <benchmark/benchmark.h>

#include "BenchWindow.h"

namespace {

void BM_BareWindow(benchmark::State& state) {
    engine::Window* window = benchwindow::TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    benchwindow::BuildFloorScene();
    benchwindow::TimeFrames(state, *window);
    state.counters["peakRSS_MB"] = benchwindow::PeakRssMb();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_BareWindow)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunAndCloseWindow(argc, argv);
}
