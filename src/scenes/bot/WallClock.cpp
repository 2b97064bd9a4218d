#include "scenes/bot/WallClock.h"

#include <mutex>

#include "platform/sdk/SdkClock.h"

namespace scenes::bot {
namespace {

// The clock is read from any thread (the SDK stand-ins stamp their lines), set on the main one.
struct State {
    std::mutex lock;
    int64_t utcTicks = 0;   // the instant the clock was set to
    int64_t sdkMicros = 0;  // the run's time then
    bool installed = false;
};
State& Shared() {
    static State state;
    return state;
}

engine::DateTime Read(State& s) {
    const int64_t elapsed = (engine::SdkClock::NowMicros() - s.sdkMicros) * 10;  // 100 ns ticks
    return engine::DateTime::FromTicks(s.utcTicks + elapsed, engine::DateTimeKind::Utc);
}

void Install(State& s, const engine::DateTime& now) {
    s.utcTicks = now.UtcTicks();
    s.sdkMicros = engine::SdkClock::NowMicros();
    if (s.installed) return;
    s.installed = true;
    engine::Clock::SetSource([] {
        State& state = Shared();
        std::lock_guard<std::mutex> hold(state.lock);
        return Read(state);
    });
}

}  // namespace

void SetWallClock(const engine::DateTime& now) {
    State& s = Shared();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        Install(s, now);
    }
    engine::Clock::SetLocalOffsetMinutes(now.Kind() == engine::DateTimeKind::Local ? now.OffsetMinutes() : 0);
}

void ShiftWallClock(engine::TimeSpan span) {
    // Ours once set, else the machine's; read outside the lock, which the source takes.
    const engine::DateTime now = engine::Clock::UtcNow();
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    Install(s, now + span);
}

void ResetWallClock() {
    State& s = Shared();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.installed = false;
    }
    engine::Clock::SetSource({});
    engine::Clock::SetLocalOffsetMinutes(std::nullopt);
}

}  // namespace scenes::bot
