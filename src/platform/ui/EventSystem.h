#pragma once
// Pointer routing. Each finger (and the mouse, as a finger) hits the topmost graphic under it
// (draw order across canvases); the event then goes to the nearest object, from the hit one up
// its parents, that has an enabled component handling that kind of event, and to every such
// component on that object. Full-screen blockers (a raycast-target image) swallow what is behind
// them; inactive objects, disabled graphics and groups that do not block raycasts take nothing.
//
// A press that turns into a drag (the finger moves 10 pixels) goes to the drag handler and
// cancels the click, so dragging a list never presses the button under the finger. A drag area
// that wants every pixel (the HUD's look area) turns the threshold off for its own presses (see
// InitializeDragHandler). While the
// finger stays down its event record keeps being updated every frame (position, per-frame delta),
// and drag handlers get OnDrag each frame it moved.

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/object/GameObject.h"

namespace engine::ui {

struct PointerEventData {
    int64_t pointerId = 0;         // Touch::fingerId
    Vec2 position{0.0f};           // screen pixels, +y up
    Vec2 delta{0.0f};              // movement since the previous frame, pixels
    Vec2 pressPosition{0.0f};      // where the finger went down
    Vec2 scrollDelta{0.0f};        // wheel steps (scroll events)
    bool dragging = false;         // a drag began and has not ended
    bool useDragThreshold = true;  // false: the drag begins with the first pixel moved
    bool eligibleForClick = false;
    bool overlay = false;  // the press went to an area above the canvases (EventSystem::overlayTakes)
    int clickCount = 0;
    Ref<GameObject> pointerCurrent;   // topmost hit under the finger this frame
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    Ref<GameObject> rawPointerPress;  // the object hit at the press
};
using PointerEventPtr = std::shared_ptr<PointerEventData>;

// Components take kinds of pointer events by deriving from these.
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Optional, beside a drag handler: called on the drag's object when a finger goes down on it,
// before any movement, so that it can set the event's options (useDragThreshold).
struct InitializeDragHandler {
    virtual ~InitializeDragHandler() = default;
    virtual void OnInitializeDrag(PointerEventData& e) = 0;
};
// Optional: a component may decline a kind of event it is built to take (EventTrigger takes
// only the kinds it has entries for).
struct SelectiveHandler {
    virtual ~SelectiveHandler() = default;
    virtual bool Handles(int eventKind) const = 0;
};

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

// Callbacks for pointer events added at run time ("tap catchers"): each entry is a kind of
// event and the listeners run when the object takes that kind. The object's other handlers
// (a button's click) run as well.
class EventTrigger final : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler,
                           public ScrollHandler,
                           public SelectiveHandler {
  public:
    struct Entry {
        EventTriggerType type;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds a listener for a kind (the entry is made when missing); returns its id in that entry.
    uint32_t Add(EventTriggerType type, std::function<void(PointerEventData&)> fn);
    void Remove(EventTriggerType type, uint32_t id);
    void RemoveAll(EventTriggerType type);

    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }
    bool Handles(int eventKind) const override;

  private:
    void Raise(EventTriggerType type, PointerEventData& e);
};

class EventSystem {
  public:
    static float dragThreshold;  // pixels a finger moves before a press becomes a drag (10)
    // Areas drawn above every canvas (the SDK's banners): a finger that goes down where this
    // answers true reaches no graphic. Screen pixels, +y up. Empty: none.
    static std::function<bool(Vec2 position)> overlayTakes;

    // Routes this frame's fingers (Input's touches): called by the canvases' input hook.
    static void Process();
    // The live record of a finger that is down, or null.
    static PointerEventPtr PointerData(int64_t pointerId);
    // True when a finger (or the mouse) is over a graphic that takes pointer hits.
    static bool IsPointerOverInterface(int64_t pointerId = -1);
    // Drops every pointer record (scene resets, tests).
    static void Reset();

    // Sends an event kind up from `target` to the first object that handles it; returns it.
    static GameObject* ExecuteHierarchy(GameObject* target, EventTriggerType kind, PointerEventData& e);
    // The object that would take `kind` from `target` (target or a parent), or null.
    static GameObject* HandlerFor(GameObject* target, EventTriggerType kind);
};

}  // namespace engine::ui
