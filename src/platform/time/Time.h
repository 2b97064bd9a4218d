#pragma once
// The engine clocks. All in seconds, kept in double. Written only by the frame loop.

#include <cstdint>

namespace engine {

class Time {
  public:
    static double deltaTime();          // scaled duration of this frame (the fixed step inside FixedUpdate)
    static double unscaledDeltaTime();  // real duration of this frame
    static double time();               // scaled seconds since start (fixed time inside FixedUpdate)
    static double unscaledTime();       // real seconds since start
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();  // scaled seconds since the active scene loaded
    static double fixedDeltaTime();      // 0.02 unless set
    static double fixedTime();           // scaled time of the latest fixed step
    static int64_t frameCount();
    static double timeScale();
    static void SetTimeScale(double scale);  // >= 0; 0 pauses scaled time
    static void SetFixedDeltaTime(double step);
    static bool inFixedStep();

    // Frame loop only.
    static void BeginFrame(double realDelta);
    // A paused frame: counted, with both clocks standing still (frame times 0).
    static void BeginPausedFrame();
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
