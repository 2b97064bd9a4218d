/*
 * Forwards drags to the weapon screen, if there is one: begin and end pick the bool overload of
 * OnSwipe, movement the float one.
 */
#include "shop/InventoryDrag.h"

#include "shop/InventoryUI.h"

namespace HX {

void InventoryDrag::OnBeginDrag(engine::ui::PointerEventData&) {
    if (InventoryUI::Instance) InventoryUI::Instance->OnSwipe(true);
}

void InventoryDrag::OnDrag(engine::ui::PointerEventData& e) {
    if (InventoryUI::Instance) InventoryUI::Instance->OnSwipe(e.delta.x);
}

void InventoryDrag::OnEndDrag(engine::ui::PointerEventData&) {
    if (InventoryUI::Instance) InventoryUI::Instance->OnSwipe(false);
}

}  // namespace HX
