#pragma once
// Work handed to the main thread by other threads (SDK callbacks, worker threads). Any thread
// posts; the frame loop drains once per frame on the main thread, running the work in the order
// it was posted. Work posted while a drain runs waits for the next drain, so a job that posts
// itself cannot stall a frame.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class MainThreadDispatcher {
  public:
    using Work = std::function<void()>;

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Thread-safe. An empty function is ignored.
    void Post(Work work);
    // Runs everything posted before the call; returns how many jobs ran. A job that throws is
    // logged and the rest still run. Remembers the calling thread as the main thread.
    size_t Drain();
    // Jobs waiting for the next drain.
    size_t Pending() const;
    // True on the thread that drained last (false before the first drain).
    bool IsMainThread() const;
    // Drops waiting work and forgets the main thread (tests and shutdown).
    void Clear();

    // The dispatcher drained by the game's frame loop.
    static MainThreadDispatcher& Main();

  private:
    mutable std::mutex mutex_;
    std::deque<Work> queue_;
    std::thread::id mainThread_;
};

}  // namespace engine
