/*
 * Delivers component callbacks and keeps the queues behind them in one shared State. Activation
 * runs Awake once, then OnEnable, and queues the component for RunStarts; the update phases call
 * only components that have started. Structural changes mark the phase lists dirty, and the next
 * phase rebuilds them. Queued work holds Refs that are resolved just before use, because a
 * callback may destroy the target in the meantime.
 */
#include "platform/object/Lifecycle.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

struct Invocation {
    Ref<Component> target;
    // Only compared by address, so cancelling and querying need not resolve the target.
    const Component* key = nullptr;
    std::string operation;
    double at = 0.0;
    double rate = -1.0;  // <= 0: once
    bool done = false;
};

// QueueDestroy fills one of the two references. A time of minus infinity makes the entry due at
// the next run of the queue, whatever the clock reads.
struct DestroyEntry {
    Ref<GameObject> object;
    Ref<Component> component;
    double at = 0.0;
};

struct State {
    std::vector<Ref<Component>> startQueue;
    // Per-phase lists in scene order, rebuilt when the hierarchy or the set of components changes.
    std::vector<Ref<Component>> fixedList, updateList, lateList;
    bool orderDirty = true;
    std::vector<Invocation> invocations;
    std::vector<DestroyEntry> destroyQueue;
};

State& S() {
    static State state;
    return state;
}

bool Building(const GameObject& go) {
    return go.scene() && go.scene()->isBuilding();
}

void RebuildOrder() {
    State& s = S();
    s.fixedList.clear();
    s.updateList.clear();
    s.lateList.clear();
    SceneManager::VisitLoadedObjects(true, [&](GameObject& go) {
        for (const auto& c : go.components()) {
            const uint8_t flags = c->typeInfo().updateFlags;
            if (flags & kFixedUpdate) s.fixedList.emplace_back(c.get());
            if (flags & kUpdate) s.updateList.emplace_back(c.get());
            if (flags & kLateUpdate) s.lateList.emplace_back(c.get());
        }
        return true;
    });
    s.orderDirty = false;
}

// The member pointer picks the phase list. Activity is tested here rather than when the list is
// built, because RefreshActive does not mark the order dirty. A component that an earlier call in
// the same phase disabled or destroyed is therefore skipped.
template <class F>
void RunPhase(std::vector<Ref<Component>> State::*list, F&& call) {
    State& s = S();
    if (s.orderDirty) RebuildOrder();
    const std::vector<Ref<Component>> snapshot = s.*list;  // components may come and go meanwhile
    for (const auto& ref : snapshot) {
        Component* c = ref.get();
        if (c && c->started() && c->isActiveAndEnabled()) call(*c);
    }
}

// Lists parents before their descendants, inactive ones included; DestroyObjectNow relies on this
// order when it walks the list backwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

}  // namespace

void Lifecycle::Activate(Component& c) {
    if (c.destroyed_ || !c.gameObject()) return;
    if (!c.awoken_) {
        // Set before the call, so that an activation triggered from inside Awake cannot run it a
        // second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated the object or torn this component down; OnEnable must not
        // follow then.
        if (!c.gameObject()->activeInHierarchy() || c.destroyed_) return;
    }
    if (c.enabled() && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.OnEnable();
        if (!c.started() && !c.startQueued_) {
            c.startQueued_ = true;
            S().startQueue.emplace_back(&c);
        }
    }
}

// OnDisable goes out only if OnEnable did, so the two stay paired. Routines stop when the object
// goes inactive, but keep running when just the component is disabled.
void Lifecycle::Deactivate(Component& c, bool stopRoutines) {
    if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.OnDisable();
    }
    if (stopRoutines) RoutineScheduler::StopAll(&c);
}

void Lifecycle::DestroyObjectNow(GameObject& go) {
    Lifecycle::Teardown(go);
    Transform* t = go.transform();
    Scene* scene = go.scene();
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // The parent is outside the subtree and lives on, so it must drop its link before the child is
    // freed.
    if (Transform* parent = t->parent()) {
        parent->UnlinkDestroyedChild(t);
    }
    // Children first, so that no object outlives the parent that lists it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::unique_ptr<GameObject> owned = scene->Disown(*it);
        owned.reset();
    }
    Lifecycle::MarkOrderDirty();
}

