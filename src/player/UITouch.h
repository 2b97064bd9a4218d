#pragma once
// The HUD's look area: a drag over it publishes the finger's movement for the look controls.
// The values are shared (static): there is one drag area per HUD. It takes movement from the
// first pixel: small corrections at high zoom are a few pixels, less than the UI's drag threshold.

#include "platform/math/MathTypes.h"
#include "platform/ui/EventSystem.h"

class UITouch : public engine::Component,
                public engine::ui::BeginDragHandler,
                public engine::ui::DragHandler,
                public engine::ui::EndDragHandler,
                public engine::ui::InitializeDragHandler {
  public:
    static inline engine::Vec2 touchValue{0.0f};  // pixels moved since the previous frame (+x right, +y up)
    static inline bool isTouch = false;           // a drag is in progress on the area
    // The last drag's live record: the event system keeps updating it while the finger is down.
    engine::ui::PointerEventPtr myData;

    void OnEnable() override;
    // Hidden in mid-drag (a tutorial step), the area gets no end of the drag: it ends it here.
    void OnDisable() override;
    void Update() override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnInitializeDrag(engine::ui::PointerEventData& e) override { e.useDragThreshold = false; }

  private:
    void Keep(engine::ui::PointerEventData& e);
};
