/*
 * Advances the enabled animated components in the Animation phase and puts their poses on
 * transforms. Driver holds the list that OnEnable and OnDisable maintain, and its frame hook calls
 * Advance on the entries. ApplyPoseToBones writes a pose and remembers which bone stood at each
 * place; OweLastPose can later mark those bones instead of writing, and WriteOwedPose settles that
 * debt. The free functions wrap play time, collect the events passed in a step and deliver them to
 * components.
 */
#include "platform/anim/Animated.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/FrameHook.h"

namespace engine {

namespace {

// Every enabled animated component, in the order it was enabled.
struct Driver {
    std::vector<Ref<Animated>> live;
    FrameHook hook{FramePhase::Animation, [](double dt) { Run(dt); }};

    static Driver& Get() {
        static auto* d = new Driver();  // never destroyed: components may outlive statics at exit
        return *d;
    }
    static void Run(double scaledDelta) {
        Driver& d = Get();
        const double unscaled = Time::unscaledDeltaTime();
        // Walking a copy keeps the iteration valid. A component enabled during the pass first
        // advances on the next one, and one disabled meanwhile is skipped by the check below.
        const std::vector<Ref<Animated>> current = d.live;  // events may enable or disable others
        for (const auto& ref : current) {
            Animated* a = ref.get();
            if (!a || !a->isActiveAndEnabled()) continue;
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaledDelta);
        }
        // Entries of destroyed components are dropped only here, after the walk.
        std::erase_if(d.live, [](const Ref<Animated>& r) { return !r; });
    }
};

}  // namespace

void Animated::OnEnable() {
    Driver& d = Driver::Get();
    if (d.hook.Ensure()) d.live.clear();  // the loop was reset: those were all destroyed
    // A second entry would advance the component twice per frame.
    for (const auto& r : d.live)
        if (r.get() == this) return;
    d.live.emplace_back(this);
}

void Animated::OnDisable() {
    WriteOwedPose();  // the bones keep the last pose, as if it had been written
    std::erase_if(Driver::Get().live, [this](const Ref<Animated>& r) { return !r || r.get() == this; });
}

bool Animated::OweLastPose() {
    if (owing_) return true;
    if (!bound_) return false;
    // All bones are checked before the first is marked, so a refusal leaves none of them owing.
    for (size_t i = 0; i < placedCount_; ++i)
        if (!byIndex_[i].target.get()) return false;
    const uint64_t ticket = poseTicket();
    for (size_t i = 0; i < placedCount_; ++i) byIndex_[i].target.get()->Owe(ticket);
    owing_ = true;
    return true;
}

void Animated::WriteOwedPose() {
    if (!owing_) return;
    // The flag and the marks on the bones go first, because ApplyOwedPose writes to these same
    // bones and would otherwise call for the owed pose again.
    owing_ = false;
    const uint64_t ticket = poseTicket();
    for (size_t i = 0; i < placedCount_; ++i)
        if (Transform* t = byIndex_[i].target.get()) t->Forgive(ticket);
    ApplyOwedPose();
}

void Animated::ApplyPoseToBones(const Pose& pose) {
    Transform* root = transform();
    if (!root) return;
    // The vector only grows here. After a pose of 30 bones, one of 20 leaves ten old entries at
    // the end, and placedCount_ keeps them out of use.
    if (byIndex_.size() < pose.bones.size()) byIndex_.resize(pose.bones.size());
    placedCount_ = pose.bones.size();
    bound_ = true;
    for (size_t i = 0; i < pose.bones.size(); ++i) {
        const BonePose& bone = pose.bones[i];
        Transform* target = nullptr;
        if (bone.path.empty()) {
            target = root;
            byIndex_[i] = {bone.path, Ref<Transform>(root)};
        } else {
            Placed& placed = byIndex_[i];
            // The place held another bone last time, as after a change of clip; the map may still
            // know the new one, which saves a search of the hierarchy.
            if (!(placed.path == bone.path)) {
                const auto it = bones_.find(bone.path);
                placed = {bone.path, it != bones_.end() ? it->second : Ref<Transform>()};
            }
            target = placed.target.get();
            if (!target) {
                target = root->Find(bone.path.str());
                // A missing bone is looked for again later.
                placed.target = bones_.insert_or_assign(bone.path, Ref<Transform>(target)).first->second;
            }
        }
        // A missing bone does not stop the rest of the pose. Channels the pose leaves empty keep
        // the transform's current value.
        if (!target) continue;
        if (bone.position) target->SetLocalPosition(*bone.position);
        if (bone.rotation) target->SetLocalRotation(*bone.rotation);
        if (bone.scale) target->SetLocalScale(*bone.scale);
    }
    // Property targets are not cached: each non-empty path is searched for on every write.
    for (const auto& p : pose.properties) {
        Transform* target = p.path.empty() ? root : root->Find(p.path);
        if (target && target->gameObject())
            AnimatedProperties::Set(*target->gameObject(), p.property, p.value);
    }
}