// Recomputes the cached flag from the object's own flag, its parent and the destroy mark; a root
// counts as having an active parent once it is in a scene. An unchanged result ends the walk, so a
// child switched off by itself shields everything below it.
void Lifecycle::RefreshActive(GameObject& go) {
    Transform* parent = go.transform()->parent();
    const bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : go.scene() != nullptr;
    const bool now = go.activeSelf() && parentActive && !go.destroyQueued();
    if (now == go.activeInHierarchy()) return;
    go.activeInHierarchy_ = now;
    Ref<GameObject> self(&go);
    // While the scene is being built only the flags change; Awaken delivers the callbacks
    // afterwards.
    if (!Building(go)) {
        std::vector<Ref<Component>> snapshot;
        for (const auto& c : go.components()) snapshot.emplace_back(c.get());
        for (auto& ref : snapshot) {
            Component* c = ref.get();
            // A callback may switch the object back. The nested refresh has then already dealt
            // with the components, so the rest of this pass is dropped.
            if (!c || go.activeInHierarchy() != now) continue;
            if (now)
                Activate(*c);
            else
                Deactivate(*c, true);
        }
    }
    // A callback may have freed the object, and its transform could no longer be read.
    if (!self) return;
    const auto children = go.transform()->children();
    for (Transform* child : children) RefreshActive(*child->gameObject());
}

void Lifecycle::ComponentAdded(Component& c) {
    GameObject* go = c.gameObject();
    if (go->activeInHierarchy() && !Building(*go)) Activate(c);
}

void Lifecycle::EnabledChanged(Component& c) {
    GameObject* go = c.gameObject();
    if (!go || !go->activeInHierarchy() || Building(*go)) return;
    if (c.enabled())
        Activate(c);
    else
        Deactivate(c, false);
}

void Lifecycle::Awaken(GameObject& root) {
    // Collected before the first callback runs, so that Awake can change the hierarchy without
    // disturbing the walk.
    std::vector<Ref<GameObject>> objects;
    root.VisitSubtree(false, [&](GameObject& go) {
        objects.emplace_back(&go);
        return true;
    });
    for (auto& ref : objects) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<Ref<Component>> snapshot;
        for (const auto& c : go->components()) snapshot.emplace_back(c.get());
        for (auto& cref : snapshot)
            if (Component* c = cref.get(); c && go->activeInHierarchy()) Activate(*c);
    }
}

void Lifecycle::AwakenScene(Scene& scene) {
    const auto roots = scene.GetRootGameObjects();
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& ref : refs)
        if (GameObject* go = ref.get()) Awaken(*go);
}

void Lifecycle::Teardown(GameObject& go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        // Marked before the callbacks, so that a RefreshActive they trigger cannot make the object
        // active again.
        o->destroyQueued_ = true;
        for (const auto& c : o->components()) TeardownComponent(*c);
    }
    for (GameObject* o : subtree) o->activeInHierarchy_ = false;
}

void Lifecycle::TeardownComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.OnDisable();
    }
    // Set between the two callbacks: during OnDestroy, GetComponent no longer finds the component,
    // and a repeated teardown returns at once.
    c.destroyed_ = true;
    // A component that never had Awake gets no OnDestroy either.
    if (c.awoken_) c.OnDestroy();
    RoutineScheduler::StopAll(&c);
    CancelInvokeAll(c);
    MarkOrderDirty();
}

void Lifecycle::RunStarts() {
    State& s = S();
    if (s.startQueue.empty()) return;
    std::vector<Ref<Component>> batch;
    // Taking the whole batch leaves an empty queue, so components enabled by a Start wait for the
    // next call.
    batch.swap(s.startQueue);
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started() || !c->isActiveAndEnabled()) continue;  // queued again at its next OnEnable
        c->started_ = true;
        c->Start();
    }
}

void Lifecycle::RunFixedUpdate() {
    RunPhase(&State::fixedList, [](Component& c) { c.FixedUpdate(); });
}
void Lifecycle::RunUpdate() {
    RunPhase(&State::updateList, [](Component& c) { c.Update(); });
}
void Lifecycle::RunLateUpdate() {
    RunPhase(&State::lateList, [](Component& c) { c.LateUpdate(); });
}

