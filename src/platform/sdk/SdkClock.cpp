/*
 * Supplies SDK time in microseconds, either following steady_clock or standing still until Advance
 * moves it. NowMicros chooses by the stepped flag, and changes of mode or time end by waking the
 * workers.
 */
#include "platform/sdk/SdkClock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/sdk/SdkWorker.h"

namespace engine {
namespace {

using Steady = std::chrono::steady_clock;

struct ClockState {
    std::atomic<bool> stepped{false};
    std::atomic<int64_t> steppedMicros{0};
    // Zero is the clock's first use, as S() builds the state on demand.
    std::atomic<int64_t> steadyStart{Steady::now().time_since_epoch().count()};
};

ClockState& S() {
    static ClockState state;
    return state;
}

int64_t SteadyMicros() {
    const auto start = Steady::time_point(Steady::duration(S().steadyStart.load()));
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start).count();
}

}  // namespace

int64_t SdkClock::NowMicros() {
    return S().stepped ? S().steppedMicros.load() : SteadyMicros();
}

void SdkClock::SetStepped(bool stepped) {
    ClockState& s = S();
    if (s.stepped == stepped) return;
    // The switch keeps the time where it is, so that jobs already due stay due.
    if (stepped) {
        s.steppedMicros = SteadyMicros();
    } else {
        // Stepped time 2500000 puts the start 2.5 s before now, so steady time carries on from
        // there.
        s.steadyStart =
            (Steady::now() - std::chrono::microseconds(s.steppedMicros.load())).time_since_epoch().count();
    }
    // Set after the new mode's time, so a reader that sees the flag also sees that time.
    s.stepped = stepped;
    SdkWorker::WakeAll();
}

bool SdkClock::Stepped() {
    return S().stepped;
}

void SdkClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!S().stepped || !(seconds > 0.0)) return;
    S().steppedMicros += std::llround(seconds * 1e6);
    SdkWorker::WakeAll();
}

void SdkClock::Reset() {
    ClockState& s = S();
    s.stepped = false;
    s.steppedMicros = 0;
    s.steadyStart = Steady::now().time_since_epoch().count();
    SdkWorker::WakeAll();
}

}  // namespace engine
