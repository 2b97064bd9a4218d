/*
 * Passes jobs from any thread to the one that drains, through a queue guarded by a mutex. Drain
 * takes the whole queue in one swap and runs it unlocked, so a job may itself call Post.
 */
#include "platform/app/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/text/Log.h"

namespace engine {

void MainThreadDispatcher::Post(Work work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadDispatcher::Drain() {
    std::deque<Work> batch;
    {
        std::lock_guard lock(mutex_);
        mainThread_ = std::this_thread::get_id();
        batch.swap(queue_);
    }
    for (Work& work : batch) {
        // Posted work comes from SDK callbacks; one that fails must not take the frame down.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread work failed with an unknown exception");
        }
    }
    return batch.size();
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool MainThreadDispatcher::IsMainThread() const {
    std::lock_guard lock(mutex_);
    // Before the first drain mainThread_ holds the default id, which equals that of no running
    // thread.
    return mainThread_ == std::this_thread::get_id();
}

// Jobs that a running Drain has already swapped out are not dropped.
void MainThreadDispatcher::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    mainThread_ = std::thread::id();
}

MainThreadDispatcher& MainThreadDispatcher::Main() {
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

}  // namespace engine
