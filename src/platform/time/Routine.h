#pragma once
// Routines: work that spans frames, written as C++20 coroutines returning `Routine`.
//
//   engine::Routine Animal::Flee() {
//       co_await engine::WaitForSeconds(2.0);   // game time: stretched by the time scale
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([this] { return reached; });
//   }
//   StartRoutine(Flee());
//
// A routine runs at once up to its first wait. Time and frame waits resume in the frame loop
// right after update; WaitForEndOfFrame resumes after render. Awaiting another Routine starts it
// under the same owner and resumes when it has finished. A routine belongs to a component and is
// stopped when that component's object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;               // clock value to resume at (Seconds, RealSeconds)
    int64_t frame = 0;                // earliest frame to resume in
    std::function<bool()> condition;  // Until
    uint32_t routineId = 0;           // Routine: the routine waited for
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;
        uint32_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from inside another routine: run it as a child and wait for it.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle waiting);
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// Identifies a started routine for StopRoutine, and can be awaited like the routine itself.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// The waits. Each is awaited with co_await inside a Routine.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The scheduler behind Component::StartRoutine; the frame loop drives it.
class RoutineScheduler {
  public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t Count(const Component* owner = nullptr);
    // Resumes every routine whose wait is over (all kinds but EndOfFrame).
    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    static void Clear();
};

}  // namespace engine
