/*
 * Keeps the scaled, real and fixed-step clocks in one static Clocks that the getters read.
 * BeginFrame moves the frame clocks on; between BeginFixedStep and EndFixedStep, time() and
 * deltaTime() answer from the fixed clock instead.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

struct Clocks {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedDelta = 0.02;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    int64_t frame = 0;
    bool inFixed = false;
    double frameTime = 0.0;  // scaled time at the start of the frame, restored after fixed steps
};

Clocks& C() {
    static Clocks clocks;
    return clocks;
}

}  // namespace

double Time::deltaTime() {
    return C().inFixed ? C().fixedDelta : C().delta;
}
double Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
double Time::time() {
    return C().inFixed ? C().fixedTime : C().time;
}
double Time::unscaledTime() {
    return C().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return C().unscaledTime;
}
double Time::fixedDeltaTime() {
    return C().fixedDelta;
}
double Time::fixedTime() {
    return C().fixedTime;
}
int64_t Time::frameCount() {
    return C().frame;
}
double Time::timeScale() {
    return C().timeScale;
}
bool Time::inFixedStep() {
    return C().inFixed;
}

void Time::SetTimeScale(double scale) {
    // A negative scale becomes 0, so scaling cannot turn time backwards.
    C().timeScale = std::max(0.0, scale);
}

void Time::SetFixedDeltaTime(double step) {
    assert(step > 0.0);
    C().fixedDelta = step;
}

void Time::BeginFrame(double realDelta) {
    Clocks& c = C();
    ++c.frame;
    c.unscaledDelta = realDelta;
    c.unscaledTime += realDelta;
    // With realDelta 0.1 and scale 0.5, real time gains 0.1 and scaled time 0.05.
    c.delta = realDelta * c.timeScale;
    c.time += c.delta;
}

void Time::BeginPausedFrame() {
    Clocks& c = C();
    ++c.frame;
    // Zeroed so that hooks run while paused don't read the previous frame's durations.
    c.unscaledDelta = 0.0;
    c.delta = 0.0;
}

void Time::BeginFixedStep() {
    Clocks& c = C();
    // Advanced first, so the first step of 0.02 already sees time 0.02.
    c.fixedTime += c.fixedDelta;
    c.inFixed = true;
}

void Time::EndFixedStep() {
    C().inFixed = false;
}

void Time::Reset() {
    // Also puts the time scale and fixed step back to their defaults.
    C() = Clocks{};
}

}  // namespace engine
