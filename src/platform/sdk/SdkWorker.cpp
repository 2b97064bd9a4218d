#include "platform/sdk/SdkWorker.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/sdk/SdkClock.h"
#include "platform/text/Log.h"

namespace engine {

using Key = std::pair<int64_t, uint64_t>;  // due time (SdkClock microseconds), sequence

// Shared with the thread, so that a callback may destroy the worker it runs on.
struct SdkWorker::State {
    std::string name;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<Key, Job> jobs;
    uint64_t sequence = 0;
    bool running = false;  // a job is executing
    bool stop = false;
    std::thread::id threadId;

    // Caller holds the mutex.
    bool DueOrRunning(int64_t now) const {
        return running || (!jobs.empty() && jobs.begin()->first.first <= now);
    }
};

namespace {

// Every live worker, so that the clock can wake them and the frame loop can wait for them.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<SdkWorker::State>> states;

    std::vector<std::shared_ptr<SdkWorker::State>> Live() {
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<SdkWorker::State>> live;
        std::erase_if(states, [](const auto& w) { return w.expired(); });
        for (auto& w : states)
            if (auto s = w.lock()) live.push_back(std::move(s));
        return live;
    }
};

Registry& Workers() {
    static Registry registry;
    return registry;
}

}  // namespace

SdkWorker::SdkWorker(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    std::lock_guard lock(Workers().mutex);
    Workers().states.push_back(state_);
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
    const int64_t due = SdkClock::NowMicros() + std::max<int64_t>(0, delay.count()) * 1000;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stop) return;
        state_->jobs.emplace(Key{due, state_->sequence++}, std::move(job));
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

bool SdkWorker::HasDueWork() const {
    std::lock_guard lock(state_->mutex);
    return state_->DueOrRunning(SdkClock::NowMicros());
}

bool SdkWorker::WaitForDueJobs(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int64_t now = SdkClock::NowMicros();
    // A job may post to another worker; go round until a pass finds every worker done.
    for (bool waited = true; waited;) {
        waited = false;
        for (const auto& state : Workers().Live()) {
            std::unique_lock lock(state->mutex);
            if (!state->DueOrRunning(now)) continue;
            waited = true;
            // The thread may be sleeping on an older deadline of the steady clock.
            state->wake.notify_all();
            if (!state->idle.wait_until(lock, deadline,
                                        [&] { return state->stop || !state->DueOrRunning(now); })) {
                lock.unlock();
                Log::Warning(state->name + ": a due SDK job did not finish within " +
                             std::to_string(timeout.count()) + " ms; the frame goes on without it");
                return false;
            }
        }
    }
    return true;
}

void SdkWorker::WakeAll() {
    for (const auto& state : Workers().Live()) {
        { std::lock_guard lock(state->mutex); }  // no lost wake-up between a check and a wait
        state->wake.notify_all();
    }
}

void SdkWorker::Run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    while (!state->stop) {
        if (state->jobs.empty()) {
            state->wake.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
            continue;
        }
        auto first = state->jobs.begin();
        const int64_t now = SdkClock::NowMicros();
        if (first->first.first > now) {
            if (SdkClock::Stepped()) {
                state->wake.wait(lock);  // the clock wakes us when it moves
            } else {
                state->wake.wait_for(lock, std::chrono::microseconds(first->first.first - now));
            }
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
        // Waiters look for "idle" and for "nothing due any more": tell them after every job.
        state->idle.notify_all();
    }
}

}  // namespace engine
