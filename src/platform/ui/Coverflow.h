#pragma once
// A coverflow scroller: a row of cells that slide past a middle point. The scroller owns only the
// scroll position (in cells, 0 = the first cell in the middle); every cell's place along the row
// is a value 0..1 (0.5 in the middle, `cellInterval` between neighbours, outside 0..1 off the row)
// that it hands to `onCellPosition`, where the owner lays the cell out (typically by holding an
// animation at that time). A finger drags the row (a drag across the whole scroller moves it by
// 1 / cellInterval cells, so the cells follow the finger); released, it glides on, slows down and comes
// to rest on the nearest cell. When the cell in the middle changes, `onSelectionChanged` tells
// which. ScrollTo eases to a cell (0.35 s, cubic ease-out by default). Runs on real time, so a
// paused game still scrolls its menus. With no cells every operation does nothing.
//
//   auto* flow = viewport->AddComponent<engine::ui::Coverflow>();
//   flow->onCellPosition.Add([](int cell, float p) { ... });
//   flow->onSelectionChanged.Add([](int cell) { ... });
//   flow->SetTotalCount(7);
//   flow->ScrollTo(3);

#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/tween/Ease.h"
#include "platform/ui/EventSystem.h"

namespace engine::ui {

class Coverflow final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    float cellInterval = 0.2f;  // 0..1 between two neighbouring cells
    float middle = 0.5f;        // the place of the selected cell
    bool inertia = true;
    float decelerationRate = 0.03f;  // velocity kept after one second, 0..1
    bool snap = true;                // come to rest on the nearest cell
    float snapVelocity = 0.5f;       // cells per second below which a glide snaps
    float snapDuration = 0.3f;       // seconds
    bool dragEnabled = true;

    Event<int> onSelectionChanged;     // the cell now nearest the middle
    Event<int, float> onCellPosition;  // cell, its place 0..1 along the row

    // How many cells there are. Keeps the position within them and lays every cell out again.
    void SetTotalCount(int count);
    int totalCount() const { return count_; }

    // The scroll position in cells (fractional while moving), and the cell nearest the middle
    // (-1 when there are none).
    float position() const { return position_; }
    int selectedIndex() const;
    // A cell's place along the row (0.5 in the middle); 0.5 for any cell when there are none.
    float CellPosition(int index) const;

    // At once, without easing. Out-of-range indices are clamped to the cells there are.
    void JumpTo(int index);
    // Eases to a cell over `duration` real seconds. Out-of-range indices are clamped.
    void ScrollTo(int index, float duration = 0.35f, Ease ease = Ease::OutCubic);
    bool isScrolling() const { return animating_; }
    bool isDragging() const { return dragging_; }
    void StopMovement();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void SetPosition(float p);
    float Clamped(float p) const;
    void Snap();

    int count_ = 0;
    float position_ = 0.0f;
    int selected_ = -1;
    float velocity_ = 0.0f;  // cells per second
    bool dragging_ = false;
    float dragStartPosition_ = 0.0f;
    float dragStartX_ = 0.0f;
    float prevPosition_ = 0.0f;
    bool snapPending_ = false;
    bool animating_ = false;
    float animFrom_ = 0.0f, animTo_ = 0.0f, animTime_ = 0.0f, animDuration_ = 0.0f;
    Ease animEase_ = Ease::OutCubic;
};

}  // namespace engine::ui
