#pragma once
// Tweens: a value moved from where it is to an end value over a duration, through an ease, after
// an optional delay, with loops and callbacks. Any value a getter and setter can reach can be
// tweened (see TransformTweens.h and UiTweens.h for the usual ones):
//
//   engine::tween::To<float>([&] { return gauge->fill; }, [&](float v) { gauge->fill = v; }, 1.0f, 0.5)
//       .SetDelay(1.0).SetEase(engine::Ease::Spring).OnComplete([] { ... });
//   engine::tween::DelayedCall(2.0, [] { ... });
//
// Timing rules:
// - Tweens advance in the frame loop's Tween phase, after Update and routines. A tween made
//   during a frame starts counting at the next frame, so its time is measured from the game time
//   at which it was made (as routines and delayed invocations do).
// - Scaled tweens follow the game clock (they stand still at time scale 0); SetUnscaled(true)
//   tweens follow real time.
// - The start value is read when the delay is over, just before OnStart.
// - Several tweens on the same value run in the order they were made: the later one writes last.
// - A tween with a target (SetTarget, set by every helper) stops silently once the target dies;
//   Kill(target) stops the tweens of a target (or of any component of a target object).
// - Loops count whole cycles: SetLoops(3) plays three times, -1 forever. Ping-pong cycles run
//   back and forth (the ease runs mirrored on the way back). OnStepComplete follows each cycle,
//   OnComplete the last one (never for endless tweens).
// A settings call on a finished or killed tween does nothing, so handles may be kept freely.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/math/MathTypes.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, PingPong };

class Tween;
namespace tween {
Tween Make(double duration, std::function<void()> begin, std::function<void(float)> apply);
}

class Tween {
  public:
    Tween() = default;

    // Settings: chain them right after making the tween.
    Tween& SetDelay(double seconds);                                // >= 0; before the start
    Tween& SetEase(Ease ease);                                      // default Linear
    Tween& SetEase(AnimationCurve curve);                           // progress over 0 .. 1
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // cycles in all, -1 endless
    Tween& SetUnscaled(bool unscaled = true);                       // real time, ignores pauses
    Tween& SetTarget(const Object* target);                         // see Kill(target)
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);  // after each change of the value
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween where it is; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value (of the last cycle; of this cycle for endless tweens), then ends.
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;    // made, and neither finished nor killed
    bool IsPlaying() const;   // active, not paused, and past its delay
    double Elapsed() const;   // seconds run since the delay ended, over all cycles
    double duration() const;  // seconds of one cycle
    uint32_t id() const { return id_; }

  private:
    friend Tween tween::Make(double, std::function<void()>, std::function<void(float)>);
    explicit Tween(uint32_t id) : id_(id) {}
    uint32_t id_ = 0;
};

// Tweens played one after another or side by side, as one tween (which can loop, be delayed and
// be killed like any other). Tweens put into a sequence are run by it.
class Sequence {
  public:
    Sequence();

    Sequence& Append(Tween tween);             // after everything so far
    Sequence& Join(Tween tween);               // together with the last appended
    Sequence& Insert(double at, Tween tween);  // at `at` seconds from the sequence start
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(double at, std::function<void()> fn);

    Tween& tween() { return tween_; }
    operator Tween() const { return tween_; }

  private:
    Tween tween_;
    double lastStart_ = 0.0;
};

// Linear blends for the tweened value types (unclamped, so that back and elastic eases overshoot).
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline double TweenLerp(double a, double b, float t) {
    return a + (b - a) * t;
}
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline Vec4 TweenLerp(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * t;
}
inline Quat TweenLerp(const Quat& a, const Quat& b, float t) {
    return math::SlerpUnclamped(a, b, t);
}

namespace tween {

// The core: `apply` gets the eased progress (0 at the start value, 1 at the end, beyond for
// overshooting eases); `begin` runs when the delay is over. Both may be empty.
Tween Make(double duration, std::function<void()> begin, std::function<void(float)> apply);

// The value reached through `getter`/`setter` tweened to `end`, starting from where it is.
template <class T, class Get, class Set>
Tween To(Get getter, Set setter, T end, double duration) {
    auto start = std::make_shared<T>();
    return Make(
        duration, [start, getter] { *start = getter(); },
        [start, setter, end](float e) { setter(TweenLerp(*start, end, e)); });
}

// A value tweened from `from` to `to`, handed to `setter` at every step.
template <class T, class Set>
Tween FromTo(Set setter, T from, T to, double duration) {
    return Make(duration, {}, [setter, from, to](float e) { setter(TweenLerp(from, to, e)); });
}

// Calls `fn` once after `seconds` (game time, or real time when `unscaled`).
Tween DelayedCall(double seconds, std::function<void()> fn, bool unscaled = false);

// Stops every tween whose target is `target`, or is a component of `target` (an object).
// Returns how many. With `complete` they jump to their end first and call OnComplete.
int Kill(const Object* target, bool complete = false);
bool IsTweening(const Object* target);
int KillAll(bool complete = false);
int ActiveCount();

}  // namespace tween
}  // namespace engine
