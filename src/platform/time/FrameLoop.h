#pragma once
// One frame, in this order (the order is pinned by tests):
//   input hooks -> pending Starts -> fixed steps (FixedUpdate, physics hooks) -> pending Starts ->
//   Update -> routines -> tween hooks, delayed invocations -> animation hooks -> LateUpdate ->
//   render hooks -> end-of-frame routines -> destroy queue -> pending scene operations ->
//   main-thread work posted by other threads (MainThreadDispatcher::Main) -> end-of-frame hooks.
// Engine modules (physics, tweening, animation, rendering, input) plug in through hooks, so the
// object model knows none of them.

#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase { Input, Physics, Tween, Animation, Render, EndOfFrame };

class FrameLoop {
  public:
    using Hook = std::function<void(double deltaSeconds)>;

    // Physics hooks get the fixed step; the others the scaled frame time (Input and Render: real).
    static uint32_t AddHook(FramePhase phase, Hook hook, int order = 0);
    static void RemoveHook(uint32_t id);

    // Runs one frame that lasted `realDelta` seconds of real time.
    static void Step(double realDelta);
    // Runs `frames` frames of `delta` each (headless runs and tests).
    static void Run(int frames, double delta = 1.0 / 60.0);

    // Forgets hooks, routines, invocations, scenes and clocks (tests and shutdown).
    static void Reset();
};

}  // namespace engine
