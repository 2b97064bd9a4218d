#pragma once
// What the frame benchmarks share: one 1280x720 GL window for the process, CPU and memory
// counters, the timed frame loop, and the floor scene (one textured, lit layer over the screen).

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

namespace benchwindow {

inline std::unique_ptr<engine::Window>& WindowSlot() {
    static std::unique_ptr<engine::Window> window;
    return window;
}

// The GL side goes down while the renderer's own lists and the scenes still exist, not among the
// static destructors at exit.
inline void CloseWindow() {
    std::unique_ptr<engine::Window>& window = WindowSlot();
    if (!window) return;
    engine::FrameLoop::Reset();
    engine::Renderer::Shutdown();
    window.reset();
}

inline engine::Window* TheWindow() {
    std::unique_ptr<engine::Window>& window = WindowSlot();
    if (window) return window.get();
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.resizable = false;
    o.vsync = false;
    std::string error;
    window = engine::Window::Open(o, error);
    if (window && !engine::Renderer::InitGL(window->drawableWidth(), window->drawableHeight(), error))
        window.reset();
    if (!window) std::fprintf(stderr, "no GL window: %s\n", error.c_str());
    return window.get();
}

// The main of a benchmark that draws: runs the benchmarks, then closes the window.
inline int RunAndCloseWindow(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseWindow();
    return 0;
}

// CPU seconds of every thread of the process, the rasterizer's included.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

inline double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Times frames of whatever scene is built, as BM_MapFrame does.
inline void TimeFrames(benchmark::State& state, engine::Window& window) {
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

// One screen-filling quad with the lit shader and a mipmapped ground-like texture (filtered as the
// game filters its textures), under an orthographic camera that clears to a colour.
inline void BuildFloorScene() {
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
}

}  // namespace benchwindow
