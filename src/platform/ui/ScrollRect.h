#pragma once
// A scrolling list: a finger drags the content inside the viewport; released, it glides on and
// slows down (inertia), springs back when pulled past an edge (elastic) and, with snapping, comes
// to rest with the nearest child centred. ScrollTo moves it with an ease. Runs on real time, so a
// paused game still scrolls its menus.

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back from past an edge
    bool inertia = true;
    float decelerationRate = 0.135f;    // velocity kept after one second, 0..1
    float scrollSensitivity = 20.0f;    // canvas units per wheel step
    bool dragEnabled = true;            // false: drags are taken but move nothing (a tutorial pins the list)
    bool snapToChildren = false;        // come to rest with the nearest child centred in the viewport
    float snapSpeedThreshold = 200.0f;  // canvas units per second below which a glide snaps
    float snapDuration = 0.25f;         // seconds

    Vec2 velocity{0.0f};         // canvas units per second
    Event<Vec2> onValueChanged;  // normalised position after it changed

    // 0..1 along each axis: (0, 0) shows the left and bottom ends of the content.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    // Eases the content to a normalised position over `duration` seconds (0: at once).
    // `ease` maps 0..1 to 0..1; cubic ease-out when empty.
    void ScrollTo(Vec2 normalized, float duration, std::function<float(float)> ease = {});
    // Eases the content so that `child` (a descendant of the content) is centred, within bounds.
    void ScrollToChild(const RectTransform& child, float duration, std::function<float(float)> ease = {});
    void StopMovement();
    bool isDragging() const { return dragging_; }
    bool isAnimating() const { return animating_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    RectTransform* View() const;
    // Content bounds relative to the viewport, in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    Vec2 LocalCursor(const PointerEventData& e) const;
    Vec2 ContentPositionFor(Vec2 normalized) const;
    void StartAnimation(Vec2 target, float duration, std::function<float(float)> ease);
    void SnapToNearest();

    bool dragging_ = false;
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 prevPosition_{0.0f};
    bool animating_ = false;
    Vec2 animFrom_{0.0f}, animTo_{0.0f};
    float animTime_ = 0.0f, animDuration_ = 0.0f;
    std::function<float(float)> animEase_;
    bool snapPending_ = false;
};

}  // namespace engine::ui
