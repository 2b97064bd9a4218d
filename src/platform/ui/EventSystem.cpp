/*
 * Turns touches and the mouse wheel into events on interface components. Each finger has a shared
 * record that lives from its first frame until the first Process call that no longer sees it, and
 * carries the press and drag targets between frames. Process raycasts every finger, picks its
 * targets when the press begins, then sends press, drag, release and click events as the finger
 * moves and lifts. Targets are found by climbing from the hit object to the nearest ancestor with
 * a component that takes the event.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

// Distance from the press point, in the same units as touch positions, at which a press becomes a
// drag.
float EventSystem::dragThreshold = 10.0f;

namespace {

std::map<int64_t, PointerEventPtr>& Pointers() {
    static std::map<int64_t, PointerEventPtr> pointers;
    return pointers;
}

// A component takes a kind when it is active, implements the matching handler interface and, if it
// is a SelectiveHandler, agrees to that kind. So it can implement an interface and still let the
// event pass to an ancestor.
bool Takes(Component* c, EventTriggerType kind) {
    if (!c->isActiveAndEnabled()) return false;
    if (auto* s = dynamic_cast<SelectiveHandler*>(c); s && !s->Handles(static_cast<int>(kind))) return false;
    switch (kind) {
        case EventTriggerType::PointerDown:
            return dynamic_cast<PointerDownHandler*>(c) != nullptr;
        case EventTriggerType::PointerUp:
            return dynamic_cast<PointerUpHandler*>(c) != nullptr;
        case EventTriggerType::PointerClick:
            return dynamic_cast<PointerClickHandler*>(c) != nullptr;
        case EventTriggerType::BeginDrag:
            return dynamic_cast<BeginDragHandler*>(c) != nullptr;
        case EventTriggerType::Drag:
            return dynamic_cast<DragHandler*>(c) != nullptr;
        case EventTriggerType::EndDrag:
            return dynamic_cast<EndDragHandler*>(c) != nullptr;
        case EventTriggerType::Scroll:
            return dynamic_cast<ScrollHandler*>(c) != nullptr;
    }
    return false;
}

// Call this only after Takes has said yes for the same component and kind, because the cast
// results are used unchecked.
void Call(Component* c, EventTriggerType kind, PointerEventData& e) {
    switch (kind) {
        case EventTriggerType::PointerDown:
            dynamic_cast<PointerDownHandler*>(c)->OnPointerDown(e);
            break;
        case EventTriggerType::PointerUp:
            dynamic_cast<PointerUpHandler*>(c)->OnPointerUp(e);
            break;
        case EventTriggerType::PointerClick:
            dynamic_cast<PointerClickHandler*>(c)->OnPointerClick(e);
            break;
        case EventTriggerType::BeginDrag:
            dynamic_cast<BeginDragHandler*>(c)->OnBeginDrag(e);
            break;
        case EventTriggerType::Drag:
            dynamic_cast<DragHandler*>(c)->OnDrag(e);
            break;
        case EventTriggerType::EndDrag:
            dynamic_cast<EndDragHandler*>(c)->OnEndDrag(e);
            break;
        case EventTriggerType::Scroll:
            dynamic_cast<ScrollHandler*>(c)->OnScroll(e);
            break;
    }
}

bool HasHandler(GameObject* go, EventTriggerType kind) {
    for (const auto& c : go->components())
        if (Takes(c.get(), kind)) return true;
    return false;
}

// Every component of `go` that takes the kind; a listener may add or remove components meanwhile.
bool Execute(GameObject* go, EventTriggerType kind, PointerEventData& e) {
    if (!go) return false;
    // Targets are gathered as references before anything is called, so listeners can change the
    // component list without disturbing the loop. Each one is checked again just before its call,
    // as an earlier listener may have destroyed or disabled it.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (Takes(c.get(), kind)) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && Takes(c, kind)) Call(c, kind, e);
    // True means that takers were found, even if a listener switched some off before their turn.
    return !targets.empty();
}

// Drag initialisation has no EventTriggerType, so it tests the interface directly instead of going
// through Takes and Call.
void InitializeDrag(GameObject* go, PointerEventData& e) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<InitializeDragHandler*>(c.get()))
            targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) dynamic_cast<InitializeDragHandler*>(c)->OnInitializeDrag(e);
}

GameObject* Parent(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

}  // namespace

// Listeners of one type share an entry. The id comes from that entry's callback, so Remove needs
// the same type along with it.
uint32_t EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    for (auto& e : triggers)
        if (e.type == type) return e.callback.Add(std::move(fn));
    triggers.push_back({type, {}});
    return triggers.back().callback.Add(std::move(fn));
}

// The entry stays even when its last listener goes, so Handles still reports the type. RemoveAll
// drops the entry, after which events of that type can climb past this object.
void EventTrigger::Remove(EventTriggerType type, uint32_t id) {
    for (auto& e : triggers)
        if (e.type == type) e.callback.Remove(id);
}

void EventTrigger::RemoveAll(EventTriggerType type) {
    std::erase_if(triggers, [type](const Entry& e) { return e.type == type; });
}

bool EventTrigger::Handles(int kind) const {
    for (const auto& e : triggers)
        if (static_cast<int>(e.type) == kind) return true;
    return false;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    for (auto& entry : triggers)
        if (entry.type == type) {
            entry.callback.Raise(e);
            return;
        }
}

// The search starts at the target itself and ends with null above the root; a null target gives
// null.
GameObject* EventSystem::HandlerFor(GameObject* target, EventTriggerType kind) {
    for (GameObject* go = target; go; go = Parent(go))
        if (HasHandler(go, kind)) return go;
    return nullptr;
}

// Only the nearest object with a handler receives the event; its ancestors aren't told.
GameObject* EventSystem::ExecuteHierarchy(GameObject* target, EventTriggerType kind, PointerEventData& e) {
    GameObject* h = HandlerFor(target, kind);
    if (h) Execute(h, kind, e);
    return h;
}

PointerEventPtr EventSystem::PointerData(int64_t pointerId) {
    auto it = Pointers().find(pointerId);
    return it == Pointers().end() ? nullptr : it->second;
}

bool EventSystem::IsPointerOverInterface(int64_t pointerId) {
    // A pointer with a record answers from its latest Process call. A mouse without one is tested
    // on the spot, and other unknown ids count as not over the interface.
    if (auto p = PointerData(pointerId)) return p->pointerCurrent.get() != nullptr || p->overlay;
    if (pointerId == Input::kMouseFingerId)
        return Canvas::RaycastAll(Input::mousePosition()) != nullptr ||
               (overlayTakes && overlayTakes(Input::mousePosition()));
    return false;
}

void EventSystem::Reset() {
    Pointers().clear();
}

std::function<bool(Vec2)> EventSystem::overlayTakes;

void EventSystem::Process() {
    Input::BeginDispatch();
    auto& pointers = Pointers();
    std::vector<int64_t> seen;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch t = Input::GetTouch(i);
        seen.push_back(t.fingerId);
        PointerEventPtr& slot = pointers[t.fingerId];
        // Every press gets a new record, so nothing carries over from an earlier press with the
        // same id, and holders of the old record keep its values. A finger first seen in mid-touch
        // also gets one, but with no press or drag target.
        if (t.phase == TouchPhase::Began || !slot) slot = std::make_shared<PointerEventData>();
        PointerEventPtr keep = slot;  // handlers may reset the event system
        PointerEventData& e = *keep;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        // A press taken by the overlay stays with it until the finger lifts.
        if (t.phase == TouchPhase::Began) e.overlay = overlayTakes && overlayTakes(t.position);
        Graphic* hit = e.overlay ? nullptr : Canvas::RaycastAll(t.position);
        GameObject* hitObject = hit ? hit->gameObject() : nullptr;
        e.pointerCurrent = hitObject;

        if (t.phase == TouchPhase::Began) {
            e.pressPosition = t.position;
            e.eligibleForClick = true;
            e.clickCount = 1;
            e.rawPointerPress = hitObject;
            GameObject* press = ExecuteHierarchy(hitObject, EventTriggerType::PointerDown, e);
            // When nothing takes PointerDown, the nearest click handler becomes the press target,
            // so an object that handles only clicks can still be clicked.
            if (!press) press = HandlerFor(hitObject, EventTriggerType::PointerClick);
            e.pointerPress = press;
            // The drag target is looked up separately from the press and may be another object: a
            // press on a button inside a scroller can give the button the press and the scroller
            // the drag.
            e.pointerDrag = HandlerFor(hitObject, EventTriggerType::Drag);
            // Runs before the distance test below, so a handler can still change useDragThreshold
            // for this press.
            InitializeDrag(e.pointerDrag.get(), e);
        }

        const bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (GameObject* drag = e.pointerDrag.get()) {
            const float moved = glm::length(e.position - e.pressPosition);
            // Distance is the straight line from the press point, not the path travelled: with the
            // default threshold, wandering 30 units and returning to within 10 starts nothing.
            if (!e.dragging && (e.useDragThreshold ? moved >= dragThreshold : moved > 0.0f)) {
                // BeginDrag handlers still see dragging as false, since the flag is set after they
                // return.
                Execute(drag, EventTriggerType::BeginDrag, e);
                e.dragging = true;
                // The press gives way to the drag: no click for it.
                if (GameObject* press = e.pointerPress.get(); press && press != drag) {
                    // The pressed object gets its release now, and clearing pointerPress prevents
                    // a second one when the finger lifts. An object that is both press and drag
                    // target skips this and can still be clicked after dragging.
                    Execute(press, EventTriggerType::PointerUp, e);
                    e.eligibleForClick = false;
                    e.pointerPress.reset();
                }
            }
            // The frame that begins a drag also sends its first Drag. A finger held still sends
            // none.
            if (e.dragging && e.delta != Vec2(0.0f)) Execute(e.pointerDrag.get(), EventTriggerType::Drag, e);
        }

        if (up) {
            GameObject* press = e.pointerPress.get();
            if (press) Execute(press, EventTriggerType::PointerUp, e);
            // A click needs a real lift, not a cancelled touch, over something whose nearest click
            // handler is the pressed object. Pressing a button's label and releasing on its icon
            // counts; sliding off the button doesn't.
            if (press && e.eligibleForClick && t.phase == TouchPhase::Ended &&
                HandlerFor(hitObject, EventTriggerType::PointerClick) == press)
                Execute(press, EventTriggerType::PointerClick, e);
            // EndDrag comes after release and click, and is sent for cancelled touches too, so
            // drag handlers can finish their state.
            if (e.dragging) Execute(e.pointerDrag.get(), EventTriggerType::EndDrag, e);
            e.dragging = false;
            e.eligibleForClick = false;
            e.pointerPress.reset();
            e.pointerDrag.reset();
        }
    }
    // Records of fingers that are gone (lifted last frame, or input reset).
    std::erase_if(pointers, [&](const auto& kv) {
        return std::find(seen.begin(), seen.end(), kv.first) == seen.end();
    });

    const Vec2 wheel = Input::mouseScrollDelta();
    if (wheel != Vec2(0.0f)) {
        // The wheel uses a temporary record that is never stored, so scrolling leaves the mouse's
        // press and drag state alone.
        PointerEventData e;
        e.pointerId = Input::kMouseFingerId;
        e.position = Input::mousePosition();
        e.scrollDelta = wheel;
        Graphic* hit = Canvas::RaycastAll(e.position);
        if (hit) ExecuteHierarchy(hit->gameObject(), EventTriggerType::Scroll, e);
    }
    Input::EndDispatch();
}

}  // namespace engine::ui