void Animated::DispatchEvents(const std::vector<AnimationEvent>& events) {
    if (!fireEvents) return;
    for (const auto& e : events) {
        // Checked before each event, since the previous one may have disabled this component; the
        // remaining events are then dropped.
        if (!isActiveAndEnabled()) return;
        if (GameObject* go = gameObject()) SendAnimationEvent(*go, e.function, e.arg);
    }
}

bool SendAnimationEvent(GameObject& object, const std::string& function, const MessageArg& arg) {
    if (function.empty()) return false;
    auto callOn = [&](GameObject& go) {
        // Snapshot: an operation may add components.
        std::vector<Component*> answering;
        for (const auto& c : go.components())
            if (c->enabled() && c->HasOperation(function)) answering.push_back(c.get());
        for (Component* c : answering) c->CallOperation(function, arg);
        return !answering.empty();
    };
    // An inactive object receives nothing, and neither do its descendants.
    if (!object.activeInHierarchy()) return false;
    if (callOn(object)) return true;
    bool answered = false;
    object.VisitSubtree(false, [&](GameObject& go) {
        // The object itself has already been tried, so the walk moves on to its children.
        if (&go == &object) return true;
        answered = callOn(go);
        return !answered;
    });
    return answered;
}

// With length 2, Loop turns -0.5 into 1.5, PingPong turns 3 into 1 on the way back, and Once holds
// 3 at 2. The early return keeps fmod from dividing by zero.
double WrapClipTime(double length, WrapMode mode, double playTime) {
    if (length <= 0.0) return 0.0;
    switch (mode) {
        case WrapMode::Loop: {
            double t = std::fmod(playTime, length);
            return t < 0.0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            double t = std::fmod(playTime, 2.0 * length);
            if (t < 0.0) t += 2.0 * length;
            return t <= length ? t : 2.0 * length - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(playTime, 0.0, length);
}

void CollectClipEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                       std::vector<AnimationEvent>& out) {
    CollectEvents(clip.events, clip.Length(), mode, from, to, out);
}

void CollectEvents(const std::vector<AnimationEvent>& events, double len, WrapMode mode, double from,
                   double to, std::vector<AnimationEvent>& out) {
    // The interval excludes its start and includes its end, so consecutive steps do not report an
    // event on their common border twice. An event at time 0 is met in the first pass only if
    // `from` is below 0.
    if (events.empty() || !(to > from)) return;
    const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    if (!loops || len <= 0.0) {
        for (const auto& e : events)
            if (e.time > from && e.time <= to) out.push_back(e);
        return;
    }
    // Passes are numbered from 0. With len 2, a step from 1.9 to 4.1 covers passes 0 to 2, so a
    // looping event at time 0 is collected twice, at 2 and at 4.
    const int64_t first = static_cast<int64_t>(std::floor(std::max(from, 0.0) / len));
    const int64_t last = static_cast<int64_t>(std::floor(to / len));
    for (int64_t k = first; k <= last; ++k) {
        const bool back = mode == WrapMode::PingPong && k % 2 == 1;
        const double base = static_cast<double>(k) * len;
        const size_t n = events.size();
        for (size_t i = 0; i < n; ++i) {
            // On the way back a ping-pong pass meets its events in reverse order.
            const AnimationEvent& e = events[back ? n - 1 - i : i];
            // Play time of the event within this pass. With len 2, an event at 0.5 falls at 2 + (2
            // - 0.5) = 3.5 on the first way back.
            const double at = base + (back ? len - e.time : e.time);
            if (at > from && at <= to) out.push_back(e);
        }
    }
}

}  // namespace engine
