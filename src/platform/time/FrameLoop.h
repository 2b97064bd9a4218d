#pragma once
// One frame, in this order (the order is pinned by tests):
//   input hooks -> pending Starts -> fixed steps (FixedUpdate, physics hooks) -> pending Starts ->
//   Update -> routines -> tween hooks, delayed invocations -> animation hooks -> LateUpdate ->
//   render hooks -> end-of-frame routines -> destroy queue -> pending scene operations ->
//   SDK jobs that fell due -> main-thread work posted by other threads (MainThreadDispatcher::Main)
//   -> end-of-frame hooks.
// While the application is paused (Application::IsPaused: an ad on screen, the window minimised
// or in the background) a frame runs only the hooks added with `whilePaused` (input, the SDK
// presentation, rendering, the mixer): game phases, both clocks, routines, tweens, invocations,
// scene operations and the dispatcher wait. Such frames still count as frames.
// Every frame first moves the SDK clock on by its real time (a no-op for the steady clock).
// Engine modules (physics, tweening, animation, rendering, input) plug in through hooks, so the
// object model knows none of them.

#include <cstdint>
#include <functional>

namespace engine {

// Begin hooks run first in every frame, before the frame decides whether it is paused.
enum class FramePhase { Begin, Input, Physics, Tween, Animation, Render, EndOfFrame };

class FrameLoop {
  public:
    using Hook = std::function<void(double deltaSeconds)>;

    // Physics hooks get the fixed step; the others the scaled frame time (Input and Render: real).
    static uint32_t AddHook(FramePhase phase, Hook hook, int order = 0, bool whilePaused = false);
    static void RemoveHook(uint32_t id);

    // Runs one frame that lasted `realDelta` seconds of real time.
    static void Step(double realDelta);
    // Runs `frames` frames of `delta` each (headless runs and tests).
    static void Run(int frames, double delta = 1.0 / 60.0);

    // True while the frame being run (or the last one) is a paused frame.
    static bool Paused();

    // Forgets hooks, routines, invocations, scenes and clocks (tests and shutdown).
    static void Reset();
};

}  // namespace engine
