// The windowed runner: window and GL renderer up, the game's bootstrap, then the frame loop on
// real time until the window closes, the game quits or --frames run out.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Runners.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/time/FrameLoop.h"

int RunWindowed(const Options& options, const std::function<void()>& bootstrap,
                const std::function<void()>& finish) {
    engine::WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    // A screenshot run measures nothing against the display's refresh.
    wo.vsync = options.screenshot.empty();
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "stagmire: %s\n", error.c_str());
        return 1;
    }
    if (!engine::Renderer::InitGL(window->drawableWidth(), window->drawableHeight(), error)) {
        std::fprintf(stderr, "stagmire: %s\n", error.c_str());
        return 1;
    }
    if (options.quality) engine::QualitySettings::SetQualityLevel(*options.quality);
    window->AddEventListener([](const SDL_Event& e) {
        engine::Input::HandleSdlEvent(e);
        engine::Application::Instance().HandleSdlEvent(e);
    });
    engine::Application::Instance().SetWindowed(true);  // addresses open in the desktop's browser
    if (bootstrap) bootstrap();
    // Over whatever scene the bootstrap put up: the game, the interface showcase or a viewer.
    engine::SdkOverlay::Install();
    StartSdkShow(options.sdk);

    const int frames = options.frames.value_or(options.screenshot.empty() ? -1 : 2);
    int status = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (int i = 0; frames < 0 || i < frames; ++i) {
        if (!window->PumpEvents()) break;
        const Clock::time_point now = Clock::now();
        // A stall (a breakpoint, a dragged window) must not become one huge step.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
        last = now;
        engine::FrameLoop::Step(dt);
        const bool lastFrame = frames >= 0 && i + 1 == frames;
        if (lastFrame && !options.screenshot.empty()) {
            if (!engine::Renderer::SaveScreenshot(options.screenshot, error)) {
                std::fprintf(stderr, "stagmire: %s\n", error.c_str());
                status = 1;
            }
        }
        window->Present();
        if (engine::Application::Instance().QuitRequested()) break;
    }
    if (finish) finish();
    // GPU objects go while their context still exists; scenes go first so nothing draws again.
    engine::FrameLoop::Reset();
    engine::Renderer::Shutdown();
    return status;
}
