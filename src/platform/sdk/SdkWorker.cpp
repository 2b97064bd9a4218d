#include "platform/sdk/SdkWorker.h"

#include <exception>

#include "platform/text/Log.h"

namespace engine {

SdkWorker::SdkWorker(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        state_->jobs.clear();
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (!thread_.joinable()) return;
    // A callback that destroys its own SDK object cannot join the thread it runs on.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void SdkWorker::Post(Job job, std::chrono::milliseconds delay) {
    if (!job) return;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stop) return;
        state_->jobs.emplace(Key{std::chrono::steady_clock::now() + delay, state_->sequence++},
                             std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread(Run, state_);
            state_->threadId = thread_.get_id();
        }
    }
    state_->wake.notify_all();
}

bool SdkWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout, [this] { return state_->jobs.empty() && !state_->running; });
}

void SdkWorker::Cancel() {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.clear();
    }
    state_->idle.notify_all();
}

bool SdkWorker::OnWorkerThread() const {
    std::lock_guard lock(state_->mutex);
    return state_->threadId == std::this_thread::get_id();
}

void SdkWorker::Run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    while (!state->stop) {
        if (state->jobs.empty()) {
            state->wake.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
            continue;
        }
        auto first = state->jobs.begin();
        if (first->first.first > std::chrono::steady_clock::now()) {
            state->wake.wait_until(lock, first->first.first);
            continue;  // a sooner job may have arrived meanwhile
        }
        Job job = std::move(first->second);
        state->jobs.erase(first);
        state->running = true;
        lock.unlock();
        // SDK callbacks run game-side code; a throwing one must not end the process.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(state->name + " callback failed: " + e.what());
        } catch (...) {
            Log::Error(state->name + " callback failed with an unknown exception");
        }
        job = nullptr;  // release captures before reporting idle
        lock.lock();
        state->running = false;
        if (state->jobs.empty()) state->idle.notify_all();
    }
}

}  // namespace engine
