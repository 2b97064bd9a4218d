#include "Runners.h"
#include "platform/app/Application.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/time/FrameLoop.h"

int RunHeadless(const Options& options) {
    const double dt = 1.0 / options.fps;
    // Without --frames the run lasts until the game asks to quit (the bot does when it is done).
    const int frames = options.frames.value_or(-1);
    engine::SdkOverlay::Install();
    StartSdkShow(options.sdk);
    for (int i = 0; frames < 0 || i < frames; ++i) {
        engine::FrameLoop::Step(dt);
        if (engine::Application::Instance().QuitRequested()) break;
    }
    return 0;
}
