#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/FrameHook.h"

namespace engine {

namespace {

struct Core;

// A tween or callback placed in a sequence at a time.
struct Child {
    double at = 0.0;
    std::unique_ptr<Core> core;  // empty for a callback
    std::function<void()> callback;
    bool fired = false;
};

struct Core {
    uint32_t id = 0;
    double delay = 0.0;
    double duration = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::shared_ptr<AnimationCurve> curve;
    bool unscaled = false;
    bool hasTarget = false;
    Handle target;  // the object named by SetTarget
    Handle owner;   // its game object, when the target is a component

    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    std::vector<Child> children;  // a sequence

    int64_t createdFrame = 0;
    double clock = 0.0;  // seconds since made, delay included
    bool started = false;
    bool finished = false;  // the last cycle has run (its OnComplete called)
    bool killed = false;
    bool paused = false;
    bool inSequence = false;
    int64_t cyclesDone = 0;

    ~Core();

    bool TargetDead() const { return hasTarget && ObjectTable::Lookup(target) == nullptr; }
    double TotalLength() const {
        if (loops < 0) return INFINITY;
        return delay + duration * loops;
    }
    float Progress(double u) const {
        const float t = static_cast<float>(u);
        return curve ? curve->Evaluate(t) : EaseValue(ease, t);
    }

    // Puts the tween at `local` seconds since it was made (delay included), firing the callbacks
    // of everything passed on the way.
    void Seek(double local);
    void SeekChildren(double time);
    void Fire(const std::function<void()>& fn) {
        if (fn && !killed) fn();
    }
};

// Tweens by id: those run by the registry and those inside sequences. Never destroyed, so that
// tweens still alive at exit do not outlive it.
std::unordered_map<uint32_t, Core*>& Index() {
    static auto* index = new std::unordered_map<uint32_t, Core*>();
    return *index;
}

Core::~Core() {
    Index().erase(id);
}

void Core::Seek(double local) {
    // Inside a sequence a finished tween can still be placed again (the sequence loops or runs
    // backwards); its callbacks do not fire twice.
    if (killed || (finished && !inSequence)) return;
    if (local < delay) return;
    if (TargetDead()) {
        killed = true;
        return;
    }
    if (!started) {
        started = true;
        if (begin) begin();
        Fire(onStart);
        if (killed) return;
    }
    const double run = local - delay;
    if (duration <= 0.0) {
        // No duration: straight to the end, once, whatever the loops.
        if (apply) apply(Progress(loopType == LoopType::PingPong && loops > 0 && loops % 2 == 0 ? 0.0 : 1.0));
        if (!children.empty()) SeekChildren(0.0);
        Fire(onUpdate);
        if (!finished) {
            finished = true;
            cyclesDone = 1;
            Fire(onStepComplete);
            Fire(onComplete);
        }
        return;
    }
    const int64_t cycle = static_cast<int64_t>(std::floor(run / duration));
    const bool last = loops >= 0 && cycle >= loops;
    double u;
    int64_t reached;
    if (last) {
        reached = loops;
        u = (loopType == LoopType::PingPong && loops % 2 == 0) ? 0.0 : 1.0;
    } else {
        reached = cycle;
        u = (run - static_cast<double>(cycle) * duration) / duration;
        if (loopType == LoopType::PingPong && cycle % 2 == 1) u = 1.0 - u;
    }
    if (!children.empty()) {
        if (reached > cyclesDone) {
            // Finish the cycle that ended, then let the next one play its callbacks again.
            const bool backwards = loopType == LoopType::PingPong && (reached - 1) % 2 == 1;
            SeekChildren(backwards ? 0.0 : duration);
            if (!last) {
                for (auto& c : children) {
                    c.fired = false;
                    if (c.core) {
                        c.core->cyclesDone = 0;
                        c.core->finished = false;
                    }
                }
            }
        }
        SeekChildren(u * duration);
    }
    if (apply) apply(Progress(u));
    Fire(onUpdate);
    while (cyclesDone < reached && !killed) {
        ++cyclesDone;
        Fire(onStepComplete);
    }
    if (last && !killed && !finished) {
        finished = true;
        Fire(onComplete);
    }
}

void Core::SeekChildren(double time) {
    // Only children that have begun are placed, so that a later tween of the same value does
    // not write its start over an earlier one that is still running.
    for (size_t i = 0; i < children.size() && !killed; ++i) {
        Child& c = children[i];
        if (time < c.at) continue;
        if (c.core) {
            c.core->Seek(std::min(time - c.at, c.core->TotalLength()));
        } else if (!c.fired) {
            c.fired = true;
            Fire(c.callback);
        }
    }
}

struct Registry {
    std::vector<std::unique_ptr<Core>> running;  // in the order they were made
    uint32_t nextId = 0;
    FrameHook hook{FramePhase::Tween, [](double dt) { Update(dt); }};

