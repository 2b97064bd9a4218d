// Frame cost of the hunt with its HUD, 1280x720, quality 0, on whatever GL the offscreen driver
// gives: the game started on a level as `--level` starts it, the hunt begun, and then frames timed
// looking over the open HUD, through the rifle's scope, and through the scope in thermal view.
// The aim and the thermal view are asked for through the game's own input, as a player would.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_HudBench
// Read it against BM_RenderFloor of bench_RenderBench, run in the same session.

#include <benchmark/benchmark.h>

#include "BenchWindow.h"

#include <string>

#include "flow/PrivacyPolicy.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "scenes/Scenes.h"

namespace {

enum class View { Hud = 0, Scope = 1, Thermal = 2 };

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMode = 0, kLevel = 3;  // a thermal level past the hunting lessons

// Steps frames until `ready` holds; false when it has not within `frames`.
template <class F>
bool StepUntil(engine::Window& window, F ready, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (ready()) return true;
        engine::FrameLoop::Step(kFrame);
        window.Present();
    }
    return ready();
}

void BM_HuntFrame(benchmark::State& state) {
    const View view = static_cast<View>(state.range(0));
    engine::Window* window = benchwindow::TheWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::FrameLoop::Reset();
    engine::Input::Reset();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::KeyValueStore::Profile().Open(":memory:");
    static std::string error;
    static const bool registered = [] {
        scenes::RegisterGameContent();
        return scenes::RegisterScenes(error);
    }();
    if (!registered) {
        state.SkipWithError(error.c_str());
        return;
    }
    scenes::LaunchSettings launch;
    launch.mode = kMode;
    launch.level = kLevel;
    launch.quality = 0;
    if (!scenes::Launch(launch, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A fresh profile asks for consent first: accepted, as a player taps ACCEPT.
    HX::PrivacyPolicy* consent = nullptr;
    if (StepUntil(
            *window, [&] { return (consent = engine::FindObjectOfType<HX::PrivacyPolicy>()) != nullptr; },
            60))
        consent->PrivacyPolicyAccepted();
    HX::GameController* mission = nullptr;
    if (!StepUntil(
            *window, [&] { return (mission = engine::FindObjectOfType<HX::GameController>()) != nullptr; },
            1200)) {
        state.SkipWithError("the hunt did not load");
        return;
    }
    StepUntil(
        *window, [] { return false; }, 30);  // the intro settles
    mission->OnStartGame();
    StepUntil(
        *window, [] { return false; }, 60);  // the rifle comes out
    if (view != View::Hud) {
        engine::Input::SetButton("Aim", true);
        if (!StepUntil(
                *window, [&] { return mission->IsAim(); }, 300)) {
            state.SkipWithError("the scope did not come up");
            return;
        }
    }
    if (view == View::Thermal) {
        engine::Input::SetButton("Thermal", true);
        const bool on = StepUntil(
            *window, [&] { return mission->isThermal; }, 60);
        engine::Input::SetButton("Thermal", false);
        if (!on) {
            state.SkipWithError("the thermal view did not come on");
            return;
        }
        // Thermal time runs out in play: keep it topped up so every timed frame is thermal.
        mission->thermalTime = 1e6f;
    }
    benchwindow::TimeFrames(state, *window);
    if (view == View::Thermal && !mission->isThermal) state.SkipWithError("the thermal view went off");
    const engine::RenderStats& s = engine::Renderer::lastFrameStats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["peakRSS_MB"] = benchwindow::PeakRssMb();
    state.SetLabel(view == View::Hud ? "hud" : view == View::Scope ? "scope" : "scope+thermal");
    engine::Input::Reset();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_HuntFrame)
    ->ArgName("view")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunAndCloseWindow(argc, argv);
}
