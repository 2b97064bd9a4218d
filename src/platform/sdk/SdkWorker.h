#pragma once
// The background thread of an SDK stand-in: runs jobs in due-time order (posting order among jobs
// due at the same time), the way a real SDK raises its callbacks off the main thread. The thread
// starts with the first job. Destroying the worker drops jobs not yet started.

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

    // Thread-safe. `delay` counts real time from now.
    void Post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until no job is waiting or running; false when `timeout` ran out first. Jobs that
    // post further jobs are waited for too.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Drops jobs not yet started (tests).
    void Cancel();
    bool OnWorkerThread() const;

  private:
    using Key = std::pair<std::chrono::steady_clock::time_point, uint64_t>;  // due time, sequence
    // Shared with the thread, so that a callback may destroy the worker it runs on.
    struct State {
        std::string name;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::map<Key, Job> jobs;
        uint64_t sequence = 0;
        bool running = false;  // a job is executing
        bool stop = false;
        std::thread::id threadId;
    };
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace engine