    static Registry& Get() {
        static auto* r = new Registry();  // never destroyed: see Index()
        return *r;
    }

    static void Update(double scaledDelta);
    Core* Add(std::unique_ptr<Core> core) {
        if (hook.Ensure()) running.clear();  // the loop was reset: what ran before is gone
        core->id = ++nextId;
        core->createdFrame = Time::frameCount();
        Index()[core->id] = core.get();
        running.push_back(std::move(core));
        return running.back().get();
    }
    // Takes a tween out of the running list (to be put into a sequence).
    std::unique_ptr<Core> Detach(uint32_t id) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if ((*it)->id == id) {
                std::unique_ptr<Core> core = std::move(*it);
                running.erase(it);
                return core;
            }
        }
        return nullptr;
    }
};

void Registry::Update(double scaledDelta) {
    Registry& r = Get();
    const double unscaledDelta = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    const size_t count = r.running.size();  // tweens made meanwhile start next frame
    for (size_t i = 0; i < count; ++i) {
        Core* core = r.running[i].get();
        if (core->killed || core->finished || core->paused || core->createdFrame == frame) continue;
        core->clock += core->unscaled ? unscaledDelta : scaledDelta;
        core->Seek(core->clock);
    }
    std::erase_if(r.running, [](const std::unique_ptr<Core>& c) { return c->killed || c->finished; });
}

