#include "platform/time/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkWorker.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

struct HookEntry {
    uint32_t id;
    FramePhase phase;
    int order;
    bool whilePaused;
    FrameLoop::Hook hook;
};

struct Loop {
    std::vector<HookEntry> hooks;
    uint32_t nextId = 0;
    bool paused = false;
};

Loop& L() {
    static Loop loop;
    return loop;
}

void RunHooks(FramePhase phase, double delta) {
    // A hook may add or remove hooks: walk a copy of the ones present now.
    const bool paused = L().paused;
    std::vector<HookEntry> current;
    for (const auto& h : L().hooks)
        if (h.phase == phase && (h.whilePaused || !paused)) current.push_back(h);
    for (auto& h : current) h.hook(delta);
}

// At most this many fixed steps per frame; a longer stall drops simulated time instead of
// spiralling.
constexpr int kMaxFixedStepsPerFrame = 10;

}  // namespace

uint32_t FrameLoop::AddHook(FramePhase phase, Hook hook, int order, bool whilePaused) {
    Loop& l = L();
    HookEntry e{++l.nextId, phase, order, whilePaused, std::move(hook)};
    auto it = std::upper_bound(l.hooks.begin(), l.hooks.end(), e,
                               [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; });
    l.hooks.insert(it, std::move(e));
    return l.nextId;
}

void FrameLoop::RemoveHook(uint32_t id) {
    std::erase_if(L().hooks, [id](const HookEntry& h) { return h.id == id; });
}

bool FrameLoop::Paused() {
    return L().paused;
}

void FrameLoop::Step(double realDelta) {
    SdkClock::Advance(realDelta);
    L().paused = false;
    RunHooks(FramePhase::Begin, realDelta);
    if (Application::Instance().IsPaused()) {
        L().paused = true;
        Time::BeginPausedFrame();
        RunHooks(FramePhase::Input, realDelta);
        RunHooks(FramePhase::Render, realDelta);
        SdkWorker::WaitForDueJobs();
        RunHooks(FramePhase::EndOfFrame, realDelta);
        return;
    }
    Time::BeginFrame(realDelta);
    RunHooks(FramePhase::Input, realDelta);
    Lifecycle::RunStarts();

    int steps = 0;
    while (Time::fixedTime() + Time::fixedDeltaTime() <= Time::time() + 1e-9) {
        if (++steps > kMaxFixedStepsPerFrame) {
            // Catch up by skipping: the simulation runs slower than real time for this frame.
            while (Time::fixedTime() + Time::fixedDeltaTime() <= Time::time() + 1e-9) {
                Time::BeginFixedStep();
                Time::EndFixedStep();
            }
            break;
        }
        Time::BeginFixedStep();
        Lifecycle::RunFixedUpdate();
        RunHooks(FramePhase::Physics, Time::fixedDeltaTime());
        Time::EndFixedStep();
    }

    Lifecycle::RunStarts();
    Lifecycle::RunUpdate();
    RoutineScheduler::ResumeAfterUpdate();
    RunHooks(FramePhase::Tween, Time::deltaTime());
    Lifecycle::RunInvocations();
    RunHooks(FramePhase::Animation, Time::deltaTime());
    Lifecycle::RunLateUpdate();
    RunHooks(FramePhase::Render, realDelta);
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::RunDestroyQueue();
    SceneManager::ProcessPending();
    // What the SDK workers had to do by now is posted before the drain, so that a seed drains
    // the same work in the same frame on every run.
    SdkWorker::WaitForDueJobs();
    MainThreadDispatcher::Main().Drain();
    RunHooks(FramePhase::EndOfFrame, realDelta);
}

void FrameLoop::Run(int frames, double delta) {
    for (int i = 0; i < frames; ++i) Step(delta);
}

void FrameLoop::Reset() {
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Lifecycle::Reset();
    L().hooks.clear();
    L().paused = false;
    Time::Reset();
    Layers::ResetNames();
}

}  // namespace engine
