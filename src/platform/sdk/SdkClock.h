#pragma once
// The clock of the SDK stand-ins: the init delay, fill delays, presentation countdowns and toasts
// count on it. In a window it is the steady clock; headless (and in tests) it is stepped: the
// frame loop advances it by each frame's real time, so a seed gives the same SDK timing on every
// run. Thread-safe.

#include <cstdint>

namespace engine {

class SdkClock {
  public:
    // Microseconds since the clock started (or was reset).
    static int64_t NowMicros();
    static double NowSeconds() { return static_cast<double>(NowMicros()) * 1e-6; }

    // Stepped: time moves only by Advance. Steady: it follows std::chrono::steady_clock.
    static void SetStepped(bool stepped);
    static bool Stepped();
    // Moves a stepped clock on (no effect on the steady clock) and wakes the SDK workers.
    static void Advance(double seconds);
    // Back to zero, steady (tests).
    static void Reset();
};

}  // namespace engine