Core* Find(uint32_t id) {
    if (id == 0) return nullptr;
    auto& index = Index();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

Core* FindLive(uint32_t id) {
    Core* c = Find(id);
    return c && !c->killed && !c->finished ? c : nullptr;
}

void KillCore(Core& core, bool complete) {
    if (core.killed || core.finished) return;
    if (complete && !core.TargetDead()) {
        if (core.loops < 0) {
            // Endless: finish the cycle it is in, then end as if it were the last.
            const double run = std::max(0.0, core.clock - core.delay);
            const double cycle = core.duration > 0.0 ? std::floor(run / core.duration) : 0.0;
            core.loops = static_cast<int>(cycle) + 1;
        }
        core.Seek(core.TotalLength());
    }
    core.killed = true;
}

bool Matches(const Core& core, Handle h) {
    return core.hasTarget && (core.target == h || core.owner == h);
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetDelay(double seconds) {
    if (Core* c = FindLive(id_)) c->delay = std::max(0.0, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (Core* c = FindLive(id_)) {
        c->ease = ease;
        c->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    if (Core* c = FindLive(id_)) c->curve = std::make_shared<AnimationCurve>(std::move(curve));
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = FindLive(id_)) {
        if (loops == 0 || loops < -1) {
            Log::Warning("tween: " + std::to_string(loops) + " loops makes no sense; playing once");
            loops = 1;
        }
        if (loops < 0 && c->inSequence) {
            Log::Warning("tween: an endless tween inside a sequence plays once");
            loops = 1;
        }
        c->loops = loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (Core* c = FindLive(id_)) c->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (Core* c = FindLive(id_)) {
        c->hasTarget = target != nullptr;
        c->target = target ? target->handle() : Handle{};
        c->owner = {};
        if (auto* component = dynamic_cast<const Component*>(target))
            if (GameObject* go = component->gameObject()) c->owner = go->handle();
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (Core* c = FindLive(id_)) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Core* c = FindLive(id_)) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (Core* c = FindLive(id_)) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Core* c = FindLive(id_)) c->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (Core* c = FindLive(id_)) KillCore(*c, complete);
}
void Tween::Pause() {
    if (Core* c = FindLive(id_)) c->paused = true;
}
void Tween::Play() {
    if (Core* c = FindLive(id_)) c->paused = false;
}
bool Tween::IsActive() const {
    return FindLive(id_) != nullptr;
}
bool Tween::IsPlaying() const {
    const Core* c = FindLive(id_);
    return c && !c->paused && c->started;
}
double Tween::Elapsed() const {
    const Core* c = Find(id_);
    return c ? std::max(0.0, c->clock - c->delay) : 0.0;
}
double Tween::duration() const {
    const Core* c = Find(id_);
    return c ? c->duration : 0.0;
}

// ---- Sequence ----

namespace {

// The sequence's length follows its children.
void Refit(Core& seq) {
    for (const auto& c : seq.children)
        seq.duration = std::max(seq.duration, c.at + (c.core ? c.core->TotalLength() : 0.0));
}

void Put(Tween& seqTween, double at, Tween child) {
    Core* seq = FindLive(seqTween.id());
    if (!seq || seq->started) return;  // a sequence is filled before it starts
    std::unique_ptr<Core> core = Registry::Get().Detach(child.id());
    if (!core) {
        Log::Warning("tween: only a tween that is not already running in a sequence can be added to one");
        return;
    }
    core->inSequence = true;
    if (core->loops < 0) core->loops = 1;
    core->clock = 0.0;
    seq->children.push_back(Child{std::max(0.0, at), std::move(core), {}, false});
    Refit(*seq);
}

}  // namespace

// A sequence is filled in the frame it is made, before its first step.
Sequence::Sequence() : tween_(tween::Make(0.0, {}, {})) {}

Sequence& Sequence::Append(Tween t) {
    Core* seq = FindLive(tween_.id());
    lastStart_ = seq ? seq->duration : 0.0;
    Put(tween_, lastStart_, t);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    Put(tween_, lastStart_, t);
    return *this;
}
Sequence& Sequence::Insert(double at, Tween t) {
    Put(tween_, at, t);
    return *this;
}
Sequence& Sequence::AppendInterval(double seconds) {
    if (Core* seq = FindLive(tween_.id())) seq->duration += std::max(0.0, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Core* seq = FindLive(tween_.id());
    return InsertCallback(seq ? seq->duration : 0.0, std::move(fn));
}
Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
    if (Core* seq = FindLive(tween_.id()); seq && !seq->started) {
        seq->children.push_back(Child{std::max(0.0, at), nullptr, std::move(fn), false});
        seq->duration = std::max(seq->duration, at);
    }
    return *this;
}

// ---- free functions ----

namespace tween {

Tween Make(double duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto core = std::make_unique<Core>();
    core->duration = std::max(0.0, duration);
    core->begin = std::move(begin);
    core->apply = std::move(apply);
    return Tween(Registry::Get().Add(std::move(core))->id);
}

Tween DelayedCall(double seconds, std::function<void()> fn, bool unscaled) {
    Tween t = Make(0.0, {}, {});
    t.SetDelay(seconds).SetUnscaled(unscaled).OnComplete(std::move(fn));
    return t;
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const Handle h = target->handle();
    int n = 0;
    for (auto& core : Registry::Get().running) {
        if (!core->killed && !core->finished && Matches(*core, h)) {
            KillCore(*core, complete);
            ++n;
        }
    }
    return n;
}

bool IsTweening(const Object* target) {
    if (!target) return false;
    const Handle h = target->handle();
    for (auto& core : Registry::Get().running)
        if (!core->killed && !core->finished && Matches(*core, h)) return true;
    return false;
}

int KillAll(bool complete) {
    int n = 0;
    for (auto& core : Registry::Get().running) {
        if (!core->killed && !core->finished) {
            KillCore(*core, complete);
            ++n;
        }
    }
    return n;
}

int ActiveCount() {
    int n = 0;
    for (auto& core : Registry::Get().running)
        if (!core->killed && !core->finished) ++n;
    return n;
}

}  // namespace tween
}  // namespace engine
