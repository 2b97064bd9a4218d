#pragma once
// The background thread of an SDK stand-in: runs jobs in due-time order (posting order among jobs
// due at the same time), the way a real SDK raises its callbacks off the main thread. Due times
// count on the SdkClock. The thread starts with the first job. Destroying the worker drops jobs
// not yet started.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class SdkWorker {
  public:
    using Job = std::function<void()>;

    explicit SdkWorker(std::string name);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Thread-safe. `delay` counts SdkClock time from now.
    void Post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until no job is waiting or running; false when `timeout` (real time) ran out first.
    // Jobs that post further jobs are waited for too. With a stepped clock, a job that is not due
    // yet is still waiting: advance the clock.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Drops jobs not yet started (tests).
    void Cancel();
    bool OnWorkerThread() const;
    // True while a job is due (its time has come) or running.
    bool HasDueWork() const;

    // The frame loop calls this before it drains the main-thread dispatcher: every worker runs the
    // jobs whose time has come, so that what they post is drained in this frame and not in one that
    // depends on thread timing. Frames with nothing due return at once. A worker that takes longer
    // than `timeout` is logged and left behind. False on a time-out.
    static bool WaitForDueJobs(std::chrono::milliseconds timeout = std::chrono::seconds(2));
    // Wakes every worker to look at the clock again (the SdkClock calls it when it moves).
    static void WakeAll();

    struct State;

  private:
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace engine
