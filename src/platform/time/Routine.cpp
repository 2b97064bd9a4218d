/*
 * Keeps started coroutines in one static list and resumes them when their recorded wait is over. A
 * co_await on a wait type writes a RoutineWait into the waiting coroutine's promise through
 * SetWait; ResumePass reads it back, asks Ready, and ResumeEntry runs the coroutine to its next
 * wait or its end. From Start on the scheduler owns the coroutine frame and destroys it through
 * Finish. Routines may start or stop others while they run, so Finish only empties an entry, and
 * Compact erases it once no pass is walking the list.
 */
#include "platform/time/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// An empty handle marks an entry that has ended and waits for Compact. While running is set the
// coroutine is on the call stack and its frame must not be destroyed; stopped then asks
// ResumeEntry to do it later.
struct Entry {
    uint32_t id = 0;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // identity only, for StopAll after the owner died
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
};

struct Scheduler {
    // Held by pointer so that an Entry& stays valid when a running routine starts another and the
    // vector grows.
    std::vector<std::unique_ptr<Entry>> entries;
    // Incremented before use, so the first id is 1 and 0 can mean "no routine".
    uint32_t nextId = 0;
    int passes = 0;  // > 0 while a resume pass walks the list: removal is deferred
};

Scheduler& S() {
    static Scheduler scheduler;
    return scheduler;
}

Entry* FindEntry(uint32_t id) {
    for (auto& e : S().entries)
        if (e->id == id && e->handle) return e.get();
    return nullptr;
}

void Finish(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

// Erasing would shift the indices and free the entries that outer calls still use, so it waits
// until passes is back at 0.
void Compact() {
    Scheduler& s = S();
    if (s.passes > 0) return;
    std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) { return !e->handle; });
}

// After the resume the routine has either recorded a new wait, ended, or been stopped from within.
// Only a natural end wakes its waiters here; those of a stopped routine go on when Ready no longer
// finds its id.
void ResumeEntry(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (!e.stopped && !e.handle.done()) return;
    const bool finished = !e.stopped;
    const uint32_t id = e.id;
    Finish(e);
    if (!finished) return;
    // A routine that waits for this one goes on in the same frame, as if it had run the child inline.
    for (size_t i = 0; i < S().entries.size(); ++i) {
        // Indexed, with the size read anew each time, because the resumed waiter may start
        // routines and grow the list.
        Entry& w = *S().entries[i];
        if (w.handle && !w.running && w.owner && w.handle.promise().wait.kind == WaitKind::Routine &&
            w.handle.promise().wait.routineId == id) {
            ResumeEntry(w);
        }
    }
}

bool Ready(const Entry& e) {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Seconds:
            // Both tests matter: paused frames raise the frame count while the clock stands still.
            return Time::frameCount() >= w.frame && Time::time() >= w.until;
        case WaitKind::RealSeconds:
            return Time::frameCount() >= w.frame && Time::unscaledTime() >= w.until;
        case WaitKind::NextFrame:
            return Time::frameCount() >= w.frame;
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::Until:
            return w.condition && w.condition();
        case WaitKind::Routine:
            return FindEntry(w.routineId) == nullptr;
    }
    return false;
}

void ResumePass(bool endOfFrame) {
    Scheduler& s = S();
    ++s.passes;
    // Routines started during this pass have already run to their first wait in Start, so they are
    // left out of it.
    const size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *s.entries[i];
        if (!e.handle || e.running) continue;
        if (!e.owner) {  // the owner died without stopping us
            Finish(e);
            continue;
        }
        const bool isEndOfFrame = e.handle.promise().wait.kind == WaitKind::EndOfFrame;
        if (endOfFrame != isEndOfFrame) continue;
        if (!endOfFrame && !Ready(e)) continue;
        ResumeEntry(e);
    }
    --s.passes;
    Compact();
}

void SetWait(Routine::Handle h, WaitKind kind, double until = 0.0, int64_t frame = 0,
             std::function<bool()> condition = {}, uint32_t routineId = 0) {
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.frame = frame;
    w.condition = std::move(condition);
    w.routineId = routineId;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    // Ending the process here means no exception from a routine body leaves resume(), so running
    // and passes need no unwinding.
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

void Routine::await_suspend(Handle waiting) {
    // The child runs to its first wait inside Start, before the parent's wait is recorded. If it
    // ends there, its id is already gone and the parent goes on when a later pass asks Ready.
    RoutineHandle child = RoutineScheduler::Start(waiting.promise().owner, std::move(*this));
    SetWait(waiting, WaitKind::Routine, 0.0, 0, {}, child.id);
}

bool RoutineHandle::await_ready() const noexcept {
    return !RoutineScheduler::IsRunning(*this);
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
    SetWait(waiting, WaitKind::Routine, 0.0, 0, {}, id);
}

// Time waits resume no earlier than the next frame, however short they are.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // At time 4.0 in frame 120, a wait of 2 seconds stores until = 6.0 and frame = 121.
    SetWait(h, WaitKind::Seconds, Time::time() + seconds, Time::frameCount() + 1);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::RealSeconds, Time::unscaledTime() + seconds, Time::frameCount() + 1);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::NextFrame, 0.0, Time::frameCount() + 1);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Until, 0.0, 0, condition);
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Until, 0.0, 0, [c = condition] { return !c(); });
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    Scheduler& s = S();
    auto entry = std::make_unique<Entry>();
    entry->id = ++s.nextId;
    entry->owner = owner;
    entry->ownerKey = owner;
    entry->handle = routine.Release();
    // Set before the first resume, because the body may await a child at once, which reads the
    // owner from this promise.
    entry->handle.promise().owner = owner;
    entry->handle.promise().id = entry->id;
    Entry& e = *entry;
    s.entries.push_back(std::move(entry));
    // Copied now because Compact may free the entry if the routine ends at once.
    const uint32_t id = e.id;
    // A routine runs at once up to its first wait.
    ++s.passes;
    ResumeEntry(e);
    --s.passes;
    Compact();
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) {
        e->stopped = true;
        // A routine that stops itself keeps running to its next suspension; ResumeEntry then
        // destroys it.
        if (!e->running) Finish(*e);
        Compact();
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : S().entries) {
        if (e->ownerKey != owner || !e->handle) continue;
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    return handle.id != 0 && FindEntry(handle.id) != nullptr;
}

size_t RoutineScheduler::Count(const Component* owner) {
    size_t n = 0;
    for (auto& e : S().entries)
        if (e->handle && !e->stopped && (!owner || e->ownerKey == owner)) ++n;
    return n;
}

void RoutineScheduler::ResumeAfterUpdate() {
    ResumePass(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumePass(true);
}

// nextId is not reset, so a handle from before the call cannot match a routine started later.
void RoutineScheduler::Clear() {
    Scheduler& s = S();
    for (auto& e : s.entries) {
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    Compact();
}

}  // namespace engine