void Lifecycle::MarkOrderDirty() {
    S().orderDirty = true;
}

void Lifecycle::QueueDestroy(GameObject& object, double delay) {
    DestroyEntry e;
    e.object = &object;
    // A delay of 2 requested at time 10 falls due at the first run where the time is at least 12.
    e.at = delay > 0.0 ? Time::time() + delay : -std::numeric_limits<double>::infinity();
    if (delay <= 0.0) object.destroyQueued_ = true;
    S().destroyQueue.push_back(std::move(e));
}

void Lifecycle::QueueDestroy(Component& component, double delay) {
    DestroyEntry e;
    e.component = &component;
    e.at = delay > 0.0 ? Time::time() + delay : -std::numeric_limits<double>::infinity();
    S().destroyQueue.push_back(std::move(e));
}

void Lifecycle::RunDestroyQueue() {
    State& s = S();
    if (s.destroyQueue.empty()) return;
    const double now = Time::time();
    std::vector<DestroyEntry> due;
    std::vector<DestroyEntry> later;
    for (auto& e : s.destroyQueue) (e.at <= now ? due : later).push_back(std::move(e));
    // Put back before anything is destroyed, so that requests made by teardown callbacks land in
    // the live queue and wait for the next run.
    s.destroyQueue.swap(later);
    for (auto& e : due) {
        // Resolved one by one: an entry whose target went with an earlier one, such as a duplicate
        // request, does nothing.
        if (GameObject* go = e.object.get()) {
            DestroyObjectNow(*go);
        } else if (Component* c = e.component.get()) {
            // Callbacks must run first, since EraseComponent frees the component.
            TeardownComponent(*c);
            GameObject* owner = c->gameObject();
            owner->EraseComponent(c);
        }
    }
}

// A negative delay counts as zero. Repeated requests for the same operation add up instead of
// replacing each other.
void Lifecycle::Invoke(Component& component, std::string_view operation, double delay, double rate) {
    Invocation inv;
    inv.target = &component;
    inv.key = &component;
    inv.operation = std::string(operation);
    inv.at = Time::time() + std::max(0.0, delay);
    inv.rate = rate;
    S().invocations.push_back(std::move(inv));
}

void Lifecycle::CancelInvoke(const Component& component, std::string_view operation) {
    // Only marks entries, because an operation called from RunInvocations may cancel, and erasing
    // here would shift the indices that loop uses.
    for (auto& inv : S().invocations)
        if (inv.key == &component && inv.operation == operation) inv.done = true;
}

void Lifecycle::CancelInvokeAll(const Component& component) {
    for (auto& inv : S().invocations)
        if (inv.key == &component) inv.done = true;
}

// An empty operation matches whatever is pending for the component.
bool Lifecycle::IsInvoking(const Component& component, std::string_view operation) {
    for (const auto& inv : S().invocations)
        if (!inv.done && inv.key == &component && (operation.empty() || inv.operation == operation))
            return true;
    return false;
}

void Lifecycle::RunInvocations() {
    State& s = S();
    const double now = Time::time();
    const size_t count = s.invocations.size();  // invocations added meanwhile wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Entries are reached by index each time, since a called operation may add invocations and
        // reallocate the vector.
        if (s.invocations[i].done || s.invocations[i].at > now) continue;
        Component* c = s.invocations[i].target.get();
        if (!c) {
            s.invocations[i].done = true;
            continue;
        }
        if (s.invocations[i].rate > 0.0)
            s.invocations[i].at += s.invocations[i].rate;
        else
            s.invocations[i].done = true;
        // Copied, because the entry may move while the operation runs.
        const std::string operation = s.invocations[i].operation;
        // An inactive object takes no delayed calls; a repeating one stays scheduled.
        if (c->gameObject() && c->gameObject()->activeInHierarchy()) c->CallOperation(operation);
    }
    std::erase_if(s.invocations, [](const Invocation& inv) { return inv.done; });
}

// Drops pending work without delivering callbacks.
void Lifecycle::Reset() {
    State& s = S();
    s.startQueue.clear();
    s.fixedList.clear();
    s.updateList.clear();
    s.lateList.clear();
    s.orderDirty = true;
    s.invocations.clear();
    s.destroyQueue.clear();
}

}  // namespace engine
