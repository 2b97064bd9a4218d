#pragma once
// The drag catcher over the weapon screen's model area: a drag zooms the view in, turns the model
// by the finger's horizontal movement, and zooms back out when the finger lifts.

#include "platform/object/Component.h"
#include "platform/ui/EventSystem.h"

namespace HX {

class InventoryDrag : public engine::Component,
                      public engine::ui::BeginDragHandler,
                      public engine::ui::DragHandler,
                      public engine::ui::EndDragHandler {
  public:
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
};

}  // namespace HX
